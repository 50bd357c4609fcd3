/*
 * Turns the part a style draws and its option into a byte key. Key writes each field as decimal
 * text or as length-prefixed text, ControlLook::of writes the fields every option has, and
 * addTyped adds those of the option's own type. Only the rect's size goes in, and rects inside the
 * control are made relative to option.rect, so the same control drawn elsewhere gets the same key.
 * Two options share a key only when every field written matches in the same order, so adding,
 * removing or reordering a field changes every key.
 */
#include "framework/ControlLook.h"

#include <QFont>
#include <QIcon>
#include <QStyleOption>
#include <QWidget>

namespace {

// Builds the key as text. Each number ends in a comma, so neighbouring numbers cannot run
// together: 1 then 23 gives "1,23," while 12 then 3 gives "12,3,".
class Key {
public:
    Key& operator<<(qint64 number)
    {
        m_text += QByteArray::number(number);
        m_text += ',';
        return *this;
    }
    Key& operator<<(const QString& text)
    {
        // The text's length goes first, so text holding digits or commas is not mistaken for the
        // fields written after it.
        m_text += QByteArray::number(text.size());
        m_text += ':';
        m_text += text.toUtf8();
        return *this;
    }
    Key& operator<<(const QRect& rect) { return *this << rect.x() << rect.y() << rect.width() << rect.height(); }
    Key& operator<<(const QSize& size) { return *this << size.width() << size.height(); }
    // An icon counts only by its cacheKey: copies of one icon key alike, and the pictures it holds
    // are not read.
    Key& operator<<(const QIcon& icon) { return *this << icon.cacheKey(); }
    QByteArray text() const { return m_text; }

private:
    QByteArray m_text;
};

// Rects within the control are kept relative to its own.
QRect within(const QRect& part, const QStyleOption& option)
{
    return part.translated(-option.rect.topLeft());
}

void addButton(Key& key, const QStyleOptionButton& button)
{
    key << int(button.features) << button.text << button.icon << button.iconSize;
}

void addFrame(Key& key, const QStyleOptionFrame& frame)
{
    key << frame.lineWidth << frame.midLineWidth << int(frame.features) << int(frame.frameShape);
}

void addTab(Key& key, const QStyleOptionTab& tab)
{
    key << int(tab.shape) << tab.text << tab.icon << tab.row << int(tab.position) << int(tab.selectedPosition)
        << int(tab.cornerWidgets) << tab.iconSize << tab.documentMode << tab.leftButtonSize << tab.rightButtonSize
        << int(tab.features) << tab.tabIndex;
}

void addTabWidgetFrame(Key& key, const QStyleOptionTabWidgetFrame& frame, const QStyleOption& option)
{
    key << frame.lineWidth << frame.midLineWidth << int(frame.shape) << frame.tabBarSize << frame.rightCornerWidgetSize
        << frame.leftCornerWidgetSize << within(frame.tabBarRect, option) << within(frame.selectedTabRect, option);
}

void addMenuItem(Key& key, const QStyleOptionMenuItem& item, const QStyleOption& option)
{
    key << int(item.menuItemType) << int(item.checkType) << item.checked << item.menuHasCheckableItems
        << within(item.menuRect, option) << item.text << item.icon << item.maxIconWidth << item.reservedShortcutWidth
        << item.font.key();
}

void addComplex(Key& key, const QStyleOptionComplex& complex)
{
    key << int(complex.subControls) << int(complex.activeSubControls);
}

void addSlider(Key& key, const QStyleOptionSlider& slider)
{
    key << int(slider.orientation) << slider.minimum << slider.maximum << int(slider.tickPosition)
        << slider.tickInterval << slider.upsideDown << slider.sliderPosition << slider.sliderValue << slider.singleStep
        << slider.pageStep << slider.notchTarget << slider.dialWrapping;
}

void addSpinBox(Key& key, const QStyleOptionSpinBox& spin)
{
    key << int(spin.buttonSymbols) << int(spin.stepEnabled) << spin.frame;
}

void addComboBox(Key& key, const QStyleOptionComboBox& combo, const QStyleOption& option)
{
    key << combo.editable << within(combo.popupRect, option) << combo.frame << combo.currentText << combo.currentIcon
        << combo.iconSize;
}

// What the option's own type adds.
void addTyped(Key& key, const QStyleOption& option)
{
    // Only the first of these types that matches adds its fields.
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option))
        addButton(key, *button);
    else if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option))
        addFrame(key, *frame);
    else if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(&option))
        addTab(key, *tab);
    else if (const auto* page = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(&option))
        addTabWidgetFrame(key, *page, option);
    else if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option))
        addMenuItem(key, *item, option);
    // Complex options are tested apart from the chain above. A slider, spin box or combo box
    // therefore adds its sub-controls here and its own fields below.
    if (const auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(&option))
        addComplex(key, *complex);
    if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(&option))
        addSlider(key, *slider);
    else if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(&option))
        addSpinBox(key, *spin);
    else if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(&option))
        addComboBox(key, *combo, option);
}

} // namespace

QByteArray ControlLook::of(Kind kind, int element, const QStyleOption& option, const QWidget* widget)
{
    Key key;
    // kind goes through the number overload, so 'P' is written as 80. The palette counts by its
    // cacheKey and the font only by its line height. With no widget, the class name is empty and
    // writes "0:".
    key << char(kind) << element << option.type << option.version << int(option.state) << int(option.direction)
        << option.rect.size() << option.palette.cacheKey() << option.fontMetrics.height()
        << (widget ? QString::fromLatin1(widget->metaObject()->className()) : QString());
    addTyped(key, option);
    return key.text();
}
