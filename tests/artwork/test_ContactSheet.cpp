// Draws every picture of the catalogue onto one sheet, as its users show it (masks
// drawn in), with the pieces that work together assembled: the button bars of both
// looks, the path-mode segments, the launch button with each application, a framed
// panel. The sheet is written to the build folder for a person to look at.
#include "MaskTable.h"

#include "artwork/Artwork.h"

#include <QFont>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Finds the catalogue entry by name and returns what its accessor gives, or nullptr when no entry
// has that name. Every caller in this file dereferences the result at once, so each name used here
// must be in the catalogue.
PicturePtr named(const QString& name)
{
    for (const PictureEntry& e : pictureCatalogue())
        if (name == e.name)
            return e.accessor();
    return nullptr;
}

// For each mask use, draws the mask picture into each picture it lists. The test runs this before
// anything is drawn, so the sheet shows the pictures with their masks drawn in.
void applyMasks()
{
    for (const MaskUse& use : maskUses())
        for (const QString& name : use.pictures)
            named(name)->drawIntoMask(*named(use.mask));
}

// Draws the picture at its own size, with its top-left corner at (x, y).
void draw(QPainter& p, int x, int y, const QString& name)
{
    p.drawImage(x, y, named(name)->image());
}

// A row of pictures placed edge to edge; returns the x after the last.
int strip(QPainter& p, int x, int y, const QStringList& names, int gap = 0)
{
    for (const QString& name : names) {
        draw(p, x, y, name);
        // Each picture moves x on by its width plus the gap, and the gap is added after the last
        // one too. Two 20-wide pictures from x 10 with gap 2 give 10 + 22 + 22 = 54.
        x += named(name)->width() + gap;
    }
    return x;
}

