// The five buttons under the library list, in the metal look (33 x 25, one shared
// mask) and the second look (a segmented group of 37/36 x 22 buttons).
#include "ArtSink.h"
#include "Painters.h"
#include "Style.h"

using namespace style;

namespace {

// Metal sets use every face except PressedDisabled; second-look sets use every face except
// OnDisabled.
enum class Face { Up, Pressed, Disabled, PressedDisabled, On, OnDisabled };

using Glyph = void (*)(QPainter&, const QRectF&, const QColor&);

// Each wrapper adapts a shared glyph helper to the one Glyph signature so a set can hold a single
// pointer. plus insets its box by 1.5 on every side and grid by 0.5.
void plus(QPainter& p, const QRectF& b, const QColor& c)
{
    plusGlyph(p, b.adjusted(1.5, 1.5, -1.5, -1.5), c);
}
void newLibrary(QPainter& p, const QRectF& b, const QColor& c)
{
    folderGlyph(p, b, c, true);
}
void refresh(QPainter& p, const QRectF& b, const QColor& c)
{
    refreshGlyph(p, b, c, false);
}
void refreshInfo(QPainter& p, const QRectF& b, const QColor& c)
{
    refreshGlyph(p, b, c, true);
}
void info(QPainter& p, const QRectF& b, const QColor& c)
{
    infoGlyph(p, b, c);
}
void lock(QPainter& p, const QRectF& b, const QColor& c)
{
    padlockGlyph(p, b, c);
}
void grid(QPainter& p, const QRectF& b, const QColor& c)
{
    gridGlyph(p, b.adjusted(0.5, 0.5, -0.5, -0.5), c);
}

struct FaceColours {
    QColor top, bottom, border, glyph;
};

// On draws an accent gradient under a white glyph. The final return is reached only for a value
// outside the enum.
FaceColours coloursOf(Face face)
{
    switch (face) {
    case Face::Up: return {grey(252), grey(230), grey(132), slate};
    case Face::Pressed: return {grey(206), grey(192), grey(112), grey(30)};
    case Face::Disabled: return {grey(246), grey(236), grey(176), grey(186)};
    case Face::PressedDisabled: return {grey(226), grey(216), grey(168), grey(176)};
    case Face::On: return {accent.lighter(112), accentDark, accentDark.darker(120), Qt::white};
    case Face::OnDisabled: return {dimmed(accent).lighter(108), dimmed(accentDark), grey(170), grey(246)};
    }
    return {};
}

// Which edges of a second-look button are rounded: the group Add | Refresh | Info | Lock
// reads as one segmented control; Thumbs stands alone.
enum Ends { Square = 0, RoundLeft = 1, RoundRight = 2 };

// Turns the Ends bit flags into segmentShape's two booleans, so RoundLeft | RoundRight rounds both
// sides.
QPainterPath outline(const QRectF& r, int ends, double radius)
{
    return segmentShape(r, ends & RoundLeft, ends & RoundRight, radius);
}

// Fills the whole outline in the border colour, then paints the face over an inset copy with
// radius one less, so a 1px border stays even around the curves. The left inset applies to every
// current call because leftDivider is always true. The right inset happens only with rightBorder,
// so a button without it leaves its right edge to its neighbour's left divider.
QImage button(QSize size, int ends, double radius, Face face, const Glyph& glyph, double glyphSize, bool leftDivider,
              bool rightBorder)
{
    const FaceColours c = coloursOf(face);
    QImage image = canvas(size.width(), size.height());
    QPainter p;
    begin(p, image);
    const QRectF r(0, 0, size.width(), size.height());
    const QPainterPath shape = outline(r, ends, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(c.border);
    p.drawPath(shape);
    const QRectF inner = r.adjusted(leftDivider || (ends & RoundLeft) ? 1 : 0, 1, rightBorder ? -1 : 0, -1);
    p.setBrush(vertical(inner, c.top, c.bottom));
    p.drawPath(outline(inner, ends, radius - 1));
    // The glyph sits in a centred square; for a 33 x 25 metal button with size 15 the box is (9,
    // 5, 15, 15).
    const QRectF box(r.center().x() - glyphSize / 2, r.center().y() - glyphSize / 2, glyphSize, glyphSize);
    glyph(p, box, c.glyph);
    return image;
}

struct MetalSet {
    const char* up;
    const char* pressed;
    const char* disabled;
    const char* on;         // toggles only
    const char* onDisabled; // toggles only
    Glyph glyph;
};

// Every metal face has the same size and outline, so one mask, AddButtonMask, fits all of them; it
// is written once, from the first AddButton art.
void paintMetal(ArtSink& out)
{
    // For Info and Thumbs the catalogue's "Pressed" names get the pressed face, and their "Down"
    // names get the On face of the toggled state.
    const MetalSet sets[] = {
        {"AddButton", "AddButtondown", "AddButtonDisabled", nullptr, nullptr, plus},
        {"AddButtonNew", "AddButtonNewdown", "AddButtonDisabledNew", nullptr, nullptr, newLibrary},
        {"RefreshButton", "RefreshButtondown", "RefreshButtonDisabled", nullptr, nullptr, refresh},
        {"RefreshButton2", "RefreshButton2down", "RefreshButton2Disabled", nullptr, nullptr, refreshInfo},
        {"InfoButton", "InfoButtonPressed", "InfoButtonDisabled", "InfoButtonDown", "InfoButtonDownDisabled", info},
        {"LockButton", "LockButtonDown", "LockButtonDisabled", nullptr, nullptr, lock},
        {"ThumbsButton", "ThumbsButtonPressed", "ThumbsButtonDisabled", "ThumbsButtonDown", "ThumbsButtonDownDisabled",
         grid},
    };
    const QSize size(33, 25);
    auto put = [&](const char* name, Face face, const Glyph& glyph) {
        // Null names mark faces a set does not have; they are skipped.
        if (name)
            out.putMasked(name, "AddButtonMask", button(size, RoundLeft | RoundRight, 6, face, glyph, 15, true, true));
    };
    for (const MetalSet& s : sets) {
        put(s.up, Face::Up, s.glyph);
        put(s.pressed, Face::Pressed, s.glyph);
        put(s.disabled, Face::Disabled, s.glyph);
        put(s.on, Face::On, s.glyph);
        put(s.onDisabled, Face::OnDisabled, s.glyph);
    }
}

struct LeopardSet {
    const char* up;
    const char* pressed; // the "down" picture of a momentary button
    const char* disabled;
    const char* on;           // toggles only
    const char* downDisabled; // the add button only: pressed and disabled
    const char* mask;
    QSize size;
    int ends;
    bool rightBorder;
    Glyph glyph;
};

void paintLeopard(ArtSink& out)
{
    const QSize wide(37, 22), narrow(36, 22);
    // Add rounds its left end and Refresh and Info are square middles. Lock rounds the right end
    // and closes the group with a right border, and Thumbs is rounded on both sides. Buttons that
    // share a mask have the same size and ends: Add and AddNew share one mask, and the three
    // narrow square buttons share another.
    const LeopardSet sets[] = {
        {"addButtonL", "addButtonDownL", "addButtonDisabledL", nullptr, "addButtonDownDisabledL", "addButtonMaskL",
         wide, RoundLeft, false, plus},
        {"addButtonNewL", "addButtonDownNewL", "addButtonDisabledNewL", nullptr, "addButtonDownDisabledNewL",
         "addButtonMaskL", wide, RoundLeft, false, newLibrary},
        {"refreshButtonL", "refreshButtonDownL", "refreshButtonDisabledL", nullptr, nullptr, "infoButtonMaskL", narrow,
         Square, false, refresh},
        {"refreshButton2L", "refreshButtonDown2L", "refreshButtonDisabled2L", nullptr, nullptr, "infoButtonMaskL",
         narrow, Square, false, refreshInfo},
        {"infoButtonL", "infoButtonPressedL", "infoButtonDisabledL", "infoButtonDownL", nullptr, "infoButtonMaskL",
         narrow, Square, false, info},
        {"LockButtonL", "LockButtonDownL", "LockButtonDisabledL", nullptr, nullptr, "LockButtonMaskL", wide, RoundRight,
         true, lock},
        {"thumbsButtonL", "thumbsButtonPressedL", "thumbsButtonDisabledL", "thumbsButtonDownL", nullptr,
         "thumbsButtonMaskL", wide, RoundLeft | RoundRight, true, grid},
    };
    for (const LeopardSet& s : sets) {
        // Built inside the loop so it captures the current set's mask, size, ends, border and
        // glyph.
        auto put = [&](const char* name, Face face) {
            if (name)
                out.putMasked(name, s.mask, button(s.size, s.ends, 5, face, s.glyph, 14, true, s.rightBorder));
        };
        put(s.up, Face::Up);
        put(s.pressed, Face::Pressed);
        put(s.disabled, Face::Disabled);
        put(s.on, Face::On);
        // Only the add buttons name this face, so the lambda skips it for the rest.
        put(s.downDisabled, Face::PressedDisabled);
    }
}

}

// The two looks write disjoint names and masks, so their order does not matter.
void paintButtonBar(ArtSink& out)
{
    paintMetal(out);
    paintLeopard(out);
}
