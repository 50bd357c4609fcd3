#include "framework/AppStyle.h"

#include "framework/ControlEdge.h"
#include "framework/ControlShape.h"
#include "framework/DeferredIcon.h"
#include "framework/FocusFrame.h"
#include "framework/GroundColour.h"
#include "framework/KeptPicture.h"
#include "framework/KeyboardAccess.h"
#include "framework/SelectedRow.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHash>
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
#include <QStyleOptionHeader>
#include <QStyleOptionMenuItem>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QStyleOptionTab>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTextEdit>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// How much of a control that cannot be used is drawn, as of a button.
constexpr qreal disabledOpacity = 0.45;

// Draws what draw paints over rect (in the painter's coordinates) dimmed as a control that
// cannot be used, as one picture: the painter draws a shape or text at an opacity of its own
// pixel by pixel, many times slower than it blends a picture.
void drawDimmed(QPainter& painter, const QRect& rect, const KeptPicture::Draw& draw)
{
    KeptPicture::lay(painter, KeptPicture::drawn(painter, rect, draw), disabledOpacity);
}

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

// What a control whose edge lies at shape is drawn on: the colours already painted under
// its edge where they can be read (a window's ground, a picture, a group's frame, a menu's
// panel), else the ground of the widget it lies in, or its own palette's for a window.
QList<QColor> groundsUnder(QPainter& painter, const ControlEdge::Shape& shape, const QStyleOption& option,
                           const QWidget* widget)
{
    const QList<QColor> painted = ControlEdge::groundsUnder(painter, shape);
    if (!painted.isEmpty())
        return painted;
    const QWidget* around = widget ? widget->parentWidget() : nullptr;
    if (!around)
        return {option.palette.color(QPalette::Window)};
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

// The part the desktop's style draws of a control a user acts on whose outermost line is its
// edge, if element is one: a field's frame (a field inside a pop-up or a spin box has none of
// its own), a box, a button's bevel, a list's frame, the frame of a page of tabs.
std::optional<ControlShape::Part> edgePart(QStyle::PrimitiveElement element, const QStyleOption* option,
                                           const QWidget* widget)
{
    using Part = ControlShape::Part;
    switch (element) {
    case QStyle::PE_PanelLineEdit:
    case QStyle::PE_FrameLineEdit: {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        return !frame || frame->lineWidth > 0 ? std::optional(Part::Field) : std::nullopt;
    }
    case QStyle::PE_IndicatorCheckBox: return Part::Box;
    case QStyle::PE_IndicatorRadioButton: return Part::Radio;
    case QStyle::PE_PanelButtonCommand: return Part::Button;
    case QStyle::PE_FrameTabWidget: return Part::Page;
    case QStyle::PE_Frame: return takesInput(widget) ? std::optional(Part::Frame) : std::nullopt;
    default: return std::nullopt;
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

// A copy of option, of its own type (one of Options), without the keyboard focus. Held
// shared: QStyleOption has no virtual destructor, and the shared pointer ends the copy as
// the type it was made as.
template <class First, class... Rest>
std::shared_ptr<QStyleOption> copyOf(const QStyleOption& option)
{
    if (const auto* typed = qstyleoption_cast<const First*>(&option))
        return std::make_shared<First>(*typed);
    if constexpr (sizeof...(Rest) > 0)
        return copyOf<Rest...>(option);
    else
        return std::make_shared<QStyleOption>(option);
}

std::shared_ptr<QStyleOption> withoutFocus(const QStyleOption& option)
{
    std::shared_ptr<QStyleOption> copy =
        copyOf<QStyleOptionFrame, QStyleOptionButton, QStyleOptionTabWidgetFrame, QStyleOptionTab, QStyleOptionComboBox,
               QStyleOptionSpinBox, QStyleOptionSlider, QStyleOptionToolButton, QStyleOptionMenuItem>(option);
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

// A tool button whose panel the desktop's style draws: one that rises only under the pointer (a
// tab bar's arrows) is flat otherwise, and has no edge to lift.
bool panelShown(const QStyleOptionToolButton& button)
{
    return !(button.state & QStyle::State_AutoRaise)
        || (button.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On));
}

// A menu's highlighted item, and a menu bar's title while its menu is open.
bool isHighlightedItem(QStyle::ControlElement element, const QStyleOption* option)
{
    if (element == QStyle::CE_MenuItem)
        return option->state & QStyle::State_Selected;
    return element == QStyle::CE_MenuBarItem && (option->state & QStyle::State_Selected)
        && (option->state & QStyle::State_Sunken);
}

// The width of the default button's border, and the roundness of its corners.
constexpr int emphasisWidth = 2;
constexpr qreal emphasisRadius = 4;

// The default button's emphasis: border all round rect, tint within it.
void paintEmphasis(QPainter& painter, const QRect& rect, const QColor& border, const QColor& tint)
{
    painter.fillRect(rect.adjusted(emphasisWidth, emphasisWidth, -emphasisWidth, -emphasisWidth), tint);
    const int deep = std::max(1, int(std::lround(emphasisWidth * painter.deviceTransform().m11())));
    ControlEdge::drawLine(painter, {QRectF(rect), emphasisRadius}, border, deep);
}

// The colours of picture along the sides of rect.
QList<QColor> coloursAlong(const QImage& picture, const QRect& rect)
{
    QList<QColor> colours;
    const auto add = [&](int x, int y) {
        const QColor colour = picture.pixelColor(x, y);
        if (!colours.contains(colour))
            colours << colour;
    };
    const QRect r = rect & picture.rect();
    for (int x = r.left(); x <= r.right(); ++x) {
        add(x, r.top());
        add(x, r.bottom());
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        add(r.left(), y);
        add(r.right(), y);
    }
    return colours;
}

// How many looks of a button's face are kept before the kept ones are dropped.
constexpr int keptFaces = 256;

// The tint of the highlight colour the default button's face is filled with.
QColor emphasisTint(const QPalette& palette)
{
    QColor tint = palette.color(QPalette::Highlight);
    tint.setAlpha(72);
    return tint;
}

// The colours of a button's face, as the desktop's palette gives it and tinted for the default.
QList<QColor> faceColours(const QStyleOptionButton& button)
{
    const QColor face = button.palette.color(QPalette::Button);
    if (!(button.features & QStyleOptionButton::DefaultButton))
        return {face};
    const QColor tint = emphasisTint(button.palette);
    const qreal share = tint.alphaF();
    const auto mixed = [share](int under, int over) { return int(std::lround(under + share * (over - under))); };
    return {QColor(mixed(face.red(), tint.red()), mixed(face.green(), tint.green()), mixed(face.blue(), tint.blue())),
            face};
}

// The default button's own emphasis, far from the focus ring's thin dashes: a tint of
// the highlight colour inside a border two pixels wide. The border is the highlight
// colour made darker or lighter where that would not be seen (GroundColour::seen) on
// either side of it: the ground around the button and its tinted face inside. The tint
// stays the highlight's, so that the caption reads on it as on any button's face.
void drawDefaultEmphasis(QPainter* painter, const QStyleOptionButton& button)
{
    const QPalette& palette = button.palette;
    const QColor border = GroundColour::contrasting(palette.color(QPalette::Highlight),
                                                    faceColours(button) << palette.color(QPalette::Window),
                                                    GroundColour::seen);
    paintEmphasis(*painter, button.rect, border, emphasisTint(palette));
}

// What the desktop's style draws a pop-up or a spin box from beyond its state, palette and size:
// its value is drawn apart from it, by the pop-up's label or the spin box's field.
std::array<qint64, 6> fieldAlike(const QStyleOptionComplex& option)
{
    const qint64 parts = qint64(option.subControls) << 32 | quint32(option.activeSubControls);
    if (const auto* popUp = qstyleoption_cast<const QStyleOptionComboBox*>(&option))
        return {parts, popUp->editable | popUp->frame << 1};
    const auto* spinBox = qstyleoption_cast<const QStyleOptionSpinBox*>(&option);
    return {parts, spinBox ? spinBox->buttonSymbols | spinBox->frame << 4 | qint64(spinBox->stepEnabled) << 8 : 0};
}

// The words of a button's caption: its text, and last the letter its key underlines, or none.
QString wordsOf(const QStyleOptionButton& button, const QWidget* widget)
{
    return button.text + QLatin1Char('\n') + KeyboardAccess::keyLetter(widget);
}

// How many values cut to fit their pop-up are kept before the kept ones are dropped.
constexpr int keptCuts = 256;

// A value cut to fit its pop-up: what it is cut from.
struct Cut {
    QFont font;
    int dpi; // the font's size in pixels follows the device's
    QString text;
    int width;
    bool operator==(const Cut&) const = default;
};

size_t qHash(const Cut& cut, size_t seed = 0)
{
    return qHashMulti(seed, cut.font, cut.dpi, cut.text, cut.width);
}

// text ending in an ellipsis where it is cut to width in the painter's font, as its metrics
// cut it: kept, as finding the cut lays the text out, which costs as much as drawing it.
QString cutToFit(QPainter& painter, const QString& text, int width)
{
    static QHash<Cut, QString> kept;
    const Cut cut{painter.font(), painter.device()->logicalDpiY(), text, width};
    if (const auto found = kept.constFind(cut); found != kept.constEnd())
        return found.value();
    if (kept.size() >= keptCuts)
        kept.clear();
    return kept.insert(cut, painter.fontMetrics().elidedText(text, Qt::ElideRight, width)).value();
}

// How many palettes are kept to draw under, one for each set of colours.
constexpr int keptPalettes = 64;

// The desktop's style keeps pictures of what it draws under the identity of the option's
// palette, and every widget that inherits a palette holds a copy of its own identity: each
// window made anew (a sheet opened again) would add a set of pictures that no later window
// finds. While the style draws, the option carries the palette kept for its colours, the
// same for every widget of those colours; the caller's option is given its own back after.
class UnderKeptPalette {
public:
    explicit UnderKeptPalette(const QStyleOption* option) : m_option(const_cast<QStyleOption*>(option))
    {
        if (!m_option)
            return;
        m_own = m_option->palette;
        m_option->palette = kept(m_own);
    }
    ~UnderKeptPalette()
    {
        if (m_option)
            m_option->palette = m_own;
    }
    UnderKeptPalette(const UnderKeptPalette&) = delete;
    UnderKeptPalette& operator=(const UnderKeptPalette&) = delete;

private:
    static QPalette kept(const QPalette& palette)
    {
        static QHash<qint64, QPalette> all;
        const qint64 colours = KeptPicture::coloursOf(palette);
        if (const auto found = all.constFind(colours); found != all.constEnd())
            return found.value();
        if (all.size() >= keptPalettes)
            all.clear();
        return all.insert(colours, palette).value();
    }

    QStyleOption* m_option;
    QPalette m_own;
};

} // namespace

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    const UnderKeptPalette kept(option);
    // A box shows its focus on its mark's edge and as the ring round its caption, not in
    // the desktop's way.
    const std::shared_ptr<QStyleOption> unfocusedMark = isBoxMark(element) && (option->state & State_HasFocus)
                                                          ? withoutFocus(*option)
                                                          : nullptr;
    const QStyleOption* drawn = unfocusedMark ? unfocusedMark.get() : option;
    if (const std::optional<ControlShape::Part> part = edgePart(element, option, widget);
        part && edgeToBeSeen(*option)) {
        drawLifted(*painter, {*part, option->rect, *option, widget}, {},
                   [&](const QStyleOption* as, QPainter* on) { QProxyStyle::drawPrimitive(element, as, on, widget); });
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
        drawDimmed(*painter, option->rect,
                   [&](QPainter* on) { QProxyStyle::drawPrimitive(element, option, on, widget); });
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
    const UnderKeptPalette kept(option);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const auto drawn = [&](const QStyleOption* as, QPainter* on) { QProxyStyle::drawControl(element, as, on, widget); };
    if (edgeToBeSeen(*option) && isHighlightedItem(element, option)) {
        // A menu bar draws its titles before its ground.
        const QList<QColor> grounds = element == CE_MenuItem ? QList<QColor>()
                                                             : QList<QColor>{groundOf(option, widget)};
        QStyleOption unfocused = *option;
        unfocused.state &= ~State_HasFocus;
        drawLifted(*painter, {ControlShape::Part::Highlighted, option->rect, unfocused, widget}, grounds,
                   [&](const QStyleOption*, QPainter* on) { drawn(option, on); });
    } else if (edgeToBeSeen(*option) && isTabAbove(element, option)) {
        const auto part = option->state & State_Selected ? ControlShape::Part::CurrentTab : ControlShape::Part::Tab;
        drawLifted(*painter, {part, option->rect, *option, widget}, {}, drawn);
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
    } else if (const QChar letter = button && element == CE_PushButtonLabel ? KeyboardAccess::keyLetter(widget)
                                                                            : QChar();
               !letter.isNull()) {
        QStyleOptionButton marked = *button;
        marked.text = KeyboardAccess::captionWithMnemonic(button->text, letter);
        QProxyStyle::drawControl(element, &marked, painter, widget);
    } else if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
               header && element == CE_HeaderLabel && widget) {
        drawHeaderLabel(*header, painter, widget);
    } else {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

// A heading lower than its text's line (a list's heading of fixed height in a large font):
// the desktop's style centres the line in the section less its margins, and cuts what
// hangs below the base line; the text stands on the section's foot instead, above its
// frame line.
void AppStyle::drawHeaderLabel(const QStyleOptionHeader& header, QPainter* painter, const QWidget* widget) const
{
    QStyleOptionHeader label = header;
    if (QFontMetrics(widget->font()).height() > label.rect.height() && (label.textAlignment & Qt::AlignVCenter)) {
        label.rect.setTop(0);
        label.rect.setBottom(widget->height() - 2);
        label.textAlignment = (label.textAlignment & ~Qt::AlignVertical_Mask) | Qt::AlignBottom;
    }
    QProxyStyle::drawControl(CE_HeaderLabel, &label, painter, widget);
}

// The frame and the caption as the desktop draws them, but for the focus and the
// default button's emphasis, which are this style's.
void AppStyle::drawPushButton(const QStyleOptionButton& button, QPainter* painter, const QWidget* widget) const
{
    QStyleOptionButton unfocused = button;
    unfocused.state &= ~State_HasFocus;
    // Looked up once: a look's key is long.
    const Face face = edgeToBeSeen(button) || showsFocus(button) ? faceOf(button, widget) : Face();
    const auto caption = [&](QPainter* on) { proxy()->drawControl(CE_PushButtonLabel, &unfocused, on, widget); };
    const auto faceAndCaption = [&](QPainter* on) {
        if (!edgeToBeSeen(button)) {
            drawButtonFace(unfocused, on, widget);
            caption(on);
            return;
        }
        // The caption is kept with the face where the face lies whole under it; laid over a flat
        // button's ground from a picture, its letters' soft edges would be blended twice.
        const bool captionKept = !(button.features & QStyleOptionButton::Flat);
        const auto size = button.iconSize;
        drawLifted(*on,
                   {ControlShape::Part::Button, button.rect, button, widget, face.withinEdge,
                    Alike{button.features, button.icon.cacheKey(), qint64(size.width()) << 32 | size.height()}, false,
                    captionKept ? caption : std::function<void(QPainter*)>(),
                    captionKept ? wordsOf(button, widget) : QString()},
                   {}, [&](const QStyleOption* as, QPainter* within) {
                       drawButtonFace(*static_cast<const QStyleOptionButton*>(as), within, widget);
                   });
        if (!captionKept)
            caption(on);
    };
    if (button.state & State_Enabled) {
        faceAndCaption(painter);
    } else {
        const QScopedValueRollback<bool> dimmed(m_dimmed, true);
        drawDimmed(*painter, button.rect, faceAndCaption);
    }
    if (showsFocus(button))
        paintFocusRing(*painter, button.rect.adjusted(3, 3, -3, -3), button.palette, face.underRing);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const UnderKeptPalette kept(option);
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const auto drawn = [&](const QStyleOption* as, QPainter* on) {
        QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(as), on, widget);
    };
    const bool lifted = edgeToBeSeen(*option)
                     && (control == CC_ComboBox || control == CC_Slider || control == CC_SpinBox
                         || (control == CC_ToolButton && tool && panelShown(*tool)));
    if (lifted && slider) {
        drawSlider(*slider, *painter, widget, drawn);
    } else if (lifted && tool) {
        drawToolButton(*tool, *painter, widget, drawn);
    } else if (lifted) {
        const auto part = control == CC_SpinBox ? ControlShape::Part::SpinBox : ControlShape::Part::PopUp;
        drawLifted(*painter, {part, option->rect, *option, widget, {}, fieldAlike(*option)}, {}, drawn);
    } else {
        // A slider shows its focus as the ring round it, not in the desktop's way.
        const std::shared_ptr<QStyleOption> unfocused = slider ? withoutFocus(*option) : nullptr;
        drawn(unfocused ? unfocused.get() : option, painter);
        if (slider && showsFocus(*slider))
            paintFocusRing(*painter, slider->rect, slider->palette, {groundOf(option, widget)});
    }
}

// The whole button as the desktop's style draws it, with whatever part it draws the panel
// (a push button's bevel, or a tool button's own), lifted and banded round its edge as a push
// button is, and showing the focus as a push button's ring too.
void AppStyle::drawToolButton(const QStyleOptionToolButton& button, QPainter& painter, const QWidget* widget,
                              const Draw& drawn) const
{
    drawLifted(painter, {ControlShape::Part::Button, button.rect, button, widget}, {}, drawn);
    if (showsFocus(button))
        paintFocusRing(painter, button.rect.adjusted(3, 3, -3, -3), button.palette,
                       {button.palette.color(QPalette::Button)});
}

// The groove and the handle with their edges, both standing out from the ground around the
// slider, read once before either is drawn (the handle's where it lies on the groove too); the
// focus as the ring round the slider and the band round its parts, the handle's over the ring.
// The groove is drawn anew at each paint: it is filled up to the handle, so that a dragged
// slider's groove looks new at each step, and the desktop's style draws it from pictures it
// keeps itself. The handle looks the same wherever it stands: dragged, it is laid from one
// kept picture.
void AppStyle::drawSlider(const QStyleOptionSlider& slider, QPainter& painter, const QWidget* widget,
                          const Draw& drawn) const
{
    const QRect handleRect = subControlRect(CC_Slider, &slider, SC_SliderHandle, widget);
    const QList<QColor> around =
        groundsUnder(painter, ControlShape::of(baseStyle(), ControlShape::Part::Handle, handleRect), slider, widget);
    QStyleOptionSlider groove = slider;
    groove.subControls &= ~SC_SliderHandle;
    const QRect grooveRect = subControlRect(CC_Slider, &slider, SC_SliderGroove, widget);
    drawLifted(painter, {ControlShape::Part::Groove, grooveRect, groove, widget}, around, drawn);
    if (showsFocus(slider))
        paintFocusRing(painter, slider.rect, slider.palette, {groundOf(&slider, widget)});
    if (slider.subControls & SC_SliderHandle) {
        QStyleOptionSlider handle = slider;
        handle.subControls = SC_SliderHandle;
        // What the desktop's style may shape the handle by beyond its state, but where it stands.
        const auto pair = [](qint64 high, qint64 low) { return high << 32 | quint32(low); };
        const Alike anywhere{pair(handle.subControls, slider.activeSubControls),
                             0,
                             slider.orientation | slider.upsideDown << 4 | slider.tickPosition << 8,
                             pair(slider.tickInterval, slider.singleStep),
                             slider.pageStep,
                             pair(slider.minimum, slider.maximum)};
        drawLifted(painter, {ControlShape::Part::Handle, handleRect, handle, widget, {}, anywhere, true}, around,
                   drawn);
    }
}

// The button's bevel as the desktop's style draws it, and the default button's emphasis
// over it, as it stands within its edge.
void AppStyle::drawButtonFace(const QStyleOptionButton& button, QPainter* painter, const QWidget* widget) const
{
    const QScopedValueRollback<bool> within(m_edgeDrawn, true);
    proxy()->drawControl(CE_PushButtonBevel, &button, painter, widget);
    if ((button.state & State_Enabled) && (button.features & QStyleOptionButton::DefaultButton))
        drawDefaultEmphasis(painter, button);
}

// The colours of the button's face just inside its edge and under its focus ring, as the
// desktop's style shades it with this style's emphasis: drawn off screen once for each look
// of the button, and kept.
const AppStyle::Face& AppStyle::faceOf(const QStyleOptionButton& button, const QWidget* widget) const
{
    static QHash<QList<qint64>, Face> kept;
    // Under the colours it is drawn in, not the palette's identity: a window made for each use
    // (a question, a password sheet) sets its own palette of the same colours.
    QList<qint64> key{button.rect.width(), button.rect.height(), qint64(button.features),
                      qint64(button.state & (State_Enabled | State_Sunken | State_MouseOver | State_On))};
    key.reserve(key.size() + QPalette::NColorRoles);
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        key << button.palette.color(QPalette::ColorRole(role)).rgba();
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return found.value();
    if (kept.size() >= keptFaces)
        kept.clear();
    QImage face(button.rect.size(), QImage::Format_ARGB32_Premultiplied);
    face.fill(button.palette.color(QPalette::Window));
    {
        QPainter painter(&face);
        painter.translate(-button.rect.topLeft());
        QStyleOptionButton unfocused = button;
        unfocused.state &= ~State_HasFocus;
        drawButtonFace(unfocused, &painter, widget);
    }
    const QRect all(QPoint(0, 0), button.rect.size());
    return kept
        .insert(key, {coloursAlong(face, all.adjusted(1, 1, -2, -2)), coloursAlong(face, all.adjusted(3, 3, -4, -4))})
        .value();
}

// A control that can be used and is not being drawn for its edge already; one that cannot
// be used is drawn dimmed on purpose.
bool AppStyle::edgeToBeSeen(const QStyleOption& option) const
{
    return !m_edgeDrawn && (option.state & State_Enabled);
}

// What draw paints with the control's option as without the keyboard focus, then the edge
// of its part over it, seen on grounds (read under the edge where none are given): the
// focus band where the control shows the keyboard focus. The parts it draws through this
// style are drawn as they stand within it. A part the desktop's style draws alike for alike
// options is drawn from a picture kept for its look, edge and band included.
void AppStyle::drawLifted(QPainter& painter, const Lifted& lifted, const QList<QColor>& grounds, const Draw& draw) const
{
    const QStyleOption& option = lifted.option;
    ControlEdge::Shape shape = ControlShape::of(baseStyle(), lifted.part, lifted.rect);
    // A frame on the side of its widget is seen within it.
    if (lifted.widget && (lifted.part == ControlShape::Part::Frame || lifted.part == ControlShape::Part::Page))
        shape.rect &= QRectF(lifted.widget->rect());
    const QList<QColor> under = grounds.isEmpty() ? groundsUnder(painter, shape, option, lifted.widget) : grounds;
    const ControlEdge::Colours colours =
        ControlEdge::colours(ControlShape::edgeColour(lifted.part, option.palette),
                             lifted.within.isEmpty() ? ControlShape::insideColours(lifted.part, option.palette)
                                                     : lifted.within,
                             under, focusRingShade(option.palette));
    // A page of tabs shows no focus: its current tab does.
    const bool banded = showsFocus(option) && lifted.part != ControlShape::Part::Page;
    const auto paint = [&](QPainter* on) {
        {
            const QScopedValueRollback<bool> within(m_edgeDrawn, true);
            const bool focused = option.state & State_HasFocus;
            const std::shared_ptr<QStyleOption> unfocused = focused ? withoutFocus(option) : nullptr;
            draw(focused ? unfocused.get() : &option, on);
        }
        ControlEdge::draw(*on, shape, colours, banded);
        if (lifted.over)
            lifted.over(on);
    };
    if (!lifted.alike || !ControlShape::drawsAlike(baseStyle())) {
        paint(&painter);
        return;
    }
    const Alike& alike = *lifted.alike;
    const KeptPicture::Look look{{qint64(lifted.part), KeptPicture::coloursOf(option.palette),
                                  qint64(option.palette.currentColorGroup()) << 8 | option.direction,
                                  qint64(option.state), qint64(colours.edge.rgba()) << 32 | colours.focus.rgba(),
                                  qint64(colours.focusWithin.rgba()) << 1 | banded, alike[0], alike[1], alike[2],
                                  alike[3], alike[4], alike[5]},
                                 lifted.words};
    KeptPicture::drawKept(painter, lifted.drawnWithinRect ? lifted.rect : option.rect, look, paint);
}

// A caption already drawn dimmed (a disabled button's) is not dimmed twice. A pop-up's
// value too wide for its field ends in an ellipsis where it is cut, in the font it is
// drawn with.
void AppStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                            const QString& text, QPalette::ColorRole textRole) const
{
    const QString shown = m_cutsToFit ? cutToFit(*painter, text, rect.width()) : text;
    if (enabled || textRole == QPalette::NoRole || m_dimmed || painter->opacity() < 1.0
        || !disabledLooksEnabled(palette, textRole)) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, shown, textRole);
        return;
    }
    // In a translucent colour rather than at an opacity, which the painter draws many times slower.
    QPalette dimmed = palette;
    QColor colour = palette.color(textRole);
    colour.setAlphaF(colour.alphaF() * disabledOpacity);
    dimmed.setColor(palette.currentColorGroup(), textRole, colour);
    QProxyStyle::drawItemText(painter, rect, flags, dimmed, enabled, shown, textRole);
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

// A list's rows and heading, and a text area's text, lie inside its frame, over what the frame
// leaves inside its edge: the frame is as many pixels deep as the focus band has device pixels,
// so that at any scale from 1 up neither covers the band's inner pixel.
int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int metricOfDesktop = QProxyStyle::pixelMetric(metric, option, widget);
    if (metric == PM_DefaultFrameWidth && takesInput(widget))
        return std::max(metricOfDesktop, ControlEdge::bandDepth);
    return metricOfDesktop;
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
