// The frame drawn around the panels of sheets and dialogs: each edge is its picture's
// line along its whole length, however long the window makes it, at any scale.
#include "core/SheetFrame.h"

#include <QImage>
#include <QPalette>
#include <QStringList>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A frame of the given outer size at 8, 8, laid out as the sheets lay theirs: corners 9 x 11,
// the left and right edges 9 wide, the top and bottom edges 5 high.
SheetFrame::Pieces frameOf(QSize size)
{
    const int left = 8, top = 8, right = left + size.width() - 9, bottom = top + size.height();
    const int across = size.width() - 18, down = size.height() - 22;
    return {{
        {{left, top, 9, 11}},
        {{left, top + 11, 9, down}},
        {{left, bottom - 11, 9, 11}},
        {{left + 9, top, across, 5}},
        {{right, top, 9, 11}},
        {{left + 9, bottom - 5, across, 5}},
        {{right, top + 11, 9, down}},
        {{right, bottom - 11, 9, 11}},
    }};
}

// The device pixels wholly inside rect at scale, less two at each end of its length.
QRect innerPixels(const QRect& rect, qreal scale, bool across)
{
    const int x0 = int(std::ceil(rect.left() * scale)), x1 = int(std::floor((rect.right() + 1) * scale)) - 1;
    const int y0 = int(std::ceil(rect.top() * scale)), y1 = int(std::floor((rect.bottom() + 1) * scale)) - 1;
    return across ? QRect(QPoint(x0 + 2, y0), QPoint(x1 - 2, y1)) : QRect(QPoint(x0, y0 + 2), QPoint(x1, y1 - 2));
}

// The places along an edge whose line across it differs from the line at its start.
QStringList breaks(const QImage& picture, const QRect& edge, bool across)
{
    QStringList found;
    const int length = across ? edge.width() : edge.height();
    const int depth = across ? edge.height() : edge.width();
    const auto at = [&](int along, int in) {
        return across ? picture.pixel(edge.left() + along, edge.top() + in)
                      : picture.pixel(edge.left() + in, edge.top() + along);
    };
    for (int along = 1; along < length; ++along) {
        for (int in = 0; in < depth; ++in) {
            if (at(along, in) != at(0, in)) {
                found << QString::number(along);
                break;
            }
        }
    }
    return found;
}

} // namespace

TEST(SheetFrame, EveryEdgeIsWholeAlongItsLength)
{
    QWidget window;
    window.resize(316, 216);
    QPalette magenta = window.palette();
    magenta.setColor(QPalette::Window, Qt::magenta);
    window.setPalette(magenta);
    window.setAutoFillBackground(true);
    const SheetFrame::Pieces pieces = frameOf({300, 200});
    SheetFrame::build(&window, pieces);
    const struct {
        const char* name;
        int piece;
        bool across;
    } edges[] = {{"left", 1, false}, {"top", 3, true}, {"bottom", 5, true}, {"right", 6, false}};
    for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        QImage picture((QSizeF(window.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(scale);
        window.render(&picture);
        picture.setDevicePixelRatio(1);
        for (const auto& e : edges) {
            const QRect edge = innerPixels(pieces[size_t(e.piece)].rect, scale, e.across);
            const QStringList found = breaks(picture, edge, e.across);
            EXPECT_TRUE(found.isEmpty()) << e.name << " edge at " << scale << ": unlike its start at " << found.size()
                                         << " of " << (e.across ? edge.width() : edge.height())
                                         << " device pixels, first at " << qPrintable(found.value(0));
        }
    }
}
