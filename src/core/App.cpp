#include "core/App.h"

namespace {
class App* theApp = nullptr;
}

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    theApp = this;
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
    }
}
