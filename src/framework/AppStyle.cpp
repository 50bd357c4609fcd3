#include "framework/AppStyle.h"

#include "framework/DeferredIcon.h"
#include "framework/KeyboardAccess.h"

#include <QList>
#include <QPalette>
#include <QPointer>
#include <QStyleOptionButton>

namespace {

// The style keeps the pictures it makes of a button under the identity of the palette
// it is drawn with, and a window made per use (a question, a password sheet) sets its
// own colours, so its buttons come with palettes never seen before. A button is drawn
// with the first palette met of the same colours: a window made again finds its
// buttons' pictures instead of adding them to the style's cache once more.
QPalette keptPalette(const QPalette& palette)
{
    static QList<QPalette> kept;
    for (const QPalette& met : kept) {
        if (met == palette)
            return met;
    }
    kept.append(palette);
    return palette;
}

} // namespace

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const QChar letter = KeyboardAccess::keyLetter(widget);
    if (button && element == CE_PushButton) {
        QStyleOptionButton drawn = *button;
        drawn.palette = keptPalette(button->palette);
        QProxyStyle::drawControl(element, &drawn, painter, widget);
    } else if (button && element == CE_PushButtonLabel && !letter.isNull()) {
        QStyleOptionButton marked = *button;
        marked.text = KeyboardAccess::captionWithMnemonic(button->text, letter);
        QProxyStyle::drawControl(element, &marked, painter, widget);
    } else {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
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
