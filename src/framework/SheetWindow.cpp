#include "framework/SheetWindow.h"

#include "framework/WindowOrder.h"
#include "framework/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>

namespace {
constexpr Qt::WindowFlags sheetFlags = Qt::Dialog | Qt::FramelessWindowHint;

// The window a sheet for the whole program goes over: the active one, else the
// frontmost one shown (a window just shown need not be active yet).
QWidget* frontWindow(const QWidget* sheet)
{
    if (QWidget* active = QApplication::activeWindow(); active && active != sheet)
        return active;
    for (QWidget* window : WindowOrder::frontToBack())
        if (window != sheet && window->isVisible())
            return window;
    return nullptr;
}

} // namespace

SheetWindow::SheetWindow(QWidget* parent) : QDialog(parent, sheetFlags) {}

SheetWindow::KeyRole SheetWindow::keyRole(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return KeyRole::DefaultButton;
    if (key == Qt::Key_Escape || (key == Qt::Key_Period && modifiers == Qt::ControlModifier))
        return KeyRole::CancelButton;
    return modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) ? KeyRole::MenuKey : KeyRole::Plain;
}

void SheetWindow::ShowModal()
{
    placeOver(frontWindow(this));
    setWindowModality(Qt::ApplicationModal);
    exec();
}

void SheetWindow::ShowModalWithin(QWidget* parent)
{
    attachTo(parent);
    exec();
}

void SheetWindow::ShowWithin(QWidget* parent)
{
    attachTo(parent);
    show();
    raise();
    activateWindow();
}

void SheetWindow::attachTo(QWidget* parent)
{
    if (parent && parentWidget() != parent)
        setParent(parent, sheetFlags);
    placeOver(parent);
    setWindowModality(Qt::WindowModal);
}

void SheetWindow::placeOver(QWidget* window)
{
    watch(window);
    m_placed = true;
    place();
}

// Only the window the sheet was last placed over, and its menu bar, are watched.
void SheetWindow::watch(QWidget* window)
{
    QWidget* bar = nullptr;
    if (const auto* main = qobject_cast<const QMainWindow*>(window))
        bar = main->menuWidget();
    for (QWidget* watched : {m_over.data(), m_overBar.data()}) {
        if (watched)
            watched->removeEventFilter(this);
    }
    m_over = window;
    m_overBar = bar;
    for (QWidget* watched : {window, bar}) {
        if (watched)
            watched->installEventFilter(this);
    }
}

// Centred horizontally, just below the window's title and menu bar, and moved in as
// far as it must to lie inside the screen's usable area (over a window at the screen's
// foot, or grown by a larger font).
void SheetWindow::place()
{
    const QWidget* window = m_over;
    if (!window) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen)
            move(screen->availableGeometry().center() - rect().center());
        return;
    }
    const QRect area = window->geometry();
    int top = area.top();
    if (const auto* main = qobject_cast<const QMainWindow*>(window);
        main && main->menuWidget() && main->menuWidget()->isVisible())
        top += main->menuWidget()->height();
    move(WindowPlacement::withinScreen({area.left() + (area.width() - width()) / 2, top}, size()));
}

bool SheetWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool ours = watched == m_over || watched == m_overBar;
    if (ours && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QDialog::eventFilter(watched, event);
}

void SheetWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_placed)
        place();
}

bool SheetWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        activated();
    else if (event->type() == QEvent::WindowDeactivate)
        deactivated();
    return QDialog::event(event);
}

void SheetWindow::hideEvent(QHideEvent* event)
{
    deactivated();
    QDialog::hideEvent(event);
}

void SheetWindow::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}
