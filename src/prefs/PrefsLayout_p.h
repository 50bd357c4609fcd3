#pragma once

// Building the Preferences sheet's controls at the places its layout gives in sheet
// coordinates; the page controls are children of their page, which sits at
// pageOrigin. Shared by the files that build the sheet.
#include "framework/CaptionFit.h"
#include "framework/Fonts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QString>

namespace PrefsLayout {

inline const QPoint pageOrigin(118, 12); // the page panel's place in the sheet

// Every position is given in sheet coordinates, as the layout is designed.
template <class W>
W* placed(W* widget, const QRect& sheetRect, const QPoint& origin = {})
{
    widget->setGeometry(sheetRect.translated(-origin));
    return widget;
}

template <class W>
W* named(W* widget, const QString& name, int points = 12)
{
    widget->setObjectName(name);
    widget->setFont(systemFont(points));
    return widget;
}

inline QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

inline QLabel* label(QWidget* page, const char* name, const QString& text, const QRect& rect, int points = 12)
{
    auto* st = named(new QLabel(text, page), QString::fromLatin1(name), points);
    st->setTextFormat(Qt::PlainText);
    st->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return placed(st, rect, pageOrigin);
}

inline QLabel* multiLine(QWidget* page, const char* name, const QString& text, const QRect& rect)
{
    QLabel* st = label(page, name, text, rect);
    st->setWordWrap(true);
    return st;
}

inline QLabel* title(QWidget* page, const char* name, const QString& text, const QRect& rect)
{
    QLabel* st = label(page, name, text, rect);
    QFont bold = st->font();
    bold.setBold(true);
    st->setFont(bold);
    st->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return st;
}

// A control at its place, grown to what its caption needs where the desktop's font is
// larger or wider than the layout's.
template <class W>
W* captioned(W* control, const QRect& sheetRect, const QPoint& origin = {})
{
    placed(control, sheetRect, origin);
    CaptionFit::keepWhole(control);
    return control;
}

inline QCheckBox* checkBox(QWidget* page, const QString& name, const QString& caption, const QRect& rect)
{
    return captioned(named(new QCheckBox(caption, page), name), rect, pageOrigin);
}

inline QGroupBox* groupBox(QWidget* page, const char* name, const QRect& rect)
{
    return placed(named(new QGroupBox(page), QString::fromLatin1(name)), rect, pageOrigin);
}

} // namespace PrefsLayout
