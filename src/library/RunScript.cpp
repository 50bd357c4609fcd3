/*
 * Runs one album-selection job later. Run queues runJob for the next event-loop turn and then
 * schedules the object's own deletion. Callers must therefore set whichScript and paramaters
 * before Run and must not touch the object afterwards.
 */
#include "library/RunScript.h"

#include "core/CompiledScripts.h"
#include "core/excetptionTracker.h"
#include "mainwindow/ListWindow.h"

#include <QTimer>

RunScript::RunScript(QObject* parent) : QObject(parent) {}

void RunScript::Run()
{
    // The timer is bound to this, so the lambda does not run if the object is destroyed first.
    QTimer::singleShot(0, this, [this] {
        runJob();
        deleteLater();
    });
}

QString RunScript::albumScriptFor(int majorVersion)
{
    if (majorVersion == 4)
        return QStringLiteral("SelectDeAlbum4");
    if (majorVersion == 5)
        return QStringLiteral("SelectDeAlbum5");
    // For example, version 7 uses SelectDeAlbum6, while 3 or 10 gives "" and runJob calls no
    // script.
    if (majorVersion >= 6 && majorVersion <= 9)
        return QStringLiteral("SelectDeAlbum6");
    return {};
}

// A script that fails (there is no scriptable photo application here) is not
// reported, as a script error never was.
void RunScript::runJob()
{
    try {
        // Only job 1 with at least one parameter does anything.
        if (whichScript != 1 || paramaters.isEmpty())
            return;
        const QString script = albumScriptFor(ListWindow()->LDmajorVer);
        // Only the first parameter is passed, wrapped in a one-element list.
        const QVariantList album{paramaters.first()};
        if (script == QLatin1String("SelectDeAlbum4"))
            SelectDeAlbum4(album);
        else if (script == QLatin1String("SelectDeAlbum5"))
            SelectDeAlbum5(album);
        else if (script == QLatin1String("SelectDeAlbum6"))
            SelectDeAlbum6(album);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("RunScript.Run"));
    }
}
