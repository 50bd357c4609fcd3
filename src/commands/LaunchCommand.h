#pragma once

#include "commands/LaunchRules.h"

#include <QString>

// What a press of the launch button needs from the window and the system. The main
// window answers with its list, its methods and the process services; tests answer
// with recordings.
class LaunchHost {
public:
    virtual ~LaunchHost() = default;

    virtual int selectedRow() = 0; // -1 for none
    virtual QString cell(int row, int column) = 0;
    virtual void setCell(int row, int column, const QString& text) = 0;
    // The unlock sheet for the selected row, which is locked: the row that holds the
    // library afterwards, now usable (its password typed, or removed in the sheet),
    // or -1 when the press goes no further.
    virtual int unlockSelectedRow() = 0;
    virtual void showUnlocked() = 0; // repaint the list and reload the drawer
    // Notes the selected row's library before a question or a wait, which let the
    // list be rebuilt; afterwards selects its row again, or answers false (after a
    // beep) when its entry is gone or leads to another library now.
    virtual void noteSelectedLibrary() = 0;
    virtual bool selectNotedLibraryAgain() = 0;
    virtual bool apertureFound() = 0; // validates apertureApp and stores it back
    virtual bool isAppRunning(const QString& code) = 0;
    // Absolute paths; "" when unknown.
    virtual QString wantedLibrary(bool useDefaultLibrary, int row) = 0;
    virtual QString currentLibrary(const QString& code) = 0;
    // Whether the library can be registered for the application (asked before the
    // application is quit); when not, the user has been told why.
    virtual bool mayRegister(LaunchApp app, bool useDefaultLibrary) = 0;
    virtual void bringToFront(const QString& code) = 0;
    struct Answer {
        bool ok = false;
        bool dontAskAgain = false;
    };
    virtual Answer ask(const QString& question) = 0;
    virtual bool quitApp(const QString& code) = 0; // waits up to 5 seconds
    virtual void beep() = 0;
    virtual void showReadyFace() = 0; // green, or blue without colour feedback
    virtual void pressAgain() = 0;    // SelectMB.programPush(0.15), even while it is refused
    virtual void launch(LaunchApp app, bool useDefaultLibrary) = 0;
    virtual bool infoListHasFocus() = 0;
    virtual void showAlbumInIPhoto() = 0;
    virtual void refreshList(const QString& select) = 0;
    virtual void stopLauncherTimer() = 0;
};

// The window fields that steer a press; the command reads and writes them in place.
struct LaunchFields {
    bool& withOption;
    bool& withControl;
    bool& withShift;
    bool& launchFromCM;
    bool useDefaultLibrary = false;
};

// One press of the launch button: unlock, choose the target, stop when its library
// cannot be registered, handle a target that runs with another library as OnSelect says, launch (or register, with Command),
// select the album, refresh. `nested` is true for the press the command makes itself
// after quitting the target; a nested press that still finds the target running with
// another library beeps and stops instead of pressing again.
class LaunchCommand {
public:
    LaunchCommand(LaunchHost& host, LaunchFields& fields, bool nested);

    void run(const LaunchKeys& eventKeys);

    static QString questionFor(LaunchApp app);

private:
    bool unlockSelectedRow();
    bool handleRunningTarget(const LaunchTarget& target, const QString& code);

    LaunchHost& host;
    LaunchFields& fields;
    bool nested;
};
