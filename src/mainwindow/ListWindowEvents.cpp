// The main window's own events: activation, painting, keys, closing and the drag
// of the window by its background.
#include "mainwindow/ListWindow.h"

#include "core/App.h"
#include "core/AppEvents.h"
#include "core/AppQuit.h"
#include "core/excetptionTracker.h"
#include "mainwindow/LeopardGround.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindowGeometry.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/VroSlider.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

bool ListWindow::event(QEvent* e)
{
    // At each activation change the library list takes the focus back when it had it,
    // before the handlers below: its focus handling still sees the window as it was.
    const bool activation = e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate;
    if (activation && App()->libListHasFocus)
        LibraryList()->setFocus();
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    else if (e->type() == QEvent::WindowDeactivate)
        Event_Deactivate();
    const bool handled = QMainWindow::event(e);
    if (e->type() == QEvent::LayoutRequest || (e->type() == QEvent::Resize && isMaximized()))
        limitToContent();
    return handled;
}

bool ListWindow::eventFilter(QObject* watched, QEvent* e)
{
    // Only the content area and the launch button's icon are watched.
    if (watched->objectName() == QLatin1String("content")) {
        switch (e->type()) {
        case QEvent::Paint: {
            QPainter g(static_cast<QWidget*>(watched));
            Event_Paint(g);
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(e);
            return Event_MouseDown(mouse->position().toPoint().x(), mouse->position().toPoint().y());
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(e);
            if (mouse->buttons() & Qt::LeftButton)
                Event_MouseDrag(mouse->position().toPoint().x(), mouse->position().toPoint().y());
            return true;
        }
        default: break;
        }
    } else if (e->type() == QEvent::Paint && watched->objectName() == QLatin1String("SelectMBIcon")) {
        QPainter g(static_cast<QWidget*>(watched));
        SelectMBIcon_Paint(g);
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

// The user's close is a quit: the quit sequence runs while the window is still as
// the user left it, and then closes the window itself (once this close is over).
void ListWindow::closeEvent(QCloseEvent* e)
{
    if (!App()->QuittingNow && !quitInProgress()) {
        e->ignore();
        QTimer::singleShot(0, App(), &quitApplication);
        return;
    }
    Event_Close();
    e->accept();
}

void ListWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->text().isEmpty() || !Event_KeyDown(e->text()))
        QMainWindow::keyPressEvent(e);
}

void ListWindow::Event_Activate()
{
    try {
        ProcessList::Look startLook = startReadings.takeProcesses();
        const ProcessList::Snapshot processes(startLook);
        isActiveWindow = true;
        LibraryList()->update();
        if (InfoMB()->value)
            LoadInfo();
        if (App()->libListHasFocus)
            LibraryList()->setFocus();
        updateButtons();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.Activate");
    }
}

void ListWindow::Event_Deactivate()
{
    try {
        isActiveWindow = false;
        updateButtons();
        saveInfoListRowData(false);
        LibraryList()->update();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.Deactivate");
    }
}

// Centres the path-mode segments (at every paint, so they follow a resize) and
// draws the etched frame around the library list.
void ListWindow::Event_Paint(QPainter& g)
{
    try {
        const int width = contentArea()->width();
        if (leopardLook)
            g.fillRect(contentArea()->rect(), leopardGround);
        std::array<int, 4> widths{};
        for (int k = 0; k < 4; ++k)
            widths[k] = ModeButton(k)->width();
        const auto lefts = ListWindowGeometry::segmentLefts(width, widths);
        for (int k = 0; k < 4; ++k)
            if (ModeButton(k)->x() != lefts[k])
                ModeButton(k)->move(lefts[k], ModeButton(k)->y());
        const QRect frame = ListWindowGeometry::listFrame(LibraryList()->geometry(), leopardLook);
        drawBox(g, frame.x(), frame.y(), frame.width(), frame.height());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.Paint");
    }
}

// An etched frame: four dark lines, then four light ones.
void ListWindow::drawBox(QPainter& g, int x, int y, int w, int h)
{
    try {
        const QColor dark(138, 138, 138), light(210, 210, 210);
        struct Line {
            QColor colour;
            int x1, y1, x2, y2;
        };
        const Line lines[] = {
            {dark, x, y, x + w, y},
            {dark, x, y, x, y + h},
            {dark, x + w - 1, y + 1, x + w - 1, y + h},
            {dark, x, y + h - 1, x + w, y + h - 1},
            {light, x + 1, y + 1, x + w - 1, y + 1},
            {light, x + 1, y + 1, x + 1, y + h - 1},
            {light, x + w, y + 1, x + w, y + h},
            {light, x + 1, y + h, x + w - 1, y + h},
        };
        for (const Line& line : lines) {
            g.setPen(line.colour);
            g.drawLine(line.x1, line.y1, line.x2, line.y2);
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.drawBox");
    }
}

// "+" and "-" step the thumbnail-size slider while it is usable.
bool ListWindow::Event_KeyDown(const QString& key)
{
    try {
        VroSlider* slider = thumbResizer();
        if (!slider->isEnabled() || (key != QLatin1String("+") && key != QLatin1String("-")))
            return false;
        const int step = key == QLatin1String("+") ? slider->LineStep : -slider->LineStep;
        slider->setValue(slider->Value + step, true);
        return true;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.KeyDown");
    }
}

// Closing by the user ends the program; during the quit sequence the window only hides.
void ListWindow::Event_Close()
{
    try {
        hide();
        if (!App()->QuittingNow)
            quitApplication();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.Close");
    }
}

int ListWindow::globalX()
{
    try {
        return QCursor::pos().x();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.globalX");
    }
}

int ListWindow::globalY()
{
    try {
        return QCursor::pos().y();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.globalY");
    }
}

bool ListWindow::Event_MouseDown(int, int)
{
    try {
        startMouseX = globalX();
        startMouseY = globalY();
        startWindowLeft = x();
        startWindowTop = y();
        return true;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.MouseDown");
    }
}

// The window follows the mouse; its top stays below the top of the screen's
// available area (where a panel or menu bar ends).
void ListWindow::Event_MouseDrag(int, int)
{
    try {
        const QPoint mouse(globalX(), globalY());
        const int menuBarHeight = screen() ? screen()->availableGeometry().top() : 0;
        move(ListWindowGeometry::draggedWindowPosition({startWindowLeft, startWindowTop}, {startMouseX, startMouseY},
                                                       mouse, menuBarHeight));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.MouseDrag");
    }
}
