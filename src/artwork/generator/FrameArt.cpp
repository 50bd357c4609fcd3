// The frame drawn around the grey panels of sheets, dialogs and the drawer, the window
// backgrounds behind them and the highlight of a selected list row.
//
// The frame pieces are cut from one drawing of a small framed panel, so corners and
// edges meet exactly when the canvases place them: the panel's edge is the 5th column
// of the left pieces and of the right pieces, the 5th row of the top pieces, the first
// row of the bottom edge and the 7th row of the lower corners.
#include "ArtSink.h"
#include "Painters.h"
#include "Style.h"

using namespace style;

namespace {

const QColor frameLine(156, 156, 156);
const QColor frameShadow(188, 188, 188);

QImage framedPanel()
{
    QImage image = canvas(60, 60);
    QPainter p;
    begin(p, image);
    const QRectF outer(4, 4, 52, 52); // panel pixels 4 .. 55
    p.setPen(Qt::NoPen);
    p.setBrush(frameLine);
    p.drawRoundedRect(outer, 4, 4);
    p.setBrush(frameShadow);
    p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 3, 3);
    p.setBrush(panel);
    p.drawRoundedRect(outer.adjusted(1, 2, -1, -1), 3, 3);
    return image;
}

void paintFramePieces(ArtSink& out)
{
    const QImage frame = framedPanel();
    const struct {
        const char* name;
        QRect piece;
    } pieces[] = {
        {"UpperLeft", {0, 0, 9, 11}},    {"UpperRight", {51, 0, 9, 11}}, {"LowerLeft", {0, 49, 9, 11}},
        {"LowerRight", {51, 49, 9, 11}}, {"TopPic", {20, 0, 16, 5}},     {"BottomPic", {20, 55, 16, 5}},
        {"LeftPic", {0, 20, 9, 16}},     {"RightPic", {51, 20, 9, 16}},
    };
    for (const auto& piece : pieces) {
        const int s = scale();
        QImage copy = frame.copy(QRect(piece.piece.topLeft() * s, piece.piece.size() * s));
        copy.setDevicePixelRatio(s);
        out.put(piece.name, copy, windowGrey);
    }
}

void paintBackgrounds(ArtSink& out)
{
    // Tall enough for any sheet: the picture is taken one to one from its top.
    QImage flat = canvas(64, 1600);
    flat.fill(windowGrey);
    out.put("WindowBGPanther", flat);

    QImage stripes = flat;
    QPainter p(&stripes);
    for (int y = 0; y < 1600; y += 4)
        p.fillRect(0, y, 64, 2, windowGrey.lighter(103));
    p.end();
    out.put("WindowBGJaguar", stripes);
}

void paintHighlights(ArtSink& out)
{
    auto band = [](const QColor& top, const QColor& bottom) {
        QImage image = canvas(8, 32);
        QPainter p(&image);
        p.fillRect(area(image), vertical(area(image), top, bottom));
        return image;
    };
    out.put("RowHighlight", band(QColor(84, 150, 238), QColor(40, 108, 218)));
    out.put("RowHighlightGray", band(grey(184), grey(158)));
}

}

void paintFrames(ArtSink& out)
{
    paintFramePieces(out);
    paintBackgrounds(out);
    paintHighlights(out);
}
