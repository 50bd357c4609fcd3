#include "framework/AppStyle.h"

#include "framework/DeferredIcon.h"
#include "framework/KeyboardAccess.h"

#include <QPointer>
#include <QStyleOptionButton>

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    const QChar letter = KeyboardAccess::keyLetter(widget);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (letter.isNull() || !button || element != CE_PushButtonLabel) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionButton marked = *button;
    marked.text = KeyboardAccess::captionWithMnemonic(button->text, letter);
    QProxyStyle::drawControl(element, &marked, painter, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_Scrollable)
        return true;
    if (hint == SH_UnderlineShortcut && !KeyboardAccess::keyLetter(widget).isNull())
        return true;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon AppStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    return deferredIcon(
        [style = QPointer<QStyle>(baseStyle()), which] { return style ? style->standardIcon(which) : QIcon(); });
}
