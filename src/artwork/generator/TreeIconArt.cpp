// The 16 x 16 row pictures of the information tree. Each library generation has its
// own tint; the symbols are shared.
#include "ArtSink.h"
#include "Painters.h"
#include "Style.h"

using namespace style;

namespace {

// Draws the 16 x 16 pictures for the rows of the information tree. paintTreeIcons walks a table of
// picture name, mask name, kind and version. tint turns the version into a colour, and icon paints
// that kind on a fresh canvas through paintKind. Each result is handed to ArtSink::putMasked under
// both names. All coordinates are in a 16-unit space; the style scale set before the call decides
// how many device pixels each unit gets. Book, SmartAlbum, Flagged and Places use fixed colours
// and ignore the tint, so their pictures differ between versions only where the table lists them
// more than once.
enum class Kind {
    Library,
    Album,
    SmartAlbum,
    Book,
    Folder,
    Roll,
    SlideShow,
    Calendar,
    Subscribed,
    Published,
    Event,
    Events,
    LastImport,
    Flagged,
    Faces,
    Places
};

// Only versions 2, 4, 5, 6, 7 and 8 have their own colour. Any other version, such as the 9 used
// for the folder, last-import and places rows, gets the default (82, 108, 206).
QColor tint(int version)
{
    switch (version) {
    case 2: return QColor(104, 124, 156);
    case 4: return QColor(62, 132, 196);
    case 5: return QColor(46, 118, 222);
    case 6: return QColor(236, 126, 40);
    case 7: return QColor(30, 138, 206);
    case 8: return QColor(52, 150, 190);
    default: return QColor(82, 108, 206);
    }
}

// The border is the colour darkened by 130. The photo glyph is inset 1.5 on every side, so the
// Library front card (1.5, 5.5, 12, 9.5) gets a glyph box of (3, 7, 9, 6.5). The glyph's frame is
// drawn in the colour and its inside in the colour lightened by 160.
void card(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(QPen(c.darker(130), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 1.5, 1.5);
    photoGlyph(p, r.adjusted(1.5, 1.5, -1.5, -1.5), c, c.lighter(160));
}

// Both arcs are centred on (4, 12), with radii 8 and 14, and run from 0 to 90 degrees, which Qt
// counts in sixteenths of a degree anticlockwise from three o'clock. They therefore curve up and
// to the right. The outer arc reaches x = 18 and y = -2, so the canvas clips its ends.
void arcs(QPainter& p, const QColor& c, bool up)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(-4, 4, 16, 16), 0, 90 * 16);
    p.drawArc(QRectF(-10, -2, 28, 28), 0, 90 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(1, 11, 4, 4));
    QPainterPath arrow;
    // The arrow sits in the top-right corner. Going up, its apex is at y = 0.5 above a base at
    // 4.5; going down, the apex is at 5.5 below a base at 1.5.
    if (up) {
        arrow.moveTo(12, 0.5);
        arrow.lineTo(15.5, 4.5);
        arrow.lineTo(8.5, 4.5);
    } else {
        arrow.moveTo(12, 5.5);
        arrow.lineTo(15.5, 1.5);
        arrow.lineTo(8.5, 1.5);
    }
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void paintKind(QPainter& p, Kind kind, const QColor& c)
{
    // Fills are drawn without an outline unless a case sets a pen itself. The cases that do so
    // leave that pen set, which is harmless because the painter is discarded after this call.
    p.setPen(Qt::NoPen);
    switch (kind) {
    case Kind::Library:
        // The back card is drawn first and lighter, so the front card overlaps it.
        card(p, QRectF(3.5, 1.5, 11, 9), c.lighter(120));
        card(p, QRectF(1.5, 5.5, 12, 9.5), c);
        break;
    case Kind::Album:
        p.setBrush(vertical(QRectF(2, 1, 12, 14), c.lighter(115), c.darker(110)));
        p.drawRoundedRect(QRectF(2, 1, 12, 14), 2, 2);
        photoGlyph(p, QRectF(4.5, 4, 7, 6), Qt::white, c.lighter(150));
        break;
    case Kind::SmartAlbum: {
        const QColor purple(132, 86, 214);
        p.setBrush(vertical(QRectF(2, 1, 12, 14), purple.lighter(115), purple.darker(110)));
        p.drawRoundedRect(QRectF(2, 1, 12, 14), 2, 2);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 4.5, 6, 6));
        p.drawLine(QPointF(8, 2.8), QPointF(8, 12.2));
        p.drawLine(QPointF(3.3, 7.5), QPointF(12.7, 7.5));
        break;
    }
    case Kind::Book: {
        const QColor red(200, 70, 60);
        p.setBrush(red);
        p.drawRoundedRect(QRectF(3, 1, 11, 14), 1.5, 1.5);
        p.setBrush(red.darker(140));
        p.drawRect(QRectF(3, 1, 2.5, 14));
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRect(QRectF(7, 4, 5, 1.5));
        break;
    }
    case Kind::Folder: folderGlyph(p, QRectF(1, 1.5, 14, 13), c.lighter(120), false); break;
    case Kind::Roll:
        p.setBrush(grey(70));
        p.drawRoundedRect(QRectF(2, 3, 8, 11), 2, 2);
        p.setBrush(c);
        p.drawRect(QRectF(9, 5, 6, 7));
        p.setBrush(grey(200));
        p.drawRect(QRectF(4.5, 1.5, 3, 2));
        break;
    case Kind::SlideShow: {
        p.setBrush(vertical(QRectF(1, 2, 14, 12), c.lighter(115), c.darker(110)));
        p.drawRoundedRect(QRectF(1, 2, 14, 12), 2, 2);
        QPainterPath play;
        play.moveTo(6, 5);
        play.lineTo(11.5, 8);
        play.lineTo(6, 11);
        play.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(play);
        break;
    }
    case Kind::Calendar:
        p.setBrush(Qt::white);
        p.setPen(QPen(grey(150), 1));
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 12), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 70, 60));
        // The red header repeats the body's left, top and width and its corner radius, so the top
        // corners coincide.
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 4), 2, 2);
        p.setBrush(grey(110));
        // Three by two day squares at x = 3.5, 7, 10.5 and y = 8, 11.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                p.drawRect(QRectF(3.5 + i * 3.5, 8 + j * 3, 2, 2));
        break;
    case Kind::Subscribed: arcs(p, c, false); break;
    case Kind::Published: arcs(p, c, true); break;
    case Kind::Event:
        p.setBrush(c.lighter(135));
        p.drawRoundedRect(QRectF(4, 1, 10, 10), 2, 2);
        card(p, QRectF(1.5, 4.5, 11, 10), c);
        break;
    case Kind::Events:
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                // i + j == 1 picks the off-diagonal tiles (0, 1) and (1, 0), giving a
                // checkerboard. The tiles span 1.5 to 14.5.
                p.setBrush(j + i == 1 ? c.lighter(130) : c);
                p.drawRoundedRect(QRectF(1.5 + i * 7, 1.5 + j * 7, 6, 6), 1.5, 1.5);
            }
        break;
    case Kind::LastImport: {
        p.setBrush(grey(236));
        p.setPen(QPen(grey(140), 1));
        // A clock face centred on (8, 8). The two hands leave the centre toward (8, 4) and (11,
        // 9.5).
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 4), QPointF(8, 8));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
        break;
    }
    case Kind::Flagged: {
        const QColor orange(240, 132, 30);
        p.setBrush(grey(100));
        p.drawRect(QRectF(3, 1, 1.6, 14));
        QPainterPath flag;
        flag.moveTo(4.6, 1.5);
        flag.lineTo(14, 1.5);
        flag.lineTo(11.5, 5);
        flag.lineTo(14, 8.5);
        flag.lineTo(4.6, 8.5);
        flag.closeSubpath();
        p.setBrush(orange);
        p.drawPath(flag);
        break;
    }
    case Kind::Faces:
        p.setBrush(c);
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawRoundedRect(QRectF(2.5, 8.5, 11, 6.5), 3, 3);
        break;
    case Kind::Places: {
        const QColor red(222, 66, 58);
        QPainterPath pin;
        // The pin runs from its tip at (8, 15) up one side to the top at (8, 1) and back down the
        // other side. Its gradient spans the box it fits in.
        pin.moveTo(8, 15);
        pin.cubicTo(2, 9, 2.5, 1, 8, 1);
        pin.cubicTo(13.5, 1, 14, 9, 8, 15);
        p.setBrush(vertical(QRectF(2, 1, 12, 14), red.lighter(115), red.darker(110)));
        p.drawPath(pin);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 4, 4, 4));
        break;
    }
    }
}

