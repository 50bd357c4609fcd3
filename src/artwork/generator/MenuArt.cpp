// Shelvana Menu's own pictures: its status icon, and the desktop, menu bar and
// sample library pictures of its thumbnail preview. The status icon is drawn at the
// program icon's sizes, so that the tray shows the two alike at any size and scale.
// The desktop and the samples stand for photos, which are shown at their own
// resolution: they are drawn once. (Its markers and padlocks are
// drawn with the main program's, in IconArt.cpp.)
#include "ArtSink.h"
#include "Painters.h"
#include "ProgramIcon.h"
#include "Style.h"

using namespace style;

namespace {

QImage statusIcon(int size)
{
    QImage image = canvas(size, size);
    QPainter p;
    begin(p, image);
    shelfEmblem(p, QRectF(0, 0, size, size));
    return image;
}

// A soft blue desktop with a faint light from the upper left.
QImage desktop()
{
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter p;
    begin(p, image);
    p.fillRect(image.rect(), vertical(image.rect(), QColor(92, 150, 222), QColor(26, 70, 150)));
    QRadialGradient light(QPointF(120, 60), 420);
    light.setColorAt(0, QColor(255, 255, 255, 90));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), light);
    p.setPen(QPen(QColor(255, 255, 255, 40), 18));
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 4; ++k)
        p.drawEllipse(QPointF(560, 420), 160 + k * 70, 120 + k * 60);
    return image;
}

// A strip of menu bar with the status icon near its right end.
QImage menuBar()
{
    QImage image = canvas(318, 22);
    QPainter p;
    begin(p, image);
    p.fillRect(area(image), vertical(area(image), QColor(250, 250, 250), QColor(214, 214, 214)));
    p.setPen(line(grey(160)));
    p.drawLine(QPointF(0, 21.5), QPointF(318, 21.5));
    const QString clock = QStringLiteral("Sat 4:21 PM");
    text(p, QRectF(210, 0, 100, 22), clock, 12, Qt::black, false);
    p.fillRect(QRectF(11, 1, 28, 20), QColor(56, 117, 215));
    shelfEmblem(p, QRectF(17, 3, 16, 16));
    return image;
}

// The three sample libraries' pictures: a beach, a mountain track, a loch.
QImage landscape(const QColor& sky, const QColor& horizon, const QColor& land, const QColor& feature, int kind)
{
    QImage image(150, 100, QImage::Format_RGB32);
    QPainter p;
    begin(p, image);
    p.fillRect(image.rect(), vertical(image.rect(), sky, horizon));
    QPainterPath ground;
    if (kind == 0) { // sea and sand under a sun
        p.setBrush(QColor(255, 226, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(112, 26), 14, 14);
        p.fillRect(QRectF(0, 56, 150, 20), feature);
        ground.moveTo(0, 74);
        ground.cubicTo(50, 66, 100, 82, 150, 72);
    } else if (kind == 1) { // peaks and a track
        QPainterPath peaks;
        peaks.moveTo(0, 70);
        peaks.lineTo(40, 24);
        peaks.lineTo(70, 54);
        peaks.lineTo(104, 14);
        peaks.lineTo(150, 64);
        peaks.lineTo(150, 100);
        peaks.lineTo(0, 100);
        p.fillPath(peaks, feature);
        ground.moveTo(0, 80);
        ground.cubicTo(60, 70, 90, 90, 150, 78);
    } else { // hills round a loch
        ground.moveTo(0, 58);
        ground.cubicTo(40, 36, 80, 62, 150, 44);
        ground.lineTo(150, 100);
        ground.lineTo(0, 100);
        p.fillPath(ground, land.darker(120));
        p.fillRect(QRectF(0, 70, 150, 12), feature);
        ground = QPainterPath();
        ground.moveTo(0, 84);
        ground.cubicTo(60, 78, 100, 88, 150, 82);
    }
    ground.lineTo(150, 100);
    ground.lineTo(0, 100);
    p.fillPath(ground, land);
    return image;
}

} // namespace

void paintMenuCompanion(ArtSink& out)
{
    out.putFile("menu/MenuBar.png", menuBar());
}

void paintMenuStatusIcon(ArtSink& out)
{
    for (int size : programIconSizes)
        out.putFile(QString("menu/ShelvanaIcon%1x%1.png").arg(size), statusIcon(size));
}

void paintMenuPhotos(ArtSink& out)
{
    out.putFile("menu/Aqua-Blue.jpg", desktop(), "JPG", 90);
    out.putFile("menu/Hawaii.jpg",
                landscape(QColor(90, 170, 240), QColor(190, 226, 250), QColor(238, 214, 160), QColor(32, 150, 190), 0),
                "JPG", 90);
    out.putFile("menu/Jeepin.jpg",
                landscape(QColor(110, 160, 220), QColor(220, 232, 244), QColor(170, 120, 80), QColor(120, 110, 120), 1),
                "JPG", 90);
    out.putFile("menu/Scotland.jpg",
                landscape(QColor(140, 160, 190), QColor(214, 220, 228), QColor(80, 130, 70), QColor(70, 100, 140), 2),
                "JPG", 90);
}
