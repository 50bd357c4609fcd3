#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QMenuBar>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QToolButton>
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

// The window's controls that show a caption, on show and not left to be cut by design.
inline QList<QWidget*> captioned(QWidget* window, const QStringList& cutByDesign)
{
    QList<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!captionOf(w).text.isEmpty() && w->isVisibleTo(window) && !cutByDesign.contains(w->objectName()))
            shown << w;
    }
    return shown;
}

inline QString described(const QWidget* w)
{
    return QString("%1 \"%2\" (%3)").arg(w->metaObject()->className(), w->objectName(), captionOf(w).text.left(40));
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

// Where in the window a control's caption draws its lines: as high as its text, at the
// top, middle or bottom of the control as it aligns its text (a label as it says, any
// other control in the middle); across the control, but for a push or tool button's,
// which is as wide as its text in the middle.
inline QRect linesOf(const QWidget* w, const QWidget* window)
{
    const QRect placed = inWindow(w, window);
    const QFontMetrics metrics(w->font());
    auto* label = qobject_cast<const QLabel*>(w);
    if (!label) {
        const bool boxed = qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)
                        || !qobject_cast<const QAbstractButton*>(w);
        const int width = boxed ? placed.width() : metrics.horizontalAdvance(captionOf(w).text);
        return {placed.x() + (placed.width() - width) / 2, placed.y() + (placed.height() - metrics.height()) / 2, width,
                metrics.height()};
    }
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
    const int height = textHeight(label) - (label->height() - room.height());
    const Qt::Alignment alignment = label->alignment();
    const int offset = alignment & Qt::AlignTop    ? 0
                     : alignment & Qt::AlignBottom ? room.height() - height
                                                   : (room.height() - height) / 2;
    return {placed.x(), placed.y() + room.top() + offset, placed.width(), height};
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
    for (QWidget* w : captioned(window, cutByDesign)) {
        const Caption caption = captionOf(w);
        const QRect placed = inWindow(w, window);
        const QRect room = roomFor(w, window);
        if (w->width() >= caption.needed.width() && w->height() >= caption.needed.height() && room.contains(placed))
            continue;
        cut << QString("%1: %2x%3 at %4,%5, needs %6x%7 within %8,%9 %10x%11")
                   .arg(described(w))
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

// The pairs of captioned controls the window shows whose lines run into each other, but
// for those cut by design.
inline QStringList touchingCaptions(QWidget* window, const QStringList& cutByDesign = {})
{
    using namespace CutCaptionsDetail;
    const QList<QWidget*> shown = captioned(window, cutByDesign);
    QStringList touching;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const QRect a = linesOf(shown[i], window), b = linesOf(shown[j], window);
            if (a.intersects(b))
                touching << QString("%1 at %2,%3 %4x%5 and %6 at %7,%8 %9x%10")
                                .arg(described(shown[i]))
                                .arg(a.x())
                                .arg(a.y())
                                .arg(a.width())
                                .arg(a.height())
                                .arg(described(shown[j]))
                                .arg(b.x())
                                .arg(b.y())
                                .arg(b.width())
                                .arg(b.height());
        }
    }
    return touching;
}

// The titles of the window's menu bars that hide behind a bar's overflow button.
inline QStringList hiddenMenuTitles(QWidget* window)
{
    QStringList hidden;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        const auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        if (!bar->isVisibleTo(window) || !overflow || !overflow->isVisibleTo(window))
            continue;
        for (QAction* title : bar->actions()) {
            if (bar->actionGeometry(title).right() >= overflow->x())
                hidden << title->text();
        }
    }
    return hidden;
}
