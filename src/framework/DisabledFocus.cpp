#include "framework/DisabledFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace {

// Gives the focus back to a control once it can be used again, when no control of its
// window has taken the focus meanwhile; watches one change to enabled only.
class ReturnWhenEnabled : public QObject {
public:
    static void watch(QWidget* control)
    {
        for (QObject* child : control->children())
            if (dynamic_cast<ReturnWhenEnabled*>(child))
                return;
        control->installEventFilter(new ReturnWhenEnabled(control));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::EnabledChange || !control->isEnabled())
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
    explicit ReturnWhenEnabled(QWidget* control) : QObject(control) {}
};

// The button Return presses in the window when the focus is on no button: shown and
// able to be pressed, or null.
QPushButton* pressableDefault(QWidget* window)
{
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->isDefault() && button->window() == window && button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}

void onFocusChanged(QWidget* old, QWidget* now)
{
    // Only a control that lost the focus because it was disabled; a window that is
    // itself disabled has nothing to hand on.
    if (!old || old->isEnabled() || old->isWindow())
        return;
    QWidget* window = old->window();
    if (now && now->window() != window)
        return;
    if (QPushButton* button = pressableDefault(window)) {
        if (button != now)
            button->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (now)
        now->clearFocus();
    ReturnWhenEnabled::watch(old);
}

} // namespace

namespace DisabledFocus {

void follow()
{
    constexpr const char* followingProperty = "shvDisabledFocus";
    if (!qApp || qApp->property(followingProperty).toBool())
        return;
    qApp->setProperty(followingProperty, true);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &onFocusChanged);
}

} // namespace DisabledFocus
