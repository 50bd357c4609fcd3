// The About sheet's pictures, the menu companion's icon and the "poof" cloud of a
// removed entry.
#include "ArtSink.h"
#include "Painters.h"
#include "Style.h"

#include <QRandomGenerator>
#include <cmath>

using namespace style;

namespace {

// The logo band of the About sheet. Its lower right part stays quiet: the sheet
// prints its rights notice there.
QImage logo()
{
    QImage image = canvas(392, 133);
    QPainter p;
    begin(p, image);
    p.fillRect(area(image), vertical(area(image), grey(246), grey(222)));
    shelfEmblem(p, QRectF(22, 18, 96, 96));
    text(p, QRectF(136, 22, 240, 52), "Shelvana", 44, slate);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(140, 76, 232, 3), 1.5, 1.5);
    return image;
}

// A small badge for a bevel button: a symbol and a word.
QImage badge(QSize size, const QString& word, void (*symbol)(QPainter&, const QRectF&))
{
    QImage image = canvas(size.width(), size.height());
    QPainter p;
    begin(p, image);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    p.setPen(QPen(grey(170), 1));
    p.setBrush(vertical(r, grey(252), grey(234)));
    p.drawRoundedRect(r, 5, 5);
    symbol(p, QRectF(5, (size.height() - 16) / 2.0, 16, 16));
    text(p, QRectF(21, 0, size.width() - 23, size.height()), word, 10, slate, false);
    return image;
}

void heart(QPainter& p, const QRectF& b)
{
    QPainterPath h;
    const double x = b.left(), y = b.top(), w = b.width();
    h.moveTo(x + w / 2, y + w * 0.9);
    h.cubicTo(x - w * 0.1, y + w * 0.45, x + w * 0.15, y - w * 0.05, x + w / 2, y + w * 0.28);
    h.cubicTo(x + w * 0.85, y - w * 0.05, x + w * 1.1, y + w * 0.45, x + w / 2, y + w * 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 72, 88));
    p.drawPath(h);
}

void envelope(QPainter& p, const QRectF& b)
{
    const QRectF r = b.adjusted(0.5, 3, -0.5, -2);
    p.setPen(QPen(slate, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 1.5, 1.5);
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.center().y() + 1));
    p.drawLine(QPointF(r.center().x(), r.center().y() + 1), r.topRight());
}

// Two interlocking rings: the program runs on either kind of processor.
QImage universal()
{
    QImage image = canvas(46, 28);
    QPainter p;
    begin(p, image);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(grey(120), 3));
    p.drawEllipse(QRectF(7, 4, 19, 19));
    p.setPen(QPen(accent, 3));
    p.drawEllipse(QRectF(20, 4, 19, 19));
    return image;
}

QImage menuIcon()
{
    QImage image = canvas(64, 64);
    QPainter p;
    begin(p, image);
    shelfEmblem(p, QRectF(2, 2, 60, 60));
    // A menu dropping from a bar across the top.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 36, 48, 230));
    p.drawRoundedRect(QRectF(2, 2, 60, 12), 8, 8);
    p.drawRect(QRectF(2, 8, 60, 6));
    p.setBrush(QColor(255, 255, 255, 245));
    p.drawRoundedRect(QRectF(30, 10, 28, 30), 3, 3);
    p.setBrush(grey(150));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(34, 15 + i * 6, i == 1 ? 14 : 19, 2));
    return image;
}

// Five frames of a cloud that swells and fades, stacked top to bottom.
QImage poof()
{
    const int frame = 96;
    QImage image = canvas(frame, frame * 5);
    QPainter p;
    begin(p, image);
    QRandomGenerator random(5); // the same cloud at every build
    struct Puff {
        double dx, dy, r;
    };
    std::vector<Puff> puffs;
    for (int i = 0; i < 9; ++i) {
        const double angle = i * 2 * M_PI / 9 + random.bounded(0.4);
        puffs.push_back({std::cos(angle), std::sin(angle), 0.55 + random.bounded(0.35)});
    }
    for (int f = 0; f < 5; ++f) {
        const double grow = 0.35 + f * 0.16, fade = 1.0 - f * 0.2;
        const QPointF c(frame / 2.0, f * frame + frame / 2.0);
        for (const Puff& puff : puffs) {
            const double r = frame * 0.2 * puff.r * (0.8 + grow);
            const QPointF at = c + QPointF(puff.dx, puff.dy) * frame * 0.28 * grow;
            QRadialGradient g(at, r);
            g.setColorAt(0, QColor(250, 250, 252, int(230 * fade)));
            g.setColorAt(0.7, QColor(232, 234, 240, int(170 * fade)));
            g.setColorAt(1, QColor(220, 222, 230, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(at, r, r);
        }
    }
    return image;
}
}

void paintBranding(ArtSink& out)
{
    out.put("ShvGraphicsmall", logo());
    out.put("UBLogo", universal(), grey(236));
    out.put("PayPalDonate", badge({64, 28}, "Donate", heart), grey(236));
    out.put("DonateBySnailMail", badge({64, 28}, "By mail", envelope), grey(236));
    out.putMasked("ShelvanaMenuIcon", "ShelvanaMenuIconMask", menuIcon());
    out.putFile("menu/ShelvanaMenuIcon.png", menuIcon()); // Shelvana Menu's About window
    out.putFile("poof.png", poof());
}
