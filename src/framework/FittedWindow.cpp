#include "framework/FittedWindow.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>
#include <algorithm>

FittedWindow::FittedWindow(QWidget* window, int designedWidth)
    : QObject(window), m_window(window), m_designedWidth(designedWidth)
{
    window->installEventFilter(this);
    fit();
}

// Without wrapped text to show (an empty message, say) the layout has no height for
// a width, and the window takes the height it asks for.
void FittedWindow::fit()
{
    const QSize least = m_window->layout()->totalMinimumSize();
    const int width = std::max(m_designedWidth, least.width());
    const int forWidth = m_window->heightForWidth(width);
    m_window->setFixedSize(width, std::max(least.height(), forWidth >= 0 ? forWidth : m_window->sizeHint().height()));
}

// The window's layout has taken the event by now and been activated afresh.
bool FittedWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::LayoutRequest)
        fit();
    return false;
}
