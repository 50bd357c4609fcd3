// The quit sequence: the applications are left on a safe library, the settings are
// written, and the run logs its way out.
#include "core/AppQuit.h"
#include "core/App.h"

#include "core/DamagedPrefs.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "core/PrefsWindows.h"
#include "core/QuitRegistration.h"
#include "core/excetptionTracker.h"
#include "formats/SvPrefsLines.h"
#include "framework/Beep.h"
#include "framework/FileName.h"
#include "framework/MessageBox.h"
#include "library/LibraryRegistration.h"
#include "mainwindow/ListWindow.h"

#include <QDialog>
#include <QKeyEvent>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <atomic>

using namespace MainModule;

namespace {

// Libraries are made current through the rows of the main window's list.
LibraryRegistration windowRegistrar()
{
    return LibraryRegistration::ofLibraryList(*ListWindow()->LibraryList());
}

QString levelText(int level)
{
    return QStringLiteral("[Level: ") + QString::number(level) + QStringLiteral("]");
}

void logPreferencesAtQuit(const FolderItem& file)
{
    if (logMode <= 0)
        return;
    if (const auto bytes = file.readAll(SvPrefsLines::largestFile))
        makeLogEntry(PrefsFile::dumpText(QStringLiteral("Preferences at Quit:"), *bytes), -1);
}

// Told in the quit's own box, as a failed write of the preferences is.
void tellRegistrationFailure(const QString& failure)
{
    makeLogEntry(QStringLiteral("Library registration at quit incomplete: ") + failure, 0);
    showQuitMessage(failure);
}

// Why the preferences were not written; "" when they were. A locked file (its
// user-write bit cleared) is the user's wish that it stay as it is.
QString savePreferences(const FolderItem& file)
{
    const QString refused = DamagedPrefs::writeRefusal();
    if (!refused.isEmpty())
        return refused;
    if (file.isLocked())
        return QStringLiteral("%1 is locked (read-only)").arg(FileName::shown(file.posixPath()));
    QString error;
    if (PrefsFile::save(file, PrefsFile::write(PrefsWindows::gather()), &error))
        return {};
    return error;
}

} // namespace

bool App::FileQuit()
{
    try {
        LibraryRegistration registrar = windowRegistrar();
        QString failure;
        if (!QuitRegistration::replaceProtectedLibraries(QuitRegistration::libraryRows(), ListFolder, registrar,
                                                         &failure))
            tellRegistrationFailure(failure);
        quitApplication();
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.FileQuit");
    }
}

bool App::CancelClose()
{
    try {
        const QString level = levelText(emergencyLevel);
        makeLogEntry(QStringLiteral("Application shutting down ") + level + QStringLiteral(" (Enter App.CancelClose)"),
                     1);
        // Settings that were never read this run must not replace the stored ones.
        if (emergencyLevel > 1 || !PrefsWindows::loaded()) {
            makeLogEntry(QStringLiteral("Application shutting down with no cleanup ") + level
                             + QStringLiteral(" (Exit App.CancelClose)"),
                         -1);
            return false;
        }
        const FolderItem prefsFile = prefsFolder.child(QStringLiteral("SV Prefs"));
        if (!prefsFile) {
            Beep::beep();
            showQuitMessage(QStringLiteral("Could Not Find/Create Preferences File."),
                            QStringLiteral("no preferences folder"));
            return false;
        }
        ListWindow()->saveInfoListRowData(true);
        const QString notSaved = savePreferences(prefsFile);
        if (!notSaved.isEmpty())
            showQuitMessage(QStringLiteral("Preferences could not be saved: %1.").arg(notSaved));
        QuittingNow = true;
        // The rows are gathered only when they can be used: a long list costs the quit
        // nothing otherwise.
        if (ResetDefault) {
            LibraryRegistration registrar = windowRegistrar();
            QString failure;
            if (!QuitRegistration::registerOnQuitLibrary(QuitRegistration::libraryRows(), ListFolder, registrar,
                                                         &failure))
                tellRegistrationFailure(failure);
        }
        logPreferencesAtQuit(prefsFile);
        makeLogEntry(QStringLiteral("Cleanup Complete.  Application shutting down ") + level
                         + QStringLiteral(" (Exit App.CancelClose)"),
                     -1);
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.CancelClose");
    }
}

