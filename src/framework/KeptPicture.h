#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

class QPainter;
class QPalette;

// Pictures of what a style draws, made on the device pixels it covers: drawn into a picture
// with the painter's placement, font, pen, brush and hints carried over, then laid on the
// painter's device where the drawing would have fallen. A picture is blended once, where the
// painter would blend each shape of the drawing in turn.
namespace KeptPicture {

// A drawing on device pixels: its picture, and where its top left pixel lies on the device.
struct OnDevice {
    QImage picture;
    QPoint at;
};

using Draw = std::function<void(QPainter*)>;

// What draw paints over rect (in the painter's coordinates), as a picture of the device pixels
// of rect. Empty where rect covers none.
OnDevice drawn(QPainter& painter, const QRect& rect, const Draw& draw);

// Lays the drawing on the painter's device at an opacity.
void lay(QPainter& painter, const OnDevice& drawing, qreal opacity = 1);

// What a drawing is made from beyond the painter's placement and rect's size: a style
// that draws alike for alike options draws the same pixels for the same look. A palette
// stands in it by its colours (coloursOf), never by its identity. A drawing with words in
// it (a button's caption) names them, and is drawn in the painter's font, which it names too.
struct Look {
    std::array<qint64, 12> facts{};
    QString words = {};
    bool operator==(const Look&) const = default;
};

// Draws what draw paints over rect as a picture of the look, kept the second time the look is
// drawn at this size and placement on device pixels; drawn directly where the painter is turned
// or sheared.
void drawKept(QPainter& painter, const QRect& rect, const Look& look, const Draw& draw);

// One number for every palette of the same colours in each group and role, whichever palette
// object holds them: a window made anew for each use (a sheet) has a palette of its own, of the
// colours of the one before.
qint64 coloursOf(const QPalette& palette);

// How many bytes the pictures kept now take.
qsizetype keptBytes();

} // namespace KeptPicture