// Fills a band 160 high from top with the assembled pieces. The test's catalogue grid starts at y
// 175, just below it. The 13-pixel font set here is what the segment captions use.
void assemblies(QPainter& p, int top)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    p.setFont(font);
    // The metal look on the window grey, the second look on its 180 grey.
    p.fillRect(0, top, 1280, 160, QColor(226, 226, 226));
    // This darker patch spans x 630 to 880, behind the second look's strips, which start at x 640.
    p.fillRect(630, top, 250, 160, QColor(180, 180, 180));
    // Five rows, each a state of the five metal buttons. Row i is drawn at y top + 8 + 30 i.
    const QStringList metalStates[] = {
        {"AddButton", "RefreshButton", "InfoButton", "LockButton", "ThumbsButton"},
        {"AddButtondown", "RefreshButtondown", "InfoButtonDown", "LockButtonDown", "ThumbsButtonDown"},
        {"AddButtonDisabled", "RefreshButtonDisabled", "InfoButtonDisabled", "LockButtonDisabled",
         "ThumbsButtonDisabled"},
        {"AddButtonNew", "RefreshButton2", "InfoButtonPressed", "InfoButtonDownDisabled", "ThumbsButtonPressed"},
        {"AddButtonNewdown", "RefreshButton2down", "AddButtonDisabledNew", "RefreshButton2Disabled",
         "ThumbsButtonDownDisabled"},
    };
    const QStringList leopardStates[] = {
        {"addButtonL", "refreshButtonL", "infoButtonL", "LockButtonL"},
        {"addButtonDownL", "refreshButtonDownL", "infoButtonDownL", "LockButtonDownL"},
        {"addButtonDisabledL", "refreshButtonDisabledL", "infoButtonDisabledL", "LockButtonDisabledL"},
        {"addButtonNewL", "refreshButton2L", "infoButtonPressedL", "LockButtonL"},
        {"addButtonDownNewL", "refreshButtonDown2L", "addButtonDisabledNewL", "addButtonDownDisabledNewL"},
    };
    const QStringList thumbsL = {"thumbsButtonL", "thumbsButtonDownL", "thumbsButtonPressedL", "thumbsButtonDisabledL",
                                 "thumbsButtonL"};
    // The same index reads metalStates, leopardStates and thumbsL, so all three must keep five
    // rows.
    for (int i = 0; i < 5; ++i) {
        strip(p, 10, top + 8 + i * 30, metalStates[i], 2);
        // The second look's strip has no gap, and its returned x puts the thumbs button 20 pixels
        // past its end.
        const int x = strip(p, 640, top + 8 + i * 30, leopardStates[i]);
        draw(p, x + 20, top + 8 + i * 30, thumbsL[i]);
    }
    // Path-mode segments, captions as the button draws them.
    const QStringList segmentRows[] = {
        {"LSelected", "MNotSelected", "MNotSelected", "RNotSelected"},
        {"LNotSelectedPressed", "MSelected", "MSelectedPressed", "RSelectedPressed"},
    };
    const QString captions[] = {"Name", "Folder", "Drive", "Path"};
    for (int row = 0; row < 2; ++row) {
        int x = 200;
        for (int i = 0; i < 4; ++i) {
            // Each segment takes a 60-pixel step whatever its width. Its caption is centred in a
            // 60 by 25 box over it, and the second row sits 32 pixels lower.
            draw(p, x, top + 8 + row * 32, segmentRows[row][i]);
            p.setPen(Qt::black);
            p.drawText(QRect(x, top + 8 + row * 32, 60, 25), Qt::AlignCenter, captions[i]);
            x += 60;
        }
    }
    // Slider: track stretched over 11 x 40, thumb at three places.
    const char* thumbs[] = {"SmallSliderThumb",  "SmallSliderThumbClicked",  "SmallSliderThumbDisabled",
                            "SmallSliderThumbL", "SmallSliderThumbClickedL", "SmallSliderThumbDisabledL"};
    for (int i = 0; i < 6; ++i) {
        const int x = 200 + i * 22, y = top + 80;
        // i % 3 picks the state: 0 normal, 1 clicked, 2 disabled. The disabled thumbs get the
        // disabled track, and each state moves the thumb 14 pixels down the 40-high track (0, 14,
        // 28). The six slots are 22 pixels apart from x 200.
        p.drawImage(QRect(x, y, 11, 40), named(i % 3 == 2 ? "smallSliderTrackDisabled" : "smallSliderTrack")->image());
        draw(p, x, y + (i % 3) * 14, thumbs[i]);
    }
    // Launch button faces with each application's icon over them.
    const char* faces[] = {"GreenGoButton", "YellowGoButton",   "RedGoButton",
                           "BlueGoButton",  "GoButtonSelected", "GreenGoButton"};
    const char* icons[] = {"iPhotoIcon", "iMovie08Icon", "iMovieIconDisabled", "iDVDIcon", "iWebIcon", "ApertureIcon"};
    for (int i = 0; i < 6; ++i) {
        // Three columns 56 apart and two rows 46 apart. For example, i = 4 gives column 1, row 1:
        // x 501, y top + 54. The icon is drawn over its face at the same corner.
        const int x = 445 + (i % 3) * 56, y = top + 8 + (i / 3) * 46;
        draw(p, x, y, faces[i]);
        draw(p, x, y, icons[i]);
    }
    // A framed panel, as the warning dialog places the pieces.
    const int fx = 900, fy = top + 2;
    // Only the left 64 columns of the background, all 156 rows high, are stretched over the 260 by
    // 156 panel.
    p.drawImage(QRect(fx, fy, 260, 156), named("WindowBGPanther")->image(), QRect(0, 0, 64, 156));
    p.fillRect(fx + 12, fy + 12, 236, 132, QColor(203, 203, 203));
    // r and b are where the right and bottom corner pieces go: with fx 900, r = 1143 and b = fy +
    // 137. The corners sit at (fx+8, fy+8), (r, fy+8), (fx+8, b) and (r, b). The left and right
    // edges are stretched 9 wide over the 118 rows from fy + 19 to b. The top and bottom edges are
    // stretched 5 high over the 226 columns from fx + 17 to r.
    const int r = fx + 12 + 236 - 5, b = fy + 12 + 132 - 7;
    draw(p, fx + 8, fy + 8, "UpperLeft");
    p.drawImage(QRect(fx + 8, fy + 19, 9, b - fy - 19), named("LeftPic")->image());
    draw(p, fx + 8, b, "LowerLeft");
    p.drawImage(QRect(fx + 17, fy + 8, r - fx - 17, 5), named("TopPic")->image());
    draw(p, r, fy + 8, "UpperRight");
    // The bottom edge goes 6 pixels below b.
    p.drawImage(QRect(fx + 17, b + 6, r - fx - 17, 5), named("BottomPic")->image());
    p.drawImage(QRect(r, fy + 19, 9, b - fy - 19), named("RightPic")->image());
    draw(p, r, b, "LowerRight");
    draw(p, fx + 25, fy + 19, "AnimatedPadlock01");
    draw(p, fx + 65, fy + 19, "AnimatedPadlock09");
    draw(p, fx + 105, fy + 19, "AnimatedPadlock17");
    draw(p, fx + 150, fy + 25, "capslockindicator");
    draw(p, fx + 180, fy + 30, "LeftArrow");
    draw(p, fx + 195, fy + 30, "RightArrowDown");
    // A selected row with its markers.
    p.drawImage(QRect(fx + 20, fy + 70, 220, 21), named("RowHighlight")->image());
    // White replaces the black pen left by the captions, and it stays set for the second row's
    // label too.
    p.setPen(Qt::white);
    p.drawText(QRect(fx + 26, fy + 70, 120, 21), Qt::AlignVCenter, "Holidays");
    strip(p, fx + 150, fy + 72, {"LockedPadlock", "iPhotoIconSmall", "iDVDIconSmall", "ApertureIconSmall", "blueDot"},
          2);
    p.drawImage(QRect(fx + 20, fy + 95, 220, 21), named("RowHighlightGray")->image());
    p.drawText(QRect(fx + 26, fy + 95, 120, 21), Qt::AlignVCenter, "Family");
    strip(p, fx + 150, fy + 97, {"UnlockedPadlock", "v6PublishedIconSelected"}, 2);
}

}

