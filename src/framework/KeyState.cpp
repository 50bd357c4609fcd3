#include "framework/KeyState.h"

#include <QGuiApplication>

namespace {
std::optional<Qt::KeyboardModifiers> fake;

bool held(Qt::KeyboardModifier key)
{
    return fake ? fake->testFlag(key) : QGuiApplication::queryKeyboardModifiers().testFlag(key);
}
} // namespace

bool KeyState::commandKey() { return held(Qt::ControlModifier); }
bool KeyState::optionKey() { return held(Qt::AltModifier); }
bool KeyState::controlKey() { return held(Qt::MetaModifier); }
bool KeyState::shiftKey() { return held(Qt::ShiftModifier); }

void KeyState::setFake(std::optional<Qt::KeyboardModifiers> heldNow)
{
    fake = heldNow;
}
