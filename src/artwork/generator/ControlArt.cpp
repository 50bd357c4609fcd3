// The thumbnail-size slider, the four path-mode segments, the launch button's faces
// and the page arrows of the preferences.
#include "ArtSink.h"
#include "Painters.h"
#include "Style.h"

using namespace style;

namespace {

// Both tracks are white-transparent in the catalogue, so put() keeps their empty pixels pure
// white. The panel colour only affects pixels the bar covers, such as its anti-aliased edges.
void paintSlider(ArtSink& out)
{
    auto track = [](const QColor& c) {
        QImage image = canvas(11, 40);
        QPainter p;
        begin(p, image);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // A 3px bar at x 4..7, centred in the 11px width.
        p.drawRoundedRect(QRectF(4, 1, 3, 38), 1.5, 1.5);
        return image;
    };
    out.put("smallSliderTrack", track(grey(136)), panel);
    out.put("smallSliderTrackDisabled", track(grey(184)), panel);

    // Metal look: a rounded square knob; second look: a round one.
    auto thumb = [](double radius, const QColor& top, const QColor& bottom, const QColor& border) {
        QImage image = canvas(11, 11);
        QPainter p;
        begin(p, image);
        // Offset by half a pixel so the 1px pen falls on pixel centres. Radius 5 on this 10px
        // square gives the round knob and radius 3 the rounded square.
        const QRectF r(0.5, 0.5, 10, 10);
        p.setPen(QPen(border, 1));
        p.setBrush(vertical(r, top, bottom));
        p.drawRoundedRect(r, radius, radius);
        return image;
    };
    const struct {
        const char *rest, *clicked, *disabled, *mask;
        double radius;
    } looks[] = {
        {"SmallSliderThumb", "SmallSliderThumbClicked", "SmallSliderThumbDisabled", "SmallSliderThumbMask", 3},
        {"SmallSliderThumbL", "SmallSliderThumbClickedL", "SmallSliderThumbDisabledL", "SmallSliderThumbMaskL", 5},
    };
    // All three faces of a look share its mask, which is written from the resting knob.
    for (const auto& l : looks) {
        out.putMasked(l.rest, l.mask, thumb(l.radius, grey(255), grey(226), grey(118)));
        out.putMasked(l.clicked, l.mask, thumb(l.radius, accent.lighter(115), accentDark, accentDark.darker(120)));
        out.putMasked(l.disabled, l.mask, thumb(l.radius, grey(246), grey(234), grey(180)));
    }
}

enum class Segment { Left, Middle, Right };

// Selection switches to blue tones, and pressing darkens the top and bottom by darker(112) without
// changing the border.
QImage segment(Segment which, bool selected, bool pressed)
{
    QColor top = grey(252), bottom = grey(230), border = grey(132);
    if (selected) {
        top = QColor(218, 232, 252);
        bottom = QColor(188, 210, 246);
        border = QColor(104, 146, 214);
    }
    if (pressed) {
        top = top.darker(112);
        bottom = bottom.darker(112);
    }
    QImage image = canvas(60, 25);
    QPainter p;
    begin(p, image);
    const bool roundLeft = which == Segment::Left, roundRight = which == Segment::Right;
    // Each segment draws its left edge; the right end also closes the group.
    const QRectF r(0, 0, 60, 25);
    // The inner face is inset 1px on top, bottom and left. The right is inset only on the right
    // end, where the border radius is 6 and the face radius 5.
    const QRectF inner = r.adjusted(1, 1, roundRight ? -1 : 0, -1);
    p.setPen(Qt::NoPen);
    p.setBrush(border);
    p.drawPath(segmentShape(r, roundLeft, roundRight, 6));
    p.setBrush(vertical(inner, top, bottom));
    p.drawPath(segmentShape(inner, roundLeft, roundRight, 5));
    return image;
}

void paintSegments(ArtSink& out)
{
    const struct {
        Segment which;
        const char *notSelected, *notSelectedPressed, *selected, *selectedPressed, *mask;
    } segments[] = {
        {Segment::Left, "LNotSelected", "LNotSelectedPressed", "LSelected", "LSelectedPressed", "LMask"},
        {Segment::Middle, "MNotSelected", "MNotSelectedPressed", "MSelected", "MSelectedPressed", nullptr},
        {Segment::Right, "RNotSelected", "RNotSelectedPressed", "RSelected", "RSelectedPressed", "RMask"},
    };
    // The middle segment has no mask, so its faces go through put() and are flattened onto the
    // default white backdrop. The end segments get masks written from their first face.
    for (const auto& s : segments) {
        const std::pair<const char*, QImage> faces[] = {
            {s.notSelected, segment(s.which, false, false)},
            {s.notSelectedPressed, segment(s.which, false, true)},
            {s.selected, segment(s.which, true, false)},
            {s.selectedPressed, segment(s.which, true, true)},
        };
        for (const auto& [name, art] : faces) {
            if (s.mask)
                out.putMasked(name, s.mask, art);
            else
                out.put(name, art);
        }
    }
}

// Five colours share one shape and GoButtonMask, which is written from the green face. The second
// outline is a translucent white ring 1px inside the border.
void paintLaunchButton(ArtSink& out)
{
    auto face = [](const QColor& c) {
        QImage image = canvas(50, 40);
        QPainter p;
        begin(p, image);
        const QRectF r(0.5, 0.5, 49, 39);
        p.setPen(QPen(c.darker(135), 1));
        p.setBrush(vertical(r, c.lighter(118), c.darker(108)));
        p.drawRoundedRect(r, 9, 9);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
        return image;
    };
    out.putMasked("GreenGoButton", "GoButtonMask", face(QColor(46, 178, 88)));
    out.putMasked("YellowGoButton", "GoButtonMask", face(QColor(240, 184, 28)));
    out.putMasked("RedGoButton", "GoButtonMask", face(QColor(220, 68, 60)));
    out.putMasked("BlueGoButton", "GoButtonMask", face(accent));
    out.putMasked("GoButtonSelected", "GoButtonMask", face(QColor(78, 88, 104)));
}

void paintPageArrows(ArtSink& out)
{
    // A filled triangle, also stroked with a 1px round-joined pen to soften its corners; the left
    // arrow points to (2.5, 5.5) and the right to (8.5, 5.5).
    auto arrow = [](bool left, const QColor& c) {
        QImage image = canvas(11, 11);
        QPainter p;
        begin(p, image);
        QPainterPath t;
        if (left) {
            t.moveTo(2.5, 5.5);
            t.lineTo(8.5, 1.5);
            t.lineTo(8.5, 9.5);
        } else {
            t.moveTo(8.5, 5.5);
            t.lineTo(2.5, 1.5);
            t.lineTo(2.5, 9.5);
        }
        t.closeSubpath();
        p.setPen(QPen(c, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(c);
        p.drawPath(t);
        return image;
    };
    // These arrows are not white-transparent, so put() blends every pixel and empty pixels take
    // the panel colour.
    out.put("LeftArrow", arrow(true, grey(86)), panel);
    out.put("LeftArrowDown", arrow(true, accentDark), panel);
    out.put("RightArrow", arrow(false, grey(86)), panel);
    out.put("RightArrowDown", arrow(false, accentDark), panel);
}

}

void paintControls(ArtSink& out)
{
    paintSlider(out);
    paintSegments(out);
    paintLaunchButton(out);
    paintPageArrows(out);
}
