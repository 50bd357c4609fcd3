// The padlock of the password sheets, opening over 17 frames, and the caps-lock sign.
#include "ArtSink.h"
#include "Painters.h"
#include "Style.h"

using namespace style;

void paintPadlocks(ArtSink& out)
{
    // The shackle rises over the first half of the frames and swings open over the rest.
    const char* frames[] = {"AnimatedPadlock01", "AnimatedPadlock02", "AnimatedPadlock03", "AnimatedPadlock04",
                            "AnimatedPadlock05", "AnimatedPadlock06", "AnimatedPadlock07", "AnimatedPadlock08",
                            "AnimatedPadlock09", "AnimatedPadlock10", "AnimatedPadlock11", "AnimatedPadlock12",
                            "AnimatedPadlock13", "AnimatedPadlock14", "AnimatedPadlock15", "AnimatedPadlock16",
                            "AnimatedPadlock17"};
    for (int i = 0; i < 17; ++i) {
        QImage image = canvas(33, 33);
        QPainter p;
        begin(p, image);
        // lift reaches its full 5 points at frame index 8 and holds there; swing stays 0 until
        // index 8 and then rises to 40° at index 16. At index 12 the lift is 5 and the swing 20.
        const double lift = std::min(i, 8) / 8.0 * 5;
        const double swing = std::max(0, i - 8) / 8.0 * 40;
        padlock(p, QRectF(7, 16, 19, 15.5), amber, grey(118), lift, swing);
        p.end();
        out.put(frames[i], image, panel);
    }

    // A white arrow above a bar, on a rounded slate square shaded lighter at the top.
    QImage caps = canvas(20, 20);
    QPainter p;
    begin(p, caps);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(QRectF(1, 1, 18, 18), slate.lighter(125), slate));
    p.drawRoundedRect(QRectF(1, 1, 18, 18), 4, 4);
    QPainterPath arrow;
    arrow.moveTo(10, 3.5);
    arrow.lineTo(16, 10);
    arrow.lineTo(12.5, 10);
    arrow.lineTo(12.5, 13);
    arrow.lineTo(7.5, 13);
    arrow.lineTo(7.5, 10);
    arrow.lineTo(4, 10);
    arrow.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    p.drawRect(QRectF(7.5, 14.5, 5, 2));
    p.end();
    out.put("capslockindicator", caps, panel);
}
