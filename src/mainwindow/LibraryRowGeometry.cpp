/*
 * Pure pixel arithmetic for a library row. widestThumb and thumbSpace size the thumbnail column,
 * and thumbRect centres a picture in it. textOffset and textWidth bound the name, and iconPlaces
 * lays out the status icons from the right edge. thumbSpace's result is the input that thumbRect
 * and textOffset take, and textOffset's is the input textWidth takes.
 */
#include "mainwindow/LibraryRowGeometry.h"

#include <algorithm>

namespace LibraryRowGeometry {

namespace {
constexpr int rightMargin = 5;
constexpr int padlockGap = 5;
constexpr int iconGap = 2;
constexpr int thumbInset = 4;
constexpr int thumbColumnPadding = 6;
constexpr int textGap = 4; // between the thumbnail column, or the list's left edge, and the text
} // namespace

int widestThumb(int ownIconWidth, const QList<QSize>& pictures)
{
    int widest = ownIconWidth;
    for (const QSize& picture : pictures)
        if (picture.height() > 0)
            widest = std::max(widest, int(largestRowHeight * (double(picture.width()) / picture.height())));
    return widest;
}

int thumbSpace(int widest, int rowHeight)
{
    // The widest width scales with the row: widest 144 at row height 36 gives 72 + 6 = 78.
    return int(widest * (double(rowHeight) / largestRowHeight) + thumbColumnPadding);
}

QRect thumbRect(int thumbSpace, int rowHeight, QSize picture)
{
    const int h = rowHeight - thumbInset;
    const int w = picture.height() > 0 ? int(h * (double(picture.width()) / picture.height())) : 0;
    // Example: column 78, row 36, picture 200×100 gives h = 32 and w = 64, so x = 39 - 32 = 7 and
    // y = 18 - 16 = 2.
    return {int(thumbSpace / 2.0 - w / 2.0), int(rowHeight / 2.0 - h / 2.0), w, h};
}

int textOffset(bool thumbNailMode, int thumbSpace)
{
    return (thumbNailMode ? thumbSpace : 0) + textGap;
}

int centredX(int cellWidth, int textWidth)
{
    return int(cellWidth / 2.0 - textWidth / 2.0);
}

QVector<IconPlace> iconPlaces(int cellWidth, int rowHeight, const RowMarks& marks, const IconSizes& sizes)
{
    QVector<IconPlace> places;
    int edge = cellWidth - rightMargin;
    const int top = int(rowHeight / 2.0 - sizes.padlock.height() / 2.0);
    // Each placement moves the edge left by the icon's width and then its gap, so later marks sit
    // further left. The dot takes no gap, since nothing is placed after it.
    const auto place = [&](Icon icon, int width, int y, int gap) {
        edge -= width;
        places.append({icon, QPoint(edge, y)});
        edge -= gap;
    };
    if (marks.hasPassword)
        place(Padlock, sizes.padlock.width(), top, iconGap);
    if (marks.locked)
        return places;
    if (marks.iPhoto)
        place(IPhotoMark, sizes.iPhoto.width(), top, iconGap);
    if (marks.apps)
        place(AppsMark, sizes.apps.width(), top, iconGap);
    if (marks.aperture)
        place(ApertureMark, sizes.aperture.width(), top, iconGap);
    if (marks.registerOnQuit)
        place(RegisterOnQuitDot, sizes.dot.width(), top + 1, 0);
    return places;
}

int textWidth(int cellWidth, int offset, const RowMarks& marks, const IconSizes& sizes)
{
    int width = cellWidth - offset - rightMargin;
    if (marks.hasPassword)
        width -= sizes.padlock.width() + padlockGap;
    if (marks.iPhoto)
        width -= sizes.iPhoto.width() + iconGap;
    if (marks.apps)
        width -= sizes.apps.width() + iconGap;
    if (marks.aperture)
        width -= sizes.aperture.width() + iconGap;
    return width;
}

} // namespace LibraryRowGeometry
