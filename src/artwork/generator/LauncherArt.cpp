// The pictures a library launcher composes its icon from: a photo-album background
// whose window frames the library's picture, and a rocket drawn over the corner; and
// the picture of a locked library. An icon is made from them at its own sizes, so
// they are drawn once, large.
#include "ArtSink.h"
#include "Painters.h"
#include "Style.h"

using namespace style;

namespace {

constexpr int side = 512;

// The album: a blue cover with a page whose window (in the launcher's y-up terms
// x 66, y 68, 386 × 288) the picture fills.
QImage libraryIcon()
{
    QImage image = canvas(side, side);
    QPainter p;
    begin(p, image);
    const QRectF cover(26, 84, 460, 392);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPath(rounded(cover.translated(0, 10), 34));
    p.setBrush(vertical(cover, accent, accentDark));
    p.drawPath(rounded(cover, 34));
    const QRectF page = cover.adjusted(20, 20, -20, -20);
    p.setBrush(vertical(page, grey(252), grey(226)));
    p.drawPath(rounded(page, 18));
    const QRectF window(66, side - 68 - 288, 386, 288);
    p.setBrush(grey(120));
    p.drawRect(window.adjusted(-6, -6, 6, 6));
    photoGlyph(p, window.adjusted(60, 40, -60, -40), grey(200), grey(160));
    p.setPen(line(accentDark, 6));
    for (int ring = 0; ring < 5; ++ring)
        p.drawLine(QPointF(cover.left() - 8, 150 + ring * 60), QPointF(cover.left() + 16, 150 + ring * 60));
    return image;
}

// A small rocket climbing out of the lower-right corner, on a transparent square.
QImage rocket()
{
    QImage image = canvas(side, side);
    QPainter p;
    begin(p, image);
    p.translate(420, 420);
    p.rotate(45);
    QPainterPath flame;
    flame.moveTo(-18, 40);
    flame.quadTo(0, 120, 18, 40);
    flame.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(amber);
    p.drawPath(flame);
    QPainterPath fins;
    fins.moveTo(-26, 10);
    fins.lineTo(-50, 52);
    fins.lineTo(50, 52);
    fins.lineTo(26, 10);
    fins.closeSubpath();
    p.setBrush(QColor(210, 48, 48));
    p.drawPath(fins);
    QPainterPath body;
    body.moveTo(0, -110);
    body.cubicTo(40, -70, 34, 20, 26, 44);
    body.lineTo(-26, 44);
    body.cubicTo(-34, 20, -40, -70, 0, -110);
    p.setPen(line(slate, 4));
    p.setBrush(vertical(QRectF(-34, -110, 68, 154), grey(250), grey(196)));
    p.drawPath(body);
    p.setBrush(accent);
    p.drawEllipse(QPointF(0, -40), 14, 14);
    return image;
}

// The picture a launcher of a locked library takes as its icon.
QImage lockedLibrary()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p;
    begin(p, image);
    shelfEmblem(p, QRectF(16, 16, 224, 224));
    p.setBrush(QColor(255, 255, 255, 120));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(16, 16, 224, 224), 45, 45);
    padlock(p, QRectF(78, 122, 100, 82), amber, grey(96));
    return image;
}

} // namespace

void paintLauncherArt(ArtSink& out)
{
    out.putFile("companions/iPhotoLibraryIcon512.png", libraryIcon());
    out.putFile("companions/rocket.png", rocket());
    out.putFile("Locked-Library.jpg", lockedLibrary(), "JPG", 92);
}
