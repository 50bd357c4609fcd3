#include "framework/KeyState.h"

#include <QGuiApplication>

namespace {
std::optional<Qt::KeyboardModifiers> fake;
std::optional<bool> fakeCapsLock;
bool (*capsLockSource)() = nullptr;

bool held(Qt::KeyboardModifier key)
{
    return KeyState::modifiers().testFlag(key);
}
} // namespace

Qt::KeyboardModifiers KeyState::modifiers()
{
    return fake ? *fake : QGuiApplication::queryKeyboardModifiers();
}

bool KeyState::commandKey()
{
    return held(Qt::ControlModifier);
}
bool KeyState::optionKey()
{
    return held(Qt::AltModifier);
}
bool KeyState::controlKey()
{
    return held(Qt::MetaModifier);
}
bool KeyState::shiftKey()
{
    return held(Qt::ShiftModifier);
}

bool KeyState::capsLockKey()
{
    if (fakeCapsLock)
        return *fakeCapsLock;
    return capsLockSource && capsLockSource();
}

void KeyState::setFake(std::optional<Qt::KeyboardModifiers> heldNow)
{
    fake = heldNow;
}

void KeyState::setFakeCapsLock(std::optional<bool> on)
{
    fakeCapsLock = on;
}

void KeyState::setCapsLockSource(bool (*isOn)())
{
    capsLockSource = isOn;
}
