#include "framework/KeyboardAccess.h"

#include "framework/DisabledFocus.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVariant>

namespace {

// Return or Enter without modifiers.
bool isPlainReturn(const QKeyEvent* event)
{
    const int key = event->key();
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && !(event->modifiers() & ~Qt::KeypadModifier);
}

constexpr const char* letterProperty = "shvKeyLetter";
constexpr const char* escapeClosesProperty = "shvEscapeCloses";
constexpr const char* keepsDefaultProperty = "shvKeepsDefault";

// Watches a window under keyboard access and its controls. It keeps the focus drawn
// whatever gave a control the focus (the style draws it only after a focus change
// made by the keyboard, and a window's activation forgets that), so that Space never
// presses a control the user cannot see has the focus; and Return or Enter on a
// focused button presses that button, before the window's default button can take
// the key.
class KeyboardWatch : public QObject {
public:
    using QObject::QObject;

    static void install(QWidget* window, const QList<QWidget*>& controls)
    {
        auto* watch = of(window);
        if (!watch) {
            watch = new KeyboardWatch(window);
            window->installEventFilter(watch);
        }
        for (QWidget* control : controls)
            control->installEventFilter(watch);
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        DisabledFocus::follow();
    }

    // A window whose buttons come from its own code: none keeps autoDefault, and every
    // control is watched. Done again as the window shows, for the buttons made since (a
    // file dialog makes them anew for its accept mode).
    static void keepDefault(QWidget* window)
    {
        window->setProperty(keepsDefaultProperty, true);
        const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
        for (QPushButton* button : buttons)
            button->setAutoDefault(false);
        install(window, window->findChildren<QWidget*>());
    }

    // Looked for by its type: without a meta-object of its own, findChild would take
    // any child object for it.
    static KeyboardWatch* of(const QWidget* window)
    {
        for (QObject* child : window->children())
            if (auto* watch = dynamic_cast<KeyboardWatch*>(child))
                return watch;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            return pressFocusedButton(watched, key) || passReturnOnABox(watched, key)
                || closeWindowOnEscape(watched, key);
        }
        if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::FocusIn)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (type == QEvent::Show && widget->isWindow() && widget->property(keepsDefaultProperty).toBool())
            keepDefault(widget);
        showFocus(widget->window());
        // Once the activation is over, for what it resets.
        QTimer::singleShot(0, widget->window(), [window = widget->window()] { showFocus(window); });
        return false;
    }

private:
    static bool pressFocusedButton(QObject* receiver, const QKeyEvent* event)
    {
        QAbstractButton* button = KeyboardAccess::buttonForReturn(receiver, event);
        if (!button)
            return false;
        button->click();
        return true;
    }

    // Return and Enter on a box go on to its window, which presses its default button,
    // whatever the desktop's theme has a box do with them (GNOME's ticks it): the key
    // is left unaccepted without reaching the box, and so goes to its parent.
    static bool passReturnOnABox(QObject* receiver, QKeyEvent* event)
    {
        const auto* box = qobject_cast<QAbstractButton*>(receiver);
        if (!box || !box->isCheckable() || !isPlainReturn(event))
            return false;
        event->ignore();
        return true;
    }

    // Reached by the keys the focused control leaves, which go on to its window.
    static bool closeWindowOnEscape(QObject* receiver, const QKeyEvent* event)
    {
        auto* window = qobject_cast<QWidget*>(receiver);
        if (!window || !window->isWindow() || !window->property(escapeClosesProperty).toBool()
            || event->key() != Qt::Key_Escape || (event->modifiers() & ~Qt::KeypadModifier))
            return false;
        window->close();
        return true;
    }

    static void showFocus(QWidget* window)
    {
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focus = window->focusWidget())
            focus->update();
    }
};

// A group of radio buttons is one stop of the Tab chain, at its chosen button; the
// arrows choose within it.
void followChosenRadio(QRadioButton* radio)
{
    const auto chosen = [radio] {
        for (QAbstractButton* button : radio->group()->buttons())
            button->setFocusPolicy(button == radio ? Qt::TabFocus : Qt::NoFocus);
    };
    QObject::connect(radio, &QAbstractButton::toggled, radio, [chosen](bool on) {
        if (on)
            chosen();
    });
    if (radio->isChecked())
        chosen();
}

} // namespace

namespace KeyboardAccess {

void chain(const QList<QWidget*>& controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            control->setFocusPolicy(Qt::TabFocus);
            if (auto* push = qobject_cast<QPushButton*>(button))
                push->setAutoDefault(false);
        } else {
            control->setFocusPolicy(Qt::FocusPolicy(control->focusPolicy() | Qt::TabFocus));
        }
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    for (QWidget* control : controls)
        if (auto* radio = qobject_cast<QRadioButton*>(control); radio && radio->group())
            followChosenRadio(radio);
    if (previous)
        KeyboardWatch::install(previous->window(), controls);
}

void keepDefaultButton(QWidget* window)
{
    KeyboardWatch::keepDefault(window);
}

void closeOnEscape(QWidget* window)
{
    window->setProperty(escapeClosesProperty, true);
    KeyboardWatch::install(window, {});
}

QAbstractButton* buttonForReturn(QObject* receiver, const QKeyEvent* event)
{
    if (!isPlainReturn(event))
        return nullptr;
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || button->isCheckable() || !button->isEnabled() || !button->hasFocus()
        || !KeyboardWatch::of(button->window()))
        return nullptr;
    return button;
}

void showKeyLetter(QAbstractButton* button, QChar letter)
{
    if (keyLetter(button) == letter)
        return;
    button->setProperty(letterProperty, letter.isNull() ? QVariant() : QVariant(QString(letter)));
    button->update();
}

QChar keyLetter(const QWidget* widget)
{
    // Asked at every caption drawn: a widget with no property of its own set has none, told
    // without searching its class's properties by name first.
    if (!widget || widget->dynamicPropertyNames().isEmpty())
        return {};
    const QString letter = widget->property(letterProperty).toString();
    return letter.isEmpty() ? QChar() : letter.at(0);
}

QString captionWithMnemonic(const QString& caption, QChar letter)
{
    const qsizetype at = letter.isNull() ? -1 : caption.indexOf(letter, 0, Qt::CaseInsensitive);
    QString marked;
    marked.reserve(caption.size() + 4);
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (i == at)
            marked += QLatin1Char('&');
        else if (c == QLatin1Char('&'))
            marked += QLatin1Char('&');
        marked += c;
    }
    return marked;
}

} // namespace KeyboardAccess
