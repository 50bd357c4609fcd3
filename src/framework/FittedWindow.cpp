#include "framework/FittedWindow.h"

#include "framework/ScreenRoom.h"
#include "framework/WindowPlacement.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>
#include <algorithm>

FittedWindow::FittedWindow(QWidget* window, int designedWidth)
    : QObject(window), m_window(window), m_designedWidth(designedWidth)
{
    window->installEventFilter(this);
    ScreenRoom::follow(window, [this] { fit(); });
    fit();
}

// Without wrapped text to show (an empty message, say) the layout has no height for
// a width, and the window takes the height it asks for. It is never wider than the
// usable part of its screen. A window on the screen that grows is moved in as far as
// it must to stay inside that area.
void FittedWindow::fit()
{
    const QSize least = m_window->layout()->totalMinimumSize();
    const int width = std::min(std::max(m_designedWidth, least.width()), WindowPlacement::room(m_window).width());
    const int forWidth = m_window->heightForWidth(width);
    const QSize size(width, std::max(least.height(), forWidth >= 0 ? forWidth : m_window->sizeHint().height()));
    if (size == m_window->size() && m_window->minimumSize() == size && m_window->maximumSize() == size)
        return;
    m_window->setFixedSize(size);
    if (m_window->isVisible())
        WindowPlacement::placeWindow(m_window, m_window->geometry().topLeft(), size);
}

// The window's layout has taken the event by now and been activated afresh.
bool FittedWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::LayoutRequest)
        fit();
    return false;
}