// The canvas is sized at the current style scale, so the same call yields the twin when the scale
// is 2.
QImage icon(Kind kind, const QColor& c)
{
    QImage image = canvas(16, 16);
    QPainter p;
    begin(p, image);
    paintKind(p, kind, c);
    return image;
}

}

// The same kind appears under several versions with different tints; for example, Library appears
// for versions 2, 4, 5 and 7.
void paintTreeIcons(ArtSink& out)
{
    const struct {
        const char *name, *mask;
        Kind kind;
        int version;
    } icons[] = {
        {"v2LibraryIcon", "v2LibraryIconMask", Kind::Library, 2},
        {"v2AlbumIcon", "v2AlbumIconMask", Kind::Album, 2},
        {"v4LibraryIcon", "v4LibraryIconMask", Kind::Library, 4},
        {"v5LibraryIcon", "v5LibraryIconMask", Kind::Library, 5},
        {"v5AlbumIcon", "v5AlbumIconMask", Kind::Album, 5},
        {"v5SmartAlbumIcon", "v5SmartAblumIconMask", Kind::SmartAlbum, 5},
        {"v5BookIcon", "v5BookIconMask", Kind::Book, 5},
        {"v5FolderIcon", "v5FolderIconMask", Kind::Folder, 5},
        {"v5RollIcon", "v5RollIconMask", Kind::Roll, 5},
        {"v5SlideShowIcon", "v5SlideShowIconMask", Kind::SlideShow, 5},
        {"v5CalIcon", "v5CalIconMask", Kind::Calendar, 5},
        {"v6SubscribedIcon", "v6SubscribedIconMask", Kind::Subscribed, 6},
        {"v6PublishedIcon", "v6PublishedIconMask", Kind::Published, 6},
        {"v7LibraryIcon", "v7LibraryIconMask", Kind::Library, 7},
        {"v7EventIcon", "v7EventIconMask", Kind::Event, 7},
        {"v7EventsIcon", "v7EventsIconMask", Kind::Events, 7},
        {"v7LastImport", "v7LastImportMask", Kind::LastImport, 7},
        {"v7FlaggedIcon", "v7FlaggedIconMask", Kind::Flagged, 7},
        {"v7CalIcon", "v7CalIconMask", Kind::Calendar, 7},
        {"v8FacesIcon", "v8FacesIconMask", Kind::Faces, 8},
        {"v8PlacesIcon", "v8PlacesIconMask", Kind::Places, 8},
        {"v8FolderIcon", "v8FolderIconMask", Kind::Folder, 8},
        {"v9FolderIcon", "v9FolderIconMask", Kind::Folder, 9},
        {"v9LastImport", "v9LastImportMask", Kind::LastImport, 9},
        {"v9PlacesIcon", "v9PlacesIconMask", Kind::Places, 9},
    };
    // Each entry is painted once and stored under its picture name together with its mask name.
    for (const auto& i : icons)
        out.putMasked(i.name, i.mask, icon(i.kind, tint(i.version)));
    // On the selected row the published badge is drawn white over the highlight.
    out.putMasked("v6PublishedIconSelected", "v6PublishedIconMask", icon(Kind::Published, Qt::white));
}
