// The main window's own events: activation, painting, keys, closing and the drag
// of the window by its background.
#include "mainwindow/ListWindow.h"

#include "core/App.h"

#include <QCloseEvent>
#include <QResizeEvent>

bool ListWindow::event(QEvent* e)
{
    return QMainWindow::event(e);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == contentArea() && e->type() == QEvent::Resize) {
        auto* resize = static_cast<QResizeEvent*>(e);
        if (resize->oldSize().isValid())
            followResize(resize->oldSize(), resize->size());
    }
    return QMainWindow::eventFilter(watched, e);
}

void ListWindow::closeEvent(QCloseEvent* e)
{
    Event_Close();
    e->accept();
}

void ListWindow::keyPressEvent(QKeyEvent* e)
{
    QMainWindow::keyPressEvent(e);
}

// Closing by the user ends the program; during the quit sequence the window only hides.
void ListWindow::Event_Close()
{
    hide();
    if (!App()->QuittingNow)
        QCoreApplication::quit();
}
