#pragma once

#include <QList>

class QAbstractItemView;
class QColor;
class QPainter;
class QPalette;
class QRect;

// A list's selected row is its fill and, where that fill would not be seen on the rows
// around it (GroundColour::seen), a line above it and one below in the fill's colour made
// darker or lighter as far as it takes. One rule for every list, whoever draws its rows,
// and for the focus ring drawn over them (FocusFrame).
namespace SelectedRow {

// The grounds of a list's rows: its Base, and its AlternateBase where the rows alternate.
QList<QColor> rowGrounds(const QAbstractItemView* list, const QPalette& palette);

// The colour of the lines of a row filled with fill among rows; none where the fill is seen.
QColor edgeColour(const QColor& fill, const QList<QColor>& rows);

// The lines above and below the row at rect, one device pixel deep, where they are needed.
void paintEdge(QPainter& painter, const QRect& rect, const QColor& fill, const QList<QColor>& rows);

} // namespace SelectedRow
