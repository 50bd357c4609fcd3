// Application icons of the launch button, the markers at the right of a library row,
// the built-in row pictures and the drawer's big padlock and help button.
#include "ArtSink.h"
#include "Painters.h"
#include "Style.h"

using namespace style;

namespace {

// A white symbol on a tile of the given colour.
using Glyph = void (*)(QPainter&, const QRectF&, const QColor& tile);

// Shortens the box by a tenth of its height at top and bottom, and darkens the tile's colour for
// the inside of the picture, so that the white sun and hills stand out against it.
void photo(QPainter& p, const QRectF& b, const QColor& tile)
{
    photoGlyph(p, b.adjusted(0, b.height() * 0.1, 0, -b.height() * 0.1), Qt::white, tile.darker(135));
}
void camera(QPainter& p, const QRectF& b, const QColor&)
{
    cameraGlyph(p, b, Qt::white);
}
void film(QPainter& p, const QRectF& b, const QColor&)
{
    filmGlyph(p, b, Qt::white);
}
// The tile's colour fills the centre hole, so the disc looks cut through to the tile.
void disc(QPainter& p, const QRectF& b, const QColor& tile)
{
    discGlyph(p, b, QColor(236, 240, 246), tile);
}
void globe(QPainter& p, const QRectF& b, const QColor&)
{
    globeGlyph(p, b, Qt::white);
}
void lens(QPainter& p, const QRectF& b, const QColor&)
{
    lensGlyph(p, b, Qt::white);
}

// A rounded tile in the application's colour with a white symbol.
void tile(QPainter& p, const QRectF& r, const QColor& colour, Glyph glyph)
{
    p.setPen(Qt::NoPen);
    // The gradient runs from lighter at the top to darker at the bottom. The radius is 23% of the
    // width: a 28-point tile rounds by 6.44. The glyph is inset 20% on every side, so a 28-point
    // tile gives it a 16.8-point box.
    p.setBrush(vertical(r, colour.lighter(122), colour.darker(112)));
    const double radius = r.width() * 0.23;
    p.drawRoundedRect(r, radius, radius);
    const double inset = r.width() * 0.2;
    glyph(p, r.adjusted(inset, inset, -inset, -inset), colour);
}

// Three catalogue names, for the normal look, the dimmed look and the mask; both looks are stored
// under the same mask name.
struct Application {
    const char *icon, *disabled, *mask;
    QColor colour;
    Glyph glyph;
};

// paintMarkers takes its colours from entries 0, 3 and 5 by index, so reordering this table
// changes the markers.
const Application applications[] = {
    {"iPhotoIcon", "iPhotoIconDisabled", "iPhotoIconMask", QColor(52, 140, 232), photo},
    {"iMovie08Icon", "iMovie08IconDisabled", "iMovie08IconMask", QColor(138, 84, 214), camera},
    {"iMovieIcon", "iMovieIconDisabled", "iMovieIconMask", QColor(96, 70, 170), film},
    {"iDVDIcon", "iDVDIconDisabled", "iDVDIconMask", QColor(58, 64, 76), disc},
    {"iWebIcon", "iWebIconDisabled", "iWebIconMask", QColor(238, 128, 36), globe},
    {"ApertureIcon", "ApertureIconDisabled", "ApertureIconMask", QColor(22, 146, 136), lens},
};

// 50 x 40, drawn over the launch button's face: the tile leaves the face's colour
// showing around it.
void paintApplicationIcons(ArtSink& out)
{
    for (const Application& a : applications) {
        // The 28-point tile is centred: 11 + 28 + 11 = 50 across and 6 + 28 + 6 = 40 down.
        QImage image = canvas(50, 40);
        QPainter p;
        begin(p, image);
        tile(p, QRectF(11, 6, 28, 28), a.colour, a.glyph);
        p.end();
        out.putMasked(a.icon, a.mask, image);
        // The disabled look is the same picture greyed pixel by pixel, with its alpha kept, so it
        // can share the normal look's mask.
        out.putMasked(a.disabled, a.mask, dimmed(image));
    }
}

void paintMarkers(ArtSink& out)
{
    auto small = [](const QColor& colour, Glyph glyph) {
        QImage image = canvas(16, 16);
        QPainter p;
        begin(p, image);
        // A 14-point tile with a 1-point margin in a 16-point canvas.
        tile(p, QRectF(1, 1, 14, 14), colour, glyph);
        return image;
    };
    const QImage iPhotoSmall = small(applications[0].colour, photo);
    const QImage iDVDSmall = small(applications[3].colour, disc);
    const QImage apertureSmall = small(applications[5].colour, lens);
    out.putMasked("iPhotoIconSmall", "iPhotoIconSmallMask", iPhotoSmall);
    out.putMasked("iDVDIconSmall", "iDVDIconSmallMask", iDVDSmall);
    out.putMasked("ApertureIconSmall", "ApertureIconSmallMask", apertureSmall);
    // The same markers in Shelvana Menu's bundle, and as the icon row of its preview.
    out.putFile("menu/iPhotoIcon16x16a.png", iPhotoSmall);
    out.putFile("menu/iDVDIcon16x16a.png", iDVDSmall);
    out.putFile("menu/ApertureIcon16x16.png", apertureSmall);
    // Three 16-point markers with 2-point gaps, at x 0, 18 and 36: 36 + 16 = 52 = 16 × 3 + 4.
    QImage row = canvas(16 * 3 + 4, 16);
    QPainter rp;
    begin(rp, row);
    rp.drawImage(0, 0, iDVDSmall);
    rp.drawImage(18, 0, apertureSmall);
    rp.drawImage(36, 0, iPhotoSmall);
    rp.end();
    out.putFile("menu/iAppsIcons.png", row);

    auto lock = [](bool open) {
        QImage image = canvas(16, 16);
        QPainter p;
        begin(p, image);
        // Closed passes zero lift and swing; open lifts the shackle 2.5 points and swings it 28°.
        // The 10 × 8 body sits low so the shackle fits above it.
        padlock(p, QRectF(3, 7.5, 10, 8), amber, grey(110), open ? 2.5 : 0, open ? 28 : 0);
        return image;
    };
    out.putMasked("LockedPadlock", "LockedPadlockMask", lock(false));
    out.putMasked("UnlockedPadlock", "UnlockedPadlockMask", lock(true));
    out.putFile("menu/LockedPadlock16x16.png", lock(false));
    out.putFile("menu/UnlockedPadlock16x16.png", lock(true));

    QImage dot = canvas(14, 14);
    QPainter p;
    begin(p, dot);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(vertical(QRectF(2, 2, 10, 10), accent.lighter(125), accentDark));
    // The 1.5-point white stroke reaches 0.75 outside the ellipse, so it spans 1 .. 13 and stays
    // inside the 14-point canvas.
    p.drawEllipse(QRectF(1.75, 1.75, 10.5, 10.5));
    p.end();
    out.putMasked("blueDot", "dotMask", dot);
    QImage dot16 = canvas(16, 16);
    // The same painter is begun again on a second canvas, to centre the 14-point dot in the 16 ×
    // 16 file with a 1-point margin.
    begin(p, dot16);
    p.drawImage(1, 1, dot);
    p.end();
    out.putFile("menu/blueDot16x16.png", dot16);
}

void paintFolder(QPainter& p, const QRectF& r)
{
    // The back colour draws the tab, 42% wide and 30% tall, and a back panel from 10% down. The
    // front panel starts 24% down and covers most of it, leaving the tab and a strip of the back
    // showing.
    const QColor back(92, 158, 232), front(128, 186, 246);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * 0.42, r.height() * 0.3), 4, 4);
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.1, r.width(), r.height() * 0.9), 5, 5);
    p.setBrush(vertical(r, front.lighter(108), front.darker(104)));
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.24, r.width(), r.height() * 0.76), 5, 5);
}

