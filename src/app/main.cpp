// Shelvana: the main program.
#include "core/App.h"

#include <QMainWindow>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    class App app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Shelvana");
    window.resize(550, 400);
    window.show();
    return app.exec();
}
