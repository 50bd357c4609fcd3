#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// Where the parts of a library row go: the thumbnail column, the text and the
// status icons. Pixel results drop their fractions; quotients are taken in real
// arithmetic first.
namespace LibraryRowGeometry {

// Pictures are measured at the largest row height.
constexpr int largestRowHeight = 72;

// The text width of a row's name in the window's design size (no thumbnails, no
// marks): other lists of the libraries, the tray menus, shorten names to it.
constexpr int defaultNameWidth = 435;

// The width of the widest picture drawn 72 pixels high, never less than
// `ownIconWidth` (the program's icon at its own size).
int widestThumb(int ownIconWidth, const QList<QSize>& pictures);
// The thumbnail column's width for a row height.
int thumbSpace(int widest, int rowHeight);
// A picture's place in the thumbnail column: 4 pixels less than the row high,
// its width kept in proportion, centred in the column.
QRect thumbRect(int thumbSpace, int rowHeight, QSize picture);

// Where column 0's text starts: a small gap after the thumbnail column in thumbnail
// mode, else after the list's left edge.
int textOffset(bool thumbNailMode, int thumbSpace);
// The x at which text of `textWidth` is centred in a cell.
int centredX(int cellWidth, int textWidth);

// The status icons of a row, right to left.
enum Icon { Padlock, IPhotoMark, AppsMark, ApertureMark, RegisterOnQuitDot };
struct RowMarks {
    bool hasPassword = false;
    bool locked = false;
    bool iPhoto = false;   // the row is regiPhotoIndex
    bool apps = false;     // regiAppsIndex
    bool aperture = false; // regApertureIndex
    bool registerOnQuit = false;
};
struct IconSizes {
    QSize padlock; // the closed padlock; the open one takes its place
    QSize iPhoto;
    QSize apps;
    QSize aperture;
    QSize dot;
};
struct IconPlace {
    Icon icon;
    QPoint topLeft;
};
// The icons a row shows and their top-left corners: right-aligned 5 pixels from the
// cell's right edge, 2 apart; a locked row shows only its padlock; the dot sits a
// pixel lower than the others.
QVector<IconPlace> iconPlaces(int cellWidth, int rowHeight, const RowMarks& marks, const IconSizes& sizes);
// What is left for the text: the cell less the offset and 5 pixels, less the room
// of the padlock (+5) and of each application mark (+2), locked or not.
int textWidth(int cellWidth, int offset, const RowMarks& marks, const IconSizes& sizes);

} // namespace LibraryRowGeometry
