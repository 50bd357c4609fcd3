#include "core/App.h"

#include "artwork/Artwork.h"
#include "core/AppExceptions.h"
#include "core/WarningLog.h"
#include "framework/AppStyle.h"
#include "framework/DisabledFocus.h"
#include "framework/FixedSizeWindows.h"
#include "framework/KeyState.h"
#include "platform/CapsLockState.h"

namespace {
class App* theApp = nullptr;
}

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    theApp = this;
    // The window class and the desktop entry's name let task bars match every
    // window to the menu entry, however the program was started.
    setApplicationName(QStringLiteral("Shelvana"));
    setDesktopFileName(QStringLiteral("shelvana"));
    setStyle(new AppStyle);
    DisabledFocus::follow();
    FixedSizeWindows::follow();
    setWindowIcon(programIcon());
    KeyState::setCapsLockSource(&CapsLockState::isOn);
    WarningLog::install();
}

App::~App()
{
    theApp = nullptr;
}

class App* App()
{
    return theApp;
}

// An exception that leaves an event ends at the unhandled-exception report.
bool App::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (RuntimeException& e) {
        UnhandledException(e);
        return false;
    } catch (const std::exception& e) {
        AppExceptions::reportStandardException(e);
        return false;
    }
}
