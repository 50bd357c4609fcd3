#include "framework/AppStyle.h"

#include "framework/ControlEdge.h"
#include "framework/ControlLook.h"
#include "framework/DeferredIcon.h"
#include "framework/FocusFrame.h"
#include "framework/GroundColour.h"
#include "framework/KeyboardAccess.h"
#include "framework/SelectedRow.h"

#include <QAbstractItemView>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>
#include <QStyleOptionMenuItem>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <memory>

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

// How much of a control that cannot be used is drawn, as of a button.
constexpr qreal disabledOpacity = 0.45;

// A window that sets a colour for every state (a sheet's black captions) draws its
// disabled controls like its enabled ones; the style dims them itself then.
bool disabledLooksEnabled(const QPalette& palette, QPalette::ColorRole role)
{
    return palette.color(QPalette::Disabled, role) == palette.color(QPalette::Active, role);
}

bool showsFocus(const QStyleOption& option)
{
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

// What a control's focus ring is drawn on: the ground an item view gives for its row,
// else the colour the control paints behind itself.
QColor groundOf(const QStyleOption* option, const QWidget* widget)
{
    const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
    if (focus && focus->backgroundColor.isValid())
        return focus->backgroundColor;
    return option->palette.color(widget ? widget->backgroundRole() : QPalette::Window);
}

// What a control is drawn on: the colours already painted under it where they can be read
// (a window's ground, a picture, a group's frame, a menu's panel), else the ground of the
// widget it lies in, or its own palette's for a window.
QList<QColor> groundsUnder(QPainter& painter, const QStyleOption* option, const QWidget* widget)
{
    const QList<QColor> painted = ControlEdge::paintedUnder(painter, option->rect);
    if (!painted.isEmpty())
        return painted;
    const QWidget* around = widget ? widget->parentWidget() : nullptr;
    if (!around)
        return {option->palette.color(QPalette::Window)};
    return {around->palette().color(around->backgroundRole())};
}

// A list, or a text field of several lines that can be typed in.
bool takesInput(const QWidget* widget)
{
    if (qobject_cast<const QAbstractItemView*>(widget))
        return true;
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    return false;
}

bool isBoxMark(QStyle::PrimitiveElement element)
{
    return element == QStyle::PE_IndicatorCheckBox || element == QStyle::PE_IndicatorRadioButton;
}

// The parts the desktop's style draws of a control a user acts on, whose outermost line is
// its edge: a field's frame (a field inside a pop-up or a spin box has none of its own),
// a box, a button's bevel, a list's frame, the frame of a page of tabs.
bool isControlEdge(QStyle::PrimitiveElement element, const QStyleOption* option, const QWidget* widget)
{
    switch (element) {
    case QStyle::PE_PanelLineEdit:
    case QStyle::PE_FrameLineEdit: {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        return !frame || frame->lineWidth > 0;
    }
    case QStyle::PE_IndicatorCheckBox:
    case QStyle::PE_IndicatorRadioButton:
    case QStyle::PE_PanelButtonCommand:
    case QStyle::PE_FrameTabWidget: return true;
    case QStyle::PE_Frame: return takesInput(widget);
    default: return false;
    }
}

bool isSelectedRow(QStyle::PrimitiveElement element, const QStyleOption* option)
{
    return (element == QStyle::PE_PanelItemViewItem || element == QStyle::PE_PanelItemViewRow)
        && (option->state & QStyle::State_Selected);
}

// The colour a selected row is filled with, as the desktop's style chooses it.
QColor rowFill(const QStyleOption* option)
{
    const QPalette::ColorGroup group = !(option->state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (option->state & QStyle::State_Active)   ? QPalette::Active
                                                                                : QPalette::Inactive;
    return option->palette.color(group, QPalette::Highlight);
}

// A copy of option, of its own type (one of Options), without the keyboard focus.
template <class First, class... Rest>
std::unique_ptr<QStyleOption> copyOf(const QStyleOption& option)
{
    if (const auto* typed = qstyleoption_cast<const First*>(&option))
        return std::make_unique<First>(*typed);
    if constexpr (sizeof...(Rest) > 0)
        return copyOf<Rest...>(option);
    else
        return std::make_unique<QStyleOption>(option);
}

std::unique_ptr<QStyleOption> withoutFocus(const QStyleOption& option)
{
    std::unique_ptr<QStyleOption> copy =
        copyOf<QStyleOptionFrame, QStyleOptionButton, QStyleOptionTabWidgetFrame, QStyleOptionTab, QStyleOptionComboBox,
               QStyleOptionSpinBox, QStyleOptionSlider, QStyleOptionMenuItem>(option);
    copy->state &= ~QStyle::State_HasFocus;
    return copy;
}

// A tab above its page.
bool isTabAbove(QStyle::ControlElement element, const QStyleOption* option)
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    return element == QStyle::CE_TabBarTabShape && tab
        && (tab->shape == QTabBar::RoundedNorth || tab->shape == QTabBar::TriangularNorth);
}

// A menu's highlighted item, and a menu bar's title while its menu is open.
bool isHighlightedItem(QStyle::ControlElement element, const QStyleOption* option)
{
    if (element == QStyle::CE_MenuItem)
        return option->state & QStyle::State_Selected;
    return element == QStyle::CE_MenuBarItem && (option->state & QStyle::State_Selected)
        && (option->state & QStyle::State_Sunken);
}

// The colours of a picture under a ring drawn round rect.
QList<QColor> ringGrounds(const QImage& picture, const QRect& rect)
{
    return ControlEdge::coloursAlong(picture, rect.adjusted(0, 0, -1, -1));
}

// The width of the default button's border.
constexpr int emphasisWidth = 2;

// The default button's emphasis drawn with pen and brush on its rounded rectangle.
void paintEmphasis(QPainter& painter, const QRect& rect, const QPen& pen, const QBrush& brush)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen);
    painter.setBrush(brush);
    painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 3, 3);
    painter.restore();
}

