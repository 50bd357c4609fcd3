// One start of a program that runs once per user: prints "running" when it became
// the running instance, then every item handed to it, one a line, until it ends
// after the given number of milliseconds. A start that handed its item over prints
// nothing and ends at once.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();   // item, milliseconds to run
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
