#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>

// The controls of window whose caption is cut in the font each is drawn with: a check
// box or radio button smaller than its size hint, a button, a single-line label or a
// popup narrower than its text, any of them lower than a line of its font.
inline QStringList cutCaptions(QWidget* window)
{
    QStringList cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QFontMetrics metrics(w->font());
        QString text;
        QSize needed;
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            text = static_cast<QAbstractButton*>(w)->text();
            needed = w->sizeHint();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text();
            needed = {metrics.horizontalAdvance(text), metrics.height()};
        } else if (auto* label = qobject_cast<QLabel*>(w);
                   label && !label->wordWrap() && !label->text().contains('\n')) {
            text = label->text();
            needed = {metrics.horizontalAdvance(text), metrics.height()};
        } else if (auto* popup = qobject_cast<QComboBox*>(w)) {
            text = popup->currentText();
            needed = {0, metrics.height()};
        }
        if (text.isEmpty() || (w->width() >= needed.width() && w->height() >= needed.height()))
            continue;
        cut << QString("%1 \"%2\" (%3): %4x%5, needs %6x%7")
                   .arg(w->metaObject()->className(), w->objectName(), text)
                   .arg(w->width())
                   .arg(w->height())
                   .arg(needed.width())
                   .arg(needed.height());
    }
    return cut;
}