// The default button's own emphasis, far from the focus ring's thin dashes: a tint of
// the highlight colour inside a border two pixels wide. The border is the highlight
// colour made darker or lighter where that would not be seen (GroundColour::seen) on
// either side of it: the ground around the button and its tinted face (face, a picture
// of the bevel) inside. The tint stays the highlight's, so that the caption reads on it
// as on any button's face.
void drawDefaultEmphasis(QPainter* painter, const QRect& rect, const QPalette& palette, QImage face)
{
    const QColor highlight = palette.color(QPalette::Highlight);
    QColor tint = highlight;
    tint.setAlpha(72);
    const QRect area(QPoint(0, 0), rect.size());
    {
        QPainter tinted(&face);
        paintEmphasis(tinted, area, Qt::NoPen, tint);
    }
    QList<QColor> grounds = ringGrounds(face,
                                        area.adjusted(emphasisWidth, emphasisWidth, -emphasisWidth, -emphasisWidth));
    grounds << palette.color(QPalette::Window);
    const QColor border = GroundColour::contrasting(highlight, grounds, GroundColour::seen);
    paintEmphasis(*painter, rect, QPen(border, emphasisWidth), tint);
}

} // namespace

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    // A box shows its focus on its mark's edge and as the ring round its caption, not in
    // the desktop's way.
    const std::unique_ptr<QStyleOption> unfocusedMark = isBoxMark(element) && (option->state & State_HasFocus)
                                                          ? withoutFocus(*option)
                                                          : nullptr;
    const QStyleOption* drawn = unfocusedMark ? unfocusedMark.get() : option;
    if (edgeToBeSeen(*option) && isControlEdge(element, option, widget)) {
        drawEdgeSeen(*painter, *drawn, showsFocus(*option), groundsUnder(*painter, option, widget),
                     ControlEdge::Sides::Around,
                     ControlLook::of(ControlLook::Kind::Primitive, element, *option, widget),
                     [&](QPainter& on, const QStyleOption* as) {
                         QProxyStyle::drawPrimitive(element, as, &on, widget);
                     });
        return;
    }
    if (unfocusedMark) {
        QProxyStyle::drawPrimitive(element, drawn, painter, widget);
        return;
    }
    if (isSelectedRow(element, option)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (option->state & State_Enabled)
            SelectedRow::paintEdge(*painter, option->rect, rowFill(option),
                                   SelectedRow::rowGrounds(qobject_cast<const QAbstractItemView*>(widget),
                                                           option->palette));
        return;
    }
    if (element == PE_PanelLineEdit && !(option->state & State_Enabled)) {
        painter->save();
        painter->setOpacity(painter->opacity() * disabledOpacity);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
        return;
    }
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (option->state & State_KeyboardFocusChange)
        paintFocusRing(*painter, option->rect, option->palette, {groundOf(option, widget)});
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const QChar letter = KeyboardAccess::keyLetter(widget);
    const auto drawn = [&](QPainter& on, const QStyleOption* as) {
        QProxyStyle::drawControl(element, as, &on, widget);
    };
    const auto look = [&] { return ControlLook::of(ControlLook::Kind::Control, element, *option, widget); };
    if (edgeToBeSeen(*option) && isHighlightedItem(element, option)) {
        // A menu bar draws its titles before its ground.
        const QList<QColor> grounds = element == CE_MenuItem ? groundsUnder(*painter, option, widget)
                                                             : QList<QColor>{groundOf(option, widget)};
        drawEdgeSeen(*painter, *option, false, grounds, ControlEdge::Sides::Around, look(), drawn);
    } else if (edgeToBeSeen(*option) && isTabAbove(element, option)) {
        drawEdgeSeen(*painter, *option, showsFocus(*option), groundsUnder(*painter, option, widget),
                     ControlEdge::Sides::OpenBelow, look(), drawn);
    } else if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected)
               && !(option->state & State_Sunken)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        paintFocusRing(*painter, option->rect.adjusted(1, 1, -1, -1), option->palette, {groundOf(option, widget)});
    } else if (button && element == CE_PushButton) {
        drawPushButton(*button, painter, widget);
    } else if (element == CE_ComboBoxLabel) {
        // The desktop's style draws the value into its field through drawItemText.
        const QScopedValueRollback<bool> cut(m_cutsToFit, true);
        QProxyStyle::drawControl(element, option, painter, widget);
    } else if (button && element == CE_PushButtonLabel && !letter.isNull()) {
        QStyleOptionButton marked = *button;
        marked.text = KeyboardAccess::captionWithMnemonic(button->text, letter);
        QProxyStyle::drawControl(element, &marked, painter, widget);
    } else {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

// The frame and the caption as the desktop draws them, but for the focus and the
// default button's emphasis, which are this style's.
void AppStyle::drawPushButton(const QStyleOptionButton& button, QPainter* painter, const QWidget* widget) const
{
    QStyleOptionButton drawn = button;
    drawn.palette = keptPalette(button.palette);
    drawn.state &= ~State_HasFocus;
    const bool enabled = button.state & State_Enabled;
    painter->save();
    if (!enabled)
        painter->setOpacity(disabledOpacity);
    const auto face = [&](QPainter& on, const QStyleOption*) { drawButtonFace(drawn, &on, widget); };
    if (edgeToBeSeen(drawn))
        drawEdgeSeen(*painter, drawn, showsFocus(button), groundsUnder(*painter, &drawn, widget),
                     ControlEdge::Sides::Around,
                     ControlLook::of(ControlLook::Kind::Control, CE_PushButton, drawn, widget), face);
    else
        face(*painter, &drawn);
    proxy()->drawControl(CE_PushButtonLabel, &drawn, painter, widget);
    painter->restore();
    if (showsFocus(button)) {
        const QRect ring = button.rect.adjusted(3, 3, -3, -3);
        paintFocusRing(*painter, ring, drawn.palette, buttonFaceUnder(ring, drawn, widget));
    }
}

// The bevel as the desktop draws it, and the default button's emphasis.
void AppStyle::drawButtonFace(const QStyleOptionButton& button, QPainter* painter, const QWidget* widget) const
{
    proxy()->drawControl(CE_PushButtonBevel, &button, painter, widget);
    if ((button.state & State_Enabled) && (button.features & QStyleOptionButton::DefaultButton))
        drawDefaultEmphasis(painter, button.rect, button.palette, pictureOf(button, widget, false));
}

// A picture of the button's face, on the window's ground: the bevel as the desktop's
// style shades it, with the default button's emphasis or without.
QImage AppStyle::pictureOf(const QStyleOptionButton& button, const QWidget* widget, bool withEmphasis) const
{
    // Only colours inside the edge are read from it.
    const QScopedValueRollback<bool> plain(m_edgeDrawn, true);
    QImage face(button.rect.size(), QImage::Format_ARGB32_Premultiplied);
    face.fill(button.palette.color(QPalette::Window));
    QPainter painter(&face);
    painter.translate(-button.rect.topLeft());
    if (withEmphasis)
        drawButtonFace(button, &painter, widget);
    else
        proxy()->drawControl(CE_PushButtonBevel, &button, &painter, widget);
    return face;
}

// The colours of the button's face under a ring round ring.
QList<QColor> AppStyle::buttonFaceUnder(const QRect& ring, const QStyleOptionButton& button,
                                        const QWidget* widget) const
{
    return ringGrounds(pictureOf(button, widget, true), ring.translated(-button.rect.topLeft()));
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // A slider shows its focus as the ring round it, not in the desktop's way.
    const std::unique_ptr<QStyleOption> unfocusedSlider = slider && (option->state & State_HasFocus)
                                                            ? withoutFocus(*option)
                                                            : nullptr;
    const auto* drawn = unfocusedSlider ? static_cast<const QStyleOptionComplex*>(unfocusedSlider.get()) : option;
    if (edgeToBeSeen(*option) && (control == CC_ComboBox || control == CC_Slider || control == CC_SpinBox)) {
        const QList<QColor> grounds = groundsUnder(*painter, option, widget);
        const auto lifted = [&](const QStyleOptionComplex& part) {
            drawEdgeSeen(*painter, part, showsFocus(*option), grounds, ControlEdge::Sides::Around,
                         ControlLook::of(ControlLook::Kind::Complex, control, part, widget),
                         [&](QPainter& on, const QStyleOption* as) {
                             QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(as), &on,
                                                             widget);
                         });
        };
        if (slider) {
            // The handle stands out all round, where it lies on the groove too.
            QStyleOptionSlider groove = *static_cast<const QStyleOptionSlider*>(drawn);
            groove.subControls &= ~SC_SliderHandle;
            QStyleOptionSlider handle = groove;
            handle.subControls = slider->subControls & SC_SliderHandle;
            lifted(groove);
            if (handle.subControls)
                lifted(handle);
        } else {
            lifted(*drawn);
        }
    } else {
        QProxyStyle::drawComplexControl(control, drawn, painter, widget);
    }
    if (slider && showsFocus(*slider))
        paintFocusRing(*painter, slider->rect, slider->palette, {groundOf(option, widget)});
}

