/*
 * Drives a CarbonEvents listener with synthetic Qt key and wheel events and checks what it
 * reports. Modifier changes arrive as bit masks, wheel movement as whole steps per axis, and
 * application-shown notices reach each listener, all only once Listen has been called.
 */
#include "framework/KeyState.h"
#include "mainwindow/CarbonEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Records each call so a test can compare the whole sequence it received.
class RecordingListener : public CarbonEvents {
public:
    QList<int> modifiers;
    QList<int> wheel;
    int shown = 0;
    bool KeyboardRawKeyModifiersChanged(int bits) override
    {
        modifiers << bits;
        return false;
    }
    bool MouseWheelMoved(int, int axis, int delta) override
    {
        wheel << axis << delta;
        return true;
    }
    void ApplicationShown() override { ++shown; }
};

void key(QWidget& target, QEvent::Type type, int k, Qt::KeyboardModifiers mods)
{
    QKeyEvent event(type, k, mods);
    QApplication::sendEvent(&target, &event);
}

TEST(CarbonEvents, ModifierChangesArriveAsBitsOnlyAfterListen)
{
    QWidget target;
    RecordingListener listener;
    key(target, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_TRUE(listener.modifiers.isEmpty());
    listener.Listen();
    key(target, QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    key(target, QEvent::KeyPress, Qt::Key_Alt, Qt::ControlModifier);
    key(target, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    key(target, QEvent::KeyRelease, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
    key(target, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    // Control alone gives 0x100 and Control with Alt gives 0x900. The A press changes no modifier
    // and reports nothing, and the two releases give 0x100 and then 0. The pressed key itself
    // counts, even though the event's modifiers do not yet hold it.
    EXPECT_EQ(listener.modifiers, (QList<int>{0x100, 0x900, 0x100, 0}));
}

TEST(CarbonEvents, CapsLockComesFromTheKeyState)
{
    KeyState::setFakeCapsLock(false);
    QWidget target;
    RecordingListener listener;
    listener.Listen();
    KeyState::setFakeCapsLock(true);
    key(target, QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
    key(target, QEvent::KeyPress, Qt::Key_Meta, Qt::NoModifier);
    // Caps lock reads 0x400 because the faked key state says so, and it stays set under the Meta
    // press, which adds 0x1000.
    EXPECT_EQ(listener.modifiers, (QList<int>{0x400, 0x1400}));
    KeyState::setFakeCapsLock(std::nullopt);
}

TEST(CarbonEvents, WheelStepsAreCountedOncePerEvent)
{
    QWidget window;
    QWidget child(&window);
    window.show();
    RecordingListener listener;
    listener.Listen();
    const auto wheel = [&](QPoint angle) {
        QWheelEvent event({5, 5}, {5, 5}, {}, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.windowHandle(), &event);
    };
    wheel({0, 240});
    wheel({0, 60}); // half a step: nothing yet
    wheel({0, 60});
    wheel({0, -120});
    wheel({120, 0});
    // Entries come in pairs of axis and steps, at 120 units a step, with a partial step carried
    // over to the next event. So 240 gives 1,2; the two 60s together make 1,1; -120 gives 1,-1;
    // and the horizontal 120 gives 0,1.
    EXPECT_EQ(listener.wheel, (QList<int>{1, 2, 1, 1, 1, -1, 0, 1}));
}

TEST(CarbonEvents, ApplicationEventsReachEveryListeningListener)
{
    RecordingListener first, second, deaf;
    first.Listen();
    second.Listen();
    CarbonEvents::sendApplicationShown();
    EXPECT_EQ(first.shown, 1);
    EXPECT_EQ(second.shown, 1);
    EXPECT_EQ(deaf.shown, 0);
}

} // namespace
