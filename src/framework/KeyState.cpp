/*
 * Answers which modifier keys are held. Command is read as Ctrl, option as Alt, and control as
 * Meta. setFake and setFakeCapsLock override the real state until they are given nullopt. While a
 * OneLook lives, the first query's answer is taken and reused, so every answer in that span
 * agrees. Nested OneLooks leave the clearing to the outermost one.
 */
#include "framework/KeyState.h"

#include <QGuiApplication>
#include <QKeySequence>

namespace {
constexpr Qt::KeyboardModifier command = Qt::ControlModifier;
constexpr Qt::KeyboardModifier option = Qt::AltModifier;

std::optional<Qt::KeyboardModifiers> fake;
bool lookLives = false;
std::optional<Qt::KeyboardModifiers> looked; // the living OneLook's answer, once taken
std::optional<bool> fakeCapsLock;
bool (*capsLockSource)() = nullptr;

// As the menus write a shortcut that holds the key: Qt's native text, "Ctrl+A"
// for Ctrl and A.
QString shownName(Qt::KeyboardModifier key)
{
    // Qt's native text for the key with A, "Ctrl+A" for Ctrl.
    const QString shortcut = QKeySequence(QKeyCombination(key, Qt::Key_A)).toString(QKeySequence::NativeText);
    // Everything before the last '+': "Ctrl+A" gives "Ctrl".
    return shortcut.left(shortcut.lastIndexOf(u'+'));
}
} // namespace

Qt::KeyboardModifiers KeyState::modifiers()
{
    if (fake)
        return *fake;
    // With no OneLook alive, each call asks afresh.
    if (!lookLives)
        return QGuiApplication::queryKeyboardModifiers();
    if (!looked)
        looked = QGuiApplication::queryKeyboardModifiers();
    return *looked;
}

// Only a OneLook made while none lives is outermost and clears the answer it took.
KeyState::OneLook::OneLook() : m_outermost(!lookLives)
{
    lookLives = true;
}

KeyState::OneLook::~OneLook()
{
    if (!m_outermost)
        return;
    lookLives = false;
    looked.reset();
}

bool KeyState::commandKey()
{
    return commandKey(modifiers());
}
bool KeyState::optionKey()
{
    return optionKey(modifiers());
}
bool KeyState::controlKey()
{
    return controlKey(modifiers());
}
bool KeyState::shiftKey()
{
    return shiftKey(modifiers());
}

bool KeyState::commandKey(Qt::KeyboardModifiers held)
{
    return held.testFlag(command);
}
bool KeyState::optionKey(Qt::KeyboardModifiers held)
{
    return held.testFlag(option);
}
bool KeyState::controlKey(Qt::KeyboardModifiers held)
{
    // Control tests Meta, as command already holds Ctrl.
    return held.testFlag(Qt::MetaModifier);
}
bool KeyState::shiftKey(Qt::KeyboardModifiers held)
{
    return held.testFlag(Qt::ShiftModifier);
}

QString KeyState::commandKeyName()
{
    return shownName(command);
}
QString KeyState::optionKeyName()
{
    return shownName(option);
}

bool KeyState::capsLockKey()
{
    if (fakeCapsLock)
        return *fakeCapsLock;
    // With no source set, caps lock reads as off.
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
