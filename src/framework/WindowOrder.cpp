#include "framework/WindowOrder.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

QList<QPointer<QWidget>>& activated()
{
    static QList<QPointer<QWidget>> stack;
    return stack;
}

// A window the window manager places and stacks. One that bypasses it (a tray icon's,
// embedded in the tray) has no place a sheet could hang from.
bool isDocumentWindow(const QWidget* w)
{
    if (w->windowFlags() & Qt::BypassWindowManagerHint)
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool: return true;
    default: return false;
    }
}

void noteActivation(QWindow* window)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (window && w->windowHandle() == window) {
            activated().removeAll(w);
            activated().prepend(w);
            return;
        }
    }
}

// Programs without windows (a QCoreApplication) run this too: they have nothing to track.
void startTracking()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::focusWindowChanged, app, noteActivation);
}
Q_COREAPP_STARTUP_FUNCTION(startTracking)

} // namespace

QList<QWidget*> WindowOrder::frontToBack()
{
    QList<QWidget*> order;
    activated().removeAll(nullptr);
    for (const QPointer<QWidget>& w : activated())
        if (isDocumentWindow(w))
            order.append(w);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isDocumentWindow(w) && !order.contains(w))
            order.append(w);
    return order;
}
