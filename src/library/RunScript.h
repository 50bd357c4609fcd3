#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The album-selection thread: it runs its job at the next turn of the event loop
// and then deletes itself. Job 1 selects the album named by paramaters[0] in the
// photo application, with the script for the major version of the library shown
// in the information drawer (ListWindow::LDmajorVer).
class RunScript : public QObject {
    Q_OBJECT
public:
    explicit RunScript(QObject* parent = nullptr);

    int whichScript = 0;
    QStringList paramaters;

    void Run();

    // The album script for a library's major version; "" for none.
    static QString albumScriptFor(int majorVersion);

private:
    void runJob();
};
