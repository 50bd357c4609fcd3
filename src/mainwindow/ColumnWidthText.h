#pragma once

#include <QString>
#include <QVector>

// The text that gives a list's column widths, one item a column, separated by commas.
// Each item is pixels ("120"), a share of the list's width ("25%") or a part of what
// is left after those ("3*"; empty or missing counts as "1*"). Zero hides a column.
namespace ColumnWidthText {

// The pixel width of each of `columns` columns in a list `available` pixels wide.
QVector<int> resolve(const QString& text, int columns, double available);

// The text for columns now `widths` pixels wide (0: hidden): each shown column as
// its part of the list relative to the narrowest shown one.
QString describe(const QVector<int>& widths);

}
