#pragma once

#include <QChar>
#include <QList>
#include <QString>

class QAbstractButton;
class QKeyEvent;
class QObject;
class QWidget;

// Full keyboard access in sheets, dialogs and secondary windows, as the desktop
// gives it: Tab and Shift+Tab step through a window's controls in reading order,
// Space presses the focused button or ticks the focused box, and the focus is
// always drawn. Return and Enter press the focused button; with the focus on anything
// else (a text field, a box, a list) they are the window's default button's. A focused
// push button never makes itself the default: the default keeps its look.
namespace KeyboardAccess {

// Puts the controls into their window's Tab chain in the order given. Buttons and
// boxes take the focus from the keyboard only (a click leaves it where it was, in a
// text field for instance); other controls keep their own focus policy, with Tab
// added. A group of radio buttons is one stop, at its chosen button, and the arrows
// choose within it. Hidden and disabled controls are passed over by Tab, as usual.
void chain(const QList<QWidget*>& controls);

// For a window whose controls come with their own Tab chain (the file dialogs):
// its push buttons, those it makes before it shows included, never make themselves
// the default when focused; Return presses the focused one, and the focus is always
// drawn.
void keepDefaultButton(QWidget* window);

// For a window with nothing to cancel (a panel of settings saved as they change, an
// About window): Escape closes it, wherever the focus is, as Cancel would.
void closeOnEscape(QWidget* window);

// The button a key sent to receiver presses in place of the window's default button:
// for Return or Enter without modifiers, the receiver when it is the focused button
// of a window under keyboard access, can be pressed and is no box; null otherwise.
QAbstractButton* buttonForReturn(QObject* receiver, const QKeyEvent* event);

// The letter key that presses the button: the application's style underlines its
// first occurrence in the caption, as the desktop shows a mnemonic, without
// changing the caption's text (nor making Alt and the letter a shortcut). A null
// letter takes the mark away.
void showKeyLetter(QAbstractButton* button, QChar letter);

// The letter set by showKeyLetter, or a null character.
QChar keyLetter(const QWidget* widget);

// The caption as the style draws it with the key letter underlined: '&' before the
// letter's first occurrence (compared without regard to case), other '&' doubled.
QString captionWithMnemonic(const QString& caption, QChar letter);

} // namespace KeyboardAccess