TEST(ContactSheet, AllPicturesOnOneSheet)
{
    // The masks must be drawn in before any picture is drawn, here or in assemblies.
    applyMasks();
    const int width = 1280, cellHeight = 18, gap = 10;
    // The sheet is made taller than needed and cut down to the rows used before saving.
    QImage sheet(width, 1900, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    assemblies(p, 0);

    QFont font("DejaVu Sans");
    font.setPixelSize(9);
    p.setFont(font);
    int x = gap, y = 175, rowHeight = 0;
    for (const PictureEntry& e : pictureCatalogue()) {
        const QImage image = named(e.name)->image();
        // Heights are capped at 120, so the tall backgrounds show only their top 120 rows.
        const QSize shown(image.width(), std::min(image.height(), 120)); // the tall backgrounds, cut
        // A cell is at least 78 wide, so a narrow picture's cell is still 78 wide for its label.
        const int cellWidth = std::max(shown.width(), 78);
        // A row wraps when the cell would pass width - gap. The next row starts below the row's
        // tallest picture, the label height and the gap: a row whose tallest is 120 moves y down
        // by 148.
        if (x + cellWidth > width - gap) {
            x = gap;
            y += rowHeight + cellHeight + gap;
            rowHeight = 0;
        }
        // A checkerboard behind, so transparency shows.
        for (int cy = 0; cy < shown.height(); cy += 6)
            for (int cx = 0; cx < shown.width(); cx += 6)
                p.fillRect(x + cx, y + cy, std::min(6, shown.width() - cx), std::min(6, shown.height() - cy),
                           ((cx + cy) / 6) % 2 ? QColor(200, 200, 200) : QColor(250, 250, 250));
        // Only the shown rectangle of the image is drawn, which cuts the tall pictures.
        p.drawImage(QPoint(x, y), image, QRect(QPoint(0, 0), shown));
        p.setPen(QColor(60, 60, 60));
        // The label "number name" goes one pixel under the picture, in a box as wide as the cell.
        p.drawText(QRect(x, y + shown.height() + 1, cellWidth, cellHeight), Qt::AlignLeft | Qt::AlignTop,
                   QString("%1 %2").arg(e.number).arg(e.name));
        x += cellWidth + gap;
        rowHeight = std::max(rowHeight, shown.height());
    }
    // The painter is ended before the sheet is copied and saved.
    p.end();
    // The kept height reaches past the last row: its y, its tallest picture, its label and a gap.
    const QImage used = sheet.copy(0, 0, width, y + rowHeight + cellHeight + gap);
    const QByteArray dir = qgetenv("SHV_BUILD_DIR");
    // Without SHV_BUILD_DIR the test stops here and saves nothing.
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_TRUE(used.save(QString::fromLocal8Bit(dir) + "/artwork-contact-sheet.png"));
}
