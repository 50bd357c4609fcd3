// The application's answer to an exception that no caller handled: a report in
// the log and in a message box, then the quit.
#include "core/AppExceptions.h"
#include "core/App.h"
#include "core/AppQuit.h"
#include "core/MainModuleLog.h"
#include "core/MainModuleUtilities.h"
#include "core/excetptionTracker.h"

namespace {
// The closer stays empty until setMainWindowCloser installs one; UnhandledException calls it only
// when it is set.
std::function<void()> mainWindowCloser;
}

void AppExceptions::setMainWindowCloser(std::function<void()> closer)
{
    mainWindowCloser = std::move(closer);
}

void AppExceptions::reportStandardException(const std::exception& e)
{
    const QString what = QString::fromLocal8Bit(e.what());
    const auto report = [&what](RuntimeException& reported) {
        // The recorded stack is one line break followed by the what() text.
        excetptionTracker::setAppStack(reported, MainModule::CR(1) + what);
        App()->UnhandledException(reported);
    };
    // Only std::bad_alloc and types derived from it become an OutOfMemoryException.
    if (dynamic_cast<const std::bad_alloc*>(&e)) {
        OutOfMemoryException reported(what);
        report(reported);
    } else {
        RuntimeException reported(what);
        report(reported);
    }
}

bool App::UnhandledException(RuntimeException& e)
{
    using namespace MainModule;
    // The level counts reports in this run: the first report is level 1, and CancelClose skips its
    // clean-up above 1.
    ++emergencyLevel;
    const QString report = "Type: " + excetptionTracker::exceptionType(e) + CR(1) + "Level: "
                         + QString::number(emergencyLevel) + CR(2) + "Stack:" + excetptionTracker::appStack(e);
    // The report is logged only when logMode is nonzero, framed above and below by a rule of 54
    // dashes.
    if (logMode != 0) {
        const QString rule = stringOfChars(QStringLiteral("-"), 54);
        makeLogEntry(CR(2) + rule + CR(1) + "Runtime Exception" + CR(1) + report + CR(1) + rule + CR(2), 0);
    }
    const QString message = "Shelvana encountered an error and must shut down." + CR(2) + report;
    // The main window is closed before the message box appears.
    if (mainWindowCloser)
        mainWindowCloser();
    showQuitMessage(message);
    quitApplication();
    return false;
}