void paintPhotoStack(QPainter& p, const QRectF& r)
{
    const QPointF c = r.center();
    const struct {
        double angle;
        QColor inside;
    } cards[] = {{-12, QColor(255, 190, 90)}, {7, QColor(120, 200, 140)}, {0, QColor(96, 170, 240)}};
    // The cards are drawn in order at −12°, 7° and 0°, so the level blue card ends on top. Each
    // card is 80% × 62% of r and centred after the translate; save and restore keep the rotations
    // from adding up.
    for (const auto& card : cards) {
        p.save();
        p.translate(c);
        p.rotate(card.angle);
        const QRectF photo(-r.width() * 0.4, -r.height() * 0.31, r.width() * 0.8, r.height() * 0.62);
        p.setPen(QPen(QColor(0, 0, 0, 60), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(photo, 3, 3);
        photoGlyph(p, photo.adjusted(3, 3, -3, -3), card.inside.darker(135), card.inside);
        p.restore();
    }
}

void paintRowPictures(ArtSink& out)
{
    auto make = [](void (*paint)(QPainter&, const QRectF&), const QRectF& where) {
        QImage image = canvas(72, 72);
        QPainter p;
        begin(p, image);
        paint(p, where);
        return image;
    };
    out.putMasked("ShvIconThumb", "ShvIconThumbMask", make(shelfEmblem, QRectF(4, 4, 64, 64)));
    out.putMasked("FolderIcon", "FolderIconMask", make(paintFolder, QRectF(4, 10, 64, 52)));
    out.putMasked("iPhoto7LibraryIcon", "iPhoto7LibraryIconMask", make(paintPhotoStack, QRectF(2, 6, 68, 60)));
    // The stack is painted a second time for the bundle's file.
    out.putFile("menu/iPhoto7LibraryIcon.png", make(paintPhotoStack, QRectF(2, 6, 68, 60)));

    QImage big = canvas(72, 72);
    QPainter p;
    begin(p, big);
    padlock(p, QRectF(14, 32, 44, 36), amber, grey(120));
    p.end();
    out.putMasked("BigLock", "BigLockMask", big);
    // big is 72 points times the scale in pixels; scaling it to 64 × scale with the ratio set back
    // to the scale makes the file 64 × 64 points.
    QImage lock64 = big.scaled(QSize(64, 64) * scale(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    lock64.setDevicePixelRatio(scale());
    out.putFile("menu/BIgLock64x64.png", lock64);
}

// The drawer's help button for a missing library: a dashed outline where the library
// should be, and the round "?" button in the hit box below.
QImage helpButton(bool pressed)
{
    QImage image = canvas(50, 50);
    QPainter p;
    begin(p, image);
    QPen dash(grey(150), 1.5, Qt::DashLine);
    p.setPen(dash);
    p.setBrush(QColor(255, 255, 255, 200));
    // The dashed outline ends at y 32.5 and the button starts at 27.5, so the button overlaps the
    // outline's lower edge.
    p.drawRoundedRect(QRectF(5.5, 2.5, 39, 30), 5, 5);
    const QRectF button(15.5, 27.5, 20, 20);
    // The pressed face starts from the darker accent and darkens it further.
    const QColor face = pressed ? accentDark.darker(118) : accent;
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(vertical(button, face.lighter(118), face.darker(106)));
    p.drawEllipse(button);
    questionGlyph(p, button, Qt::white);
    return image;
}

}

void paintIcons(ArtSink& out)
{
    paintApplicationIcons(out);
    paintMarkers(out);
    paintRowPictures(out);
    out.putMasked("HelpButton", "HelpButtonMask", helpButton(false));
    // The clicked look is stored under the unpressed button's mask name.
    out.putMasked("HelpButtonClicked", "HelpButtonMask", helpButton(true));
}
