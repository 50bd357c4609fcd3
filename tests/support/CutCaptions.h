#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace CutCaptionsDetail {

struct Caption {
    QString text; // empty for a control without a caption
    QSize needed;
};

// The height a label's text takes at the label's width; line ends after its last line
// show nothing and take nothing.
inline int textHeight(const QLabel* label)
{
    QString text = label->text();
    while (text.endsWith('\n'))
        text.chop(1);
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    // Centred, the text would be measured at a fraction of a pixel, rounded outwards.
    const int flags = int(label->alignment() & ~(Qt::AlignHCenter | Qt::AlignVCenter))
                    | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect drawn = QFontMetrics(label->font()).boundingRect(QRect(0, 0, room.width(), 2000), flags, text);
    return drawn.height() + label->height() - room.height();
}

// What a control's caption needs in the font it is drawn with: a check box or radio
// button its size hint's width and its mark or a line of its font, whichever is higher;
// a button, a single-line label or a popup its text's width and a line of its font; a
// label of several lines (wrapped, or broken by line ends) its text's height at its width.
inline Caption captionOf(const QWidget* w)
{
    const QFontMetrics metrics(w->font());
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const auto mark = qobject_cast<const QCheckBox*>(w) ? QStyle::PM_IndicatorHeight
                                                            : QStyle::PM_ExclusiveIndicatorHeight;
        return {static_cast<const QAbstractButton*>(w)->text(),
                {w->sizeHint().width(), std::max(metrics.height(), w->style()->pixelMetric(mark, nullptr, w))}};
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return {button->text(), {metrics.horizontalAdvance(button->text()), metrics.height()}};
    if (auto* popup = qobject_cast<const QComboBox*>(w))
        return {popup->currentText(), {0, metrics.height()}};
    auto* label = qobject_cast<const QLabel*>(w);
    if (!label)
        return {};
    if (label->wordWrap() || label->text().contains('\n'))
        return {label->text(), {label->wordWrap() ? 0 : label->sizeHint().width(), textHeight(label)}};
    return {label->text(), {metrics.horizontalAdvance(label->text()), metrics.height()}};
}

inline QRect inWindow(const QWidget* w, const QWidget* window)
{
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

// The part of the window that the widgets holding w leave it to be seen in.
inline QRect roomFor(const QWidget* w, const QWidget* window)
{
    QRect room = window->rect();
    for (const QWidget* holder = w->parentWidget(); holder && holder != window; holder = holder->parentWidget())
        room &= inWindow(holder, window);
    return room;
}

} // namespace CutCaptionsDetail

// The controls the window shows whose caption is cut in the font each is drawn with:
// smaller than the caption needs, or reaching past a widget that holds it or past
// the window. Hidden controls do not count: a layout gives them no place until they
// show, and a page not on show is hidden. Nor do the controls named in cutByDesign,
// whose designed place shows only a part of their text.
inline QStringList cutCaptions(QWidget* window, const QStringList& cutByDesign = {})
{
    using namespace CutCaptionsDetail;
    QStringList cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const Caption caption = captionOf(w);
        if (caption.text.isEmpty() || !w->isVisibleTo(window) || cutByDesign.contains(w->objectName()))
            continue;
        const QRect placed = inWindow(w, window);
        const QRect room = roomFor(w, window);
        if (w->width() >= caption.needed.width() && w->height() >= caption.needed.height() && room.contains(placed))
            continue;
        cut << QString("%1 \"%2\" (%3): %4x%5 at %6,%7, needs %8x%9 within %10,%11 %12x%13")
                   .arg(w->metaObject()->className(), w->objectName(), caption.text.left(40))
                   .arg(w->width())
                   .arg(w->height())
                   .arg(placed.x())
                   .arg(placed.y())
                   .arg(caption.needed.width())
                   .arg(caption.needed.height())
                   .arg(room.x())
                   .arg(room.y())
                   .arg(room.width())
                   .arg(room.height());
    }
    return cut;
}
