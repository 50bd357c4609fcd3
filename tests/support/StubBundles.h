#pragma once

#include "WaitUntil.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// Fake application bundles around the stub application (tests/support/stubapp):
// Name.app/Contents/{PkgInfo, Info.plist, MacOS/<executable>, Resources/} and, when
// asked, Contents/version.plist.
struct StubBundle {
    QString name;    // folder name without ".app"
    QString creator; // PkgInfo is "APPL" + creator; see pkgInfo
    QString identifier;
    QString shortVersion = QStringLiteral("1.0");
    QString versionPlistVersion; // writes Contents/version.plist when not empty
    QString pkgInfo;             // written as it stands instead, when not empty
};

// A creator code of this test process alone: tests that run side by side and ask
// the process list by creator code do not see each other's stubs.
QString uniqueCreatorCode();

// Makes the bundle in folder (made when missing) and answers its path.
QString makeStubBundle(const QString& folder, const StubBundle& stub);

// Launches the bundle and waits until its stub has recorded its start: from then
// on it handles quit requests (before that a quit request would simply kill it).
bool startStub(const QString& bundle, const QStringList& documents);
// Starts the bundle's stub behind the program's back (no launch it knows of) and
// waits for its start without running events.
bool startStubUnseen(const QString& bundle);
// Each start of the bundle's stub: its arguments.
QList<QStringList> stubLaunches(const QString& bundle);
// How many quit requests the bundle's stubs received.
int stubQuitRequests(const QString& bundle);
// How its stubs answer a quit request: quit after delayMs, or refuse (delayMs < 0).
void setStubQuitDelay(const QString& bundle, int delayMs);
// Makes its stubs, once asked to quit, quit only when a file is at `gate`: a test sees the
// application still running after the request for as long as it needs, then lets it go.
void setStubQuitGate(const QString& bundle, const QString& gate);
// Makes the bundle's stubs copy `file` when they start, as an application reads its
// preferences; seenAtStart answers the copy the last start made.
void readAtStart(const QString& bundle, const QString& file);
QString seenAtStart(const QString& bundle);
// Makes the bundle's stubs lock `file` (mode 0444) when they are asked to quit, as an
// application that locks its own preferences as it quits.
void lockAtQuit(const QString& bundle, const QString& file);
// Kills every stub of the bundle that this test started (test clean-up).
void killStubs(const QString& bundle);

// The bundle's stub run as a process of the machine that this test did not start (a
// stand-in someone runs, another test's stub): the program's process table never
// shows it, and killStubs leaves it alone. It ends with the object.
class ForeignStub {
public:
    explicit ForeignStub(const QString& bundle);
    ~ForeignStub();
    ForeignStub(const ForeignStub&) = delete;
    ForeignStub& operator=(const ForeignStub&) = delete;

    // Whether it has recorded its start and runs still.
    bool isRunning() const;

private:
    QString m_bundle;
    QProcess m_process;
};
