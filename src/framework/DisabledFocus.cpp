#include "framework/DisabledFocus.h"

#include "framework/AppWatch.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

// Whether the control can hold the focus: enabled, and shown whenever its window is.
bool usable(const QWidget* control)
{
    return control->isEnabled() && control->isVisibleTo(control->window());
}

// Gives the focus back to a control once it can be used again, when no control of its
// window has taken the focus meanwhile; watches until the control is enabled and shown.
class ReturnWhenUsable : public QObject {
public:
    static void watch(QWidget* control)
    {
        for (QObject* child : control->children())
            if (dynamic_cast<ReturnWhenUsable*>(child))
                return;
        control->installEventFilter(new ReturnWhenUsable(control));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if ((type != QEvent::EnabledChange && type != QEvent::Show) || !usable(control))
            return false;
        QWidget* focus = control->window()->focusWidget();
        if (!focus || focus == control->window())
            control->setFocus(Qt::OtherFocusReason);
        control->removeEventFilter(this);
        setParent(nullptr);
        deleteLater();
        return false;
    }

private:
    explicit ReturnWhenUsable(QWidget* control) : QObject(control) {}
};

// The button Return presses in the window when the focus is on no button: shown, able
// to be pressed, and the window's own default rather than one the toolkit made default
// for holding the focus (autoDefault); or null. Looked for along the window's focus
// chain, which a widget leaves first thing when it is deleted, so that a part of the
// window being deleted (its children half gone) is never searched.
QPushButton* pressableDefault(QWidget* window)
{
    for (QWidget* widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain()) {
        auto* button = qobject_cast<QPushButton*>(widget);
        if (button && button->isDefault() && !button->autoDefault() && button->window() == window && button->isVisible()
            && button->isEnabled())
            return button;
    }
    return nullptr;
}

// Takes the focus from where the toolkit put it (now, or null) after the control left
// could no longer hold it; left is null when that control is gone. The focus is taken
// first: a button that keeps autoDefault is the default while it has the focus, and
// the window's own default is the default again once it has not.
void handOn(QWidget* window, QWidget* left, QWidget* now)
{
    if (now)
        now->clearFocus();
    if (QPushButton* button = pressableDefault(window))
        button->setFocus(Qt::OtherFocusReason);
    else if (left)
        ReturnWhenUsable::watch(left);
}

// A control that gives up the focus to none while it can still be used may be on its
// way out: one being deleted clears its focus first. Once the event loop is back, a
// control that is gone has left its window, still active, without a focused control.
void handOnIfGone(QWidget* control)
{
    QWidget* window = control->window();
    QTimer::singleShot(0, window, [gone = QPointer<QWidget>(control), window] {
        if (!gone && QApplication::activeWindow() == window && !QApplication::focusWidget())
            handOn(window, nullptr, nullptr);
    });
}

// Notes, as a control loses the focus and before its own handlers see that, whether it
// could still hold it: one that could not was disabled or hidden while it had the focus,
// which the toolkit then moves. One that could went away by the user's choice (a click
// or a key elsewhere), even when it hides or disables itself in its own focus-out, as an
// item view's editor does, and the focus stays where the user put it.
class FocusWatch : public QObject {
public:
    using QObject::QObject;

    // Whether old lost the focus because it could no longer hold it.
    bool wentAway(const QWidget* old) const { return old && old == m_unusableWhenLeft; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
            auto* control = static_cast<QWidget*>(watched);
            m_unusableWhenLeft = usable(control) ? nullptr : control;
        }
        return false;
    }

private:
    QPointer<QWidget> m_unusableWhenLeft;
};

void onFocusChanged(const FocusWatch& watch, QWidget* old, QWidget* now)
{
    // A window that is itself disabled or hidden has nothing to hand on, nor one closed
    // or being deleted.
    if (!old || old->isWindow())
        return;
    QWidget* window = old->window();
    if (!window->isVisible() || (now && now->window() != window))
        return;
    if (watch.wentAway(old))
        handOn(window, old, now);
    else if (!now)
        handOnIfGone(old);
}

} // namespace

namespace DisabledFocus {

void follow()
{
    if (auto* watch = AppWatch::installOnce<FocusWatch>("shvDisabledFocus")) {
        QObject::connect(qApp, &QApplication::focusChanged, watch,
                         [watch](QWidget* old, QWidget* now) { onFocusChanged(*watch, old, now); });
    }
}

} // namespace DisabledFocus