void App::Close()
{
    try {
        makeLogEntry(QStringLiteral("Application shutting down (Enter App.Close)"), 1);
        makeLogEntry(QStringLiteral("Application shutting down (Exit App.Close)"), -1);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.Close");
    }
}

// ---- The one quit path ----

namespace {

// Whether the sequence is running, and whether it has already run for the exit of
// the event loop it asked for.
// Read by the hand-over's listener on its own thread too (quitAskedFor()).
std::atomic<bool> sequenceRunning = false;
std::atomic<bool> ranForThisExit = false;
std::atomic<bool> requestWaiting = false; // a quit asked for waits for a modal box or a wait to end
QString unaskedReason;                    // why the quit asked for runs; "" when a user asked for it
constexpr int retryMs = 50;
const QString loggingOut = QStringLiteral("the desktop is logging out");

// The desktop announces a logout before the quit it brings, but says nothing when
// the logout is cancelled. The user's next key, click or window close in the
// program shows someone is there to answer a box: the logout's reason goes.
class UserReturnWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (e->spontaneous()
            && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Close)) {
            if (unaskedReason == loggingOut)
                unaskedReason.clear();
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }
};

// An exception in the clean-up is reported, and the clean-up runs again with the
// higher level, as a second quit would; from the second on it only logs.
void runCancelClose(class App& app)
{
    for (bool done = false; !done;) {
        try {
            app.CancelClose();
            done = true;
        } catch (RuntimeException& e) {
            app.UnhandledException(e);
            done = app.emergencyLevel > 2;
        }
    }
}

void closeWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->close();
}

void runQuitSequence(class App& app)
{
    sequenceRunning = true;
    requestWaiting = false;
    runCancelClose(app);
    closeWindows();
    try {
        app.Close();
    } catch (RuntimeException& e) {
        app.UnhandledException(e);
    }
    sequenceRunning = false;
    unaskedReason.clear();
}

// A sheet or modal box gets the answer Escape gives it (its cancel button); one
// that has none is closed as it stands.
void endModalWindow(QWidget* modal)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(modal, &escape);
    if (!modal->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
    else
        modal->close();
}

} // namespace

void quitApplication()
{
    class App* app = App();
    // Nothing to quit without a running event loop; nothing more while the sequence
    // runs or after it ran and the loop is ending.
    if (!app || QThread::currentThread()->loopLevel() == 0 || sequenceRunning || ranForThisExit)
        return;
    // Inside a modal box or a wait, the code that opened it must get its answer and
    // finish first; the request is kept and tried again until that has happened.
    if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1) {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget())
            endModalWindow(modal);
        requestWaiting = true;
        QTimer::singleShot(retryMs, app, &quitApplication);
        return;
    }
    runQuitSequence(*app);
    ranForThisExit = true;
    QCoreApplication::exit(0);
}

void quitApplicationUnasked(const QString& why)
{
    unaskedReason = why;
    quitApplication();
}

void logoutRequested()
{
    static UserReturnWatch watch;
    unaskedReason = loggingOut;
    QCoreApplication::instance()->installEventFilter(&watch);
}

bool quitInProgress()
{
    return sequenceRunning;
}

bool quitAskedFor()
{
    return requestWaiting || sequenceRunning || ranForThisExit;
}

void showQuitMessage(const QString& message, const QString& why)
{
    if (unaskedReason.isEmpty()) {
        MessageBox::show(message);
        return;
    }
    const QString reason = why.isEmpty() ? unaskedReason : unaskedReason + QStringLiteral("; ") + why;
    qWarning("%s (%s)", qUtf8Printable(message), qUtf8Printable(reason));
}

bool App::event(QEvent* e)
{
    if (e->type() != QEvent::Quit)
        return QApplication::event(e);
    quitApplication();
    return true;
}

void connectQuitSequence(class App& app)
{
    app.setQuitOnLastWindowClosed(false);
    // An end of the event loop that did not come through quitApplication still
    // runs the sequence.
    // The desktop logging out ends the program next: nobody may be there to answer a box.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [](QSessionManager&) { unaskedReason = QStringLiteral("the desktop is logging out"); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&app] {
        if (!ranForThisExit.exchange(false))
            runQuitSequence(app);
    });
}