// A control that can be used and is not being drawn for its edge already; one that cannot
// be used is drawn dimmed on purpose.
bool AppStyle::edgeToBeSeen(const QStyleOption& option) const
{
    return !m_edgeDrawn && (option.state & State_Enabled);
}

// What draw paints with option, its edge seen on grounds; the parts it draws through this
// style are drawn as they stand within it. A control that shows the keyboard focus is drawn
// as it is without it, its edge and the line inside it in the focus ring's shade, each
// pixel apart from what it shows without the focus: the focus is seen all round it.
void AppStyle::drawEdgeSeen(QPainter& painter, const QStyleOption& option, bool focused, const QList<QColor>& grounds,
                            ControlEdge::Sides sides, const QByteArray& look, const Draw& draw) const
{
    const QScopedValueRollback<bool> within(m_edgeDrawn, true);
    const std::unique_ptr<QStyleOption> unfocused = focused ? withoutFocus(option) : nullptr;
    const QStyleOption* drawn = focused ? unfocused.get() : &option;
    ControlEdge::drawSeen(
        painter, option.rect, grounds, sides, [&](QPainter& on) { draw(on, drawn); },
        focused ? focusRingShade(option.palette) : QColor(), look);
}

// A caption already drawn dimmed (a disabled button's) is not dimmed twice. A pop-up's
// value too wide for its field ends in an ellipsis where it is cut, in the font it is
// drawn with.
void AppStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                            const QString& text, QPalette::ColorRole textRole) const
{
    const QString shown = m_cutsToFit ? painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width()) : text;
    if (enabled || textRole == QPalette::NoRole || painter->opacity() < 1.0
        || !disabledLooksEnabled(palette, textRole)) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, shown, textRole);
        return;
    }
    painter->save();
    painter->setOpacity(disabledOpacity);
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, shown, textRole);
    painter->restore();
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const
{
    QSize needed = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item && item->text.contains(QLatin1Char('\t')))
        needed.rwidth() += item->fontMetrics.horizontalAdvance(QLatin1Char('M'));
    return needed;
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
