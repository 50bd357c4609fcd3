#pragma once

#include "framework/ChildProcess.h"
#include "prefs/VersionReply.h"

// The version check's child process: it fetches the reply with curl and, when
// curl has ended, puts both sheets' check buttons back and reports the outcome.
// One instance serves every check of the run (App::verShell).
class VersionCurler : public ChildProcess {
    Q_OBJECT
public:
    explicit VersionCurler(QObject* parent = nullptr);

    bool verbose = false; // a check the user asked for: every outcome is reported

    // Fetches the reply from this address; an empty address fails at once.
    void check(const QString& address);

    void Event_Completed();
};

// The version check's indicators in both sheets, whether or not they are shown.
void showVersionCheckRunning(bool running);

// Shows the outcome's report on the main window, after both sheets are hidden.
void reportVersionCheck(VersionReply::Outcome outcome);
