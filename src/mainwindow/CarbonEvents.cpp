// The name is kept as the design gives it.
#include "mainwindow/CarbonEvents.h"

#include "framework/KeyState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QWheelEvent>

namespace {

// Built on first use; it holds every listener that has called Listen and not been destroyed, in
// the order Listen was called.
QList<CarbonEvents*>& listeners()
{
    static QList<CarbonEvents*> all;
    return all;
}

} // namespace

CarbonEvents::CarbonEvents(QObject* parent) : QObject(parent) {}

CarbonEvents::~CarbonEvents()
{
    // Once a listener is destroyed, no send function reaches it.
    listeners().removeOne(this);
}

void CarbonEvents::Listen()
{
    // A second Listen does nothing, so the application filter is installed once and the listener
    // listed once.
    if (listening)
        return;
    listening = true;
    // The current state is recorded so that the first event is compared with the real modifiers,
    // not with zero.
    lastModifiers = modifierBits(KeyState::modifiers(), KeyState::capsLockKey());
    listeners().append(this);
    // Every object's events in the application now pass through eventFilter.
    qApp->installEventFilter(this);
}

int CarbonEvents::modifierBits(Qt::KeyboardModifiers modifiers, bool capsLock)
{
    // For example, Ctrl+Shift with caps lock on gives 0x100 | 0x200 | 0x400 = 0x700.
    int bits = capsLock ? alphaLock : 0;
    if (modifiers & Qt::ControlModifier)
        bits |= cmdKey;
    if (modifiers & Qt::ShiftModifier)
        bits |= shiftKey;
    if (modifiers & Qt::AltModifier)
        bits |= optionKey;
    if (modifiers & Qt::MetaModifier)
        bits |= controlKey;
    return bits;
}

void CarbonEvents::sendApplicationShown()
{
    // The loop walks a copy, so a handler that adds or destroys a listener does not change the
    // list being walked.
    for (CarbonEvents* listener : QList<CarbonEvents*>(listeners()))
        listener->ApplicationShown();
}

QMenu* CarbonEvents::sendApplicationGetDockTileMenu()
{
    // The first listener, in Listen order, that offers a menu wins.
    for (CarbonEvents* listener : QList<CarbonEvents*>(listeners()))
        if (QMenu* menu = listener->ApplicationGetDockTileMenu())
            return menu;
    return nullptr;
}

bool CarbonEvents::sendProcessCommand(int attributes, int commandID, int menuRef, int menuItemIndex)
{
    // The command stops at the first listener that handles it.
    for (CarbonEvents* listener : QList<CarbonEvents*>(listeners()))
        if (listener->ProcessCommand(attributes, commandID, menuRef, menuItemIndex))
            return true;
    return false;
}

bool CarbonEvents::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    // The handler's answer is returned, and true stops the event there.
    case QEvent::MouseButtonRelease: return followModifiers(event);
    case QEvent::Wheel:
        // Each wheel event reaches its window first, then the widgets under the mouse.
        return watched->isWindowType() && followWheel(event);
    default: return false;
    }
}

Qt::KeyboardModifiers CarbonEvents::modifiersAfter(const QInputEvent& event)
{
    Qt::KeyboardModifiers modifiers = event.modifiers();
    // Mouse events report their modifiers as they are.
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease)
        return modifiers;
    // A modifier key's own event may report the state before it.
    Qt::KeyboardModifier own = Qt::NoModifier;
    switch (static_cast<const QKeyEvent&>(event).key()) {
    case Qt::Key_Shift: own = Qt::ShiftModifier; break;
    case Qt::Key_Control: own = Qt::ControlModifier; break;
    case Qt::Key_Alt: own = Qt::AltModifier; break;
    case Qt::Key_Meta: own = Qt::MetaModifier; break;
    default: return modifiers;
    }
    // A Shift press that reports no modifiers gets ShiftModifier added; a Shift release that still
    // reports Shift has it taken away.
    return event.type() == QEvent::KeyPress ? modifiers | own : modifiers & ~own;
}

bool CarbonEvents::followModifiers(QEvent* event)
{
    const int bits = modifierBits(modifiersAfter(*static_cast<QInputEvent*>(event)), KeyState::capsLockKey());
    // Only real changes reach the handler; repeated keys with the same modifiers do not.
    if (bits == lastModifiers)
        return false;
    lastModifiers = bits;
    return KeyboardRawKeyModifiersChanged(bits);
}

// Wheels with fine steps add up to whole steps; the parts in between get the
// answer of the last whole step.
bool CarbonEvents::followWheel(QEvent* event)
{
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint angle = wheel->angleDelta();
    // The larger of the two deltas picks the axis.
    const bool vertical = qAbs(angle.y()) >= qAbs(angle.x());
    wheelRemainder += vertical ? angle.y() : angle.x();
    // Three fine events of 40 leave remainders 40 and 80, then give delta 1 and remainder 0. A
    // turn of -130 gives delta -1 and keeps -10.
    const int delta = wheelRemainder / 120;
    wheelRemainder %= 120;
    if (delta != 0)
        lastWheelAnswer = MouseWheelMoved(modifierBits(wheel->modifiers(), KeyState::capsLockKey()),
                                          vertical ? axisY : axisX, delta);
    // Events between whole steps repeat the last answer, so they are filtered the same way as the
    // step before.
    return lastWheelAnswer;
}
