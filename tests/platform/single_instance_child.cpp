// One start of a program that runs once per user, made at a given moment (epoch
// milliseconds) so that several starts race: prints "running" when it became the
// running instance, then every item handed to it, one a line, until it ends after
// the given number of milliseconds. A start that handed its item over prints
// nothing and ends at once.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();   // item, milliseconds to run, moment to start
    const qint64 wait = args.value(3).toLongLong() - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0)
        QThread::msleep(wait);
    SingleInstance instance(QStringLiteral("Shelvana"));
    if (!instance.start({args.value(1)}))
        return 0;
    std::printf("running\n");
    std::fflush(stdout);
    QObject::connect(&instance, &SingleInstance::handedOver, [](const QStringList& paths) {
        for (const QString& path : paths)
            std::printf("%s\n", qPrintable(path));
        std::fflush(stdout);
    });
    QTimer::singleShot(args.value(2).toInt(), &app, &QCoreApplication::quit);
    return app.exec();
}
