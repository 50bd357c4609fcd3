// Painting of the library rows: the background stage (bands, highlight, thumbnail
// column) and the text stage (name and path lines, status icons, edge lines).
#include "mainwindow/ListWindow.h"

#include "artwork/Artwork.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/excetptionTracker.h"
#include "framework/FileName.h"
#include "framework/Picture.h"
#include "mainwindow/LibraryRowGeometry.h"
#include "mainwindow/LibraryRowText.h"
#include "mainwindow/LibraryTargets.h"
#include "mainwindow/ListBox3.h"

#include <QPainter>
#include <array>

namespace {
// Even rows are white and odd rows pale blue. The focused colours are used only when the selected
// row's list has the focus.
const QColor evenBand(255, 255, 255);
const QColor oddBand(237, 243, 254);
const QColor focusedTopLine(61, 123, 218);
const QColor unfocusedTopLine(153, 153, 153);
const QColor focusedSeparator(52, 102, 190);
const QColor separator(217, 217, 217);
const QColor thumbFrame(128, 128, 128);

// Dimmed text is italic grey. It is used for rows whose library folder is missing, and for path
// lines that pathLine marks as dimmed.
enum TextStyle { Plain, Dimmed };
constexpr int nameLineSize = 12;
constexpr int pathLineSize = 10;
constexpr int lineShift = 8;

bool isLocked(const ListBox3* list, int row)
{
    // Column 4 holds "true", in any letter case, for a locked row.
    return list->Cell(row, 4).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void setTextStyle(QPainter& g, TextStyle style, bool selected)
{
    QFont font = g.font();
    font.setItalic(style == Dimmed);
    g.setFont(font);
    // A selected row lies on the highlight picture, so its text is lighter than that of other
    // rows.
    if (style == Dimmed)
        g.setPen(selected ? QColor(195, 195, 195) : QColor(115, 115, 115));
    else
        g.setPen(selected ? Qt::white : Qt::black);
}

void setTextSize(QPainter& g, int pixels)
{
    QFont font = g.font();
    font.setPixelSize(pixels);
    // Bold is cleared here; the name line sets its own boldness afterwards.
    font.setBold(false);
    g.setFont(font);
}

void drawStretched(QPainter& g, const Picture& picture, const QRect& into)
{
    // The smooth-scaling hint is saved and restored around the draw, so that it does not carry
    // over to later drawing on this painter.
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(into, picture.image(g));
    g.restore();
}

// Draws a line of text shortened to fit `width`; nothing when no form of it fits.
void drawLine(QPainter& g, const QString& text, int x, int y, int width)
{
    const QString fitted = MainModule::ellipsisString(text, width, false, g.fontMetrics());
    // ellipsisString returns an empty string when not even a shortened form fits; nothing is drawn
    // then.
    if (!fitted.isEmpty())
        g.drawText(x, y, fitted);
}

QSize sizeOf(const PicturePtr& picture)
{
    return picture ? picture->size() : QSize();
}

// The picture of a row's thumbnail column: the big padlock for a locked row, else
// the picture its code names. A slot without its picture yet (thumbnails arrive
// after the refresh) shows the program's icon, as a thumbnail that cannot be read does.
PicturePtr rowPicture(const class ListWindow& w, const ListBox3* list, int row)
{
    if (isLocked(list, row)) {
        const PicturePtr lock = BigLock();
        // The mask is drawn into the shared lock picture only once, the first time it lacks one.
        if (!lock->hasMask())
            lock->drawIntoMask(*BigLockMask(), 0, 0);
        return lock;
    }
    const std::vector<PicturePtr>& pictures = w.thumbNails;
    // Column 2 holds the row's slot code. For example, with five slots, code 3 and slot 3 filled,
    // slot 3 is used. With code 7, or an empty slot 3, slot 0 is used if it is filled, else the
    // program's icon.
    const int code = list->Cell(row, 2).toInt();
    if (MainModule::isInRange(code, 0, int(pictures.size()) - 1) && pictures[code])
        return pictures[code];
    return !pictures.empty() && pictures.front() ? pictures.front() : ShvIconThumb();
}

LibraryRowGeometry::RowMarks marksOf(const class ListWindow& w, const ListBox3* list, int row)
{
    LibraryRowGeometry::RowMarks marks;
    // A non-empty column 3 means the row has a password.
    marks.hasPassword = !list->Cell(row, 3).isEmpty();
    marks.locked = isLocked(list, row);
    marks.iPhoto = row == w.regiPhotoIndex;
    marks.apps = row == w.regiAppsIndex;
    marks.aperture = row == w.regApertureIndex;
    marks.registerOnQuit = row == w.registerOnQuitIndex;
    return marks;
}

LibraryRowGeometry::IconSizes iconSizesOf(const class ListWindow& w)
{
    // The sizes follow the order of the icons array in drawIcons. The locked padlock's size stands
    // for either padlock.
    return {sizeOf(w.lockedPic), sizeOf(w.regiPhotoPic), sizeOf(w.regiAppsPic), sizeOf(w.regAperturePic),
            sizeOf(w.registerOnQuitIcon)};
}

void drawIcons(QPainter& g, const class ListWindow& w, int cellWidth, int rowHeight,
               const LibraryRowGeometry::RowMarks& marks)
{
    const std::array<PicturePtr, 5> icons{marks.locked ? w.lockedPic : w.unlockedPic, w.regiPhotoPic, w.regiAppsPic,
                                          w.regAperturePic, w.registerOnQuitIcon};
    // place.icon indexes that five-slot array; a slot with no picture draws nothing.
    for (const auto& place : LibraryRowGeometry::iconPlaces(cellWidth, rowHeight, marks, iconSizesOf(w)))
        if (const PicturePtr& icon = icons[place.icon])
            g.drawImage(place.topLeft, icon->image(g));
}

// The second line of the two-line path modes.
void drawPathLine(QPainter& g, const LibraryTarget& target, bool locked, TextStyle baseStyle, bool selected, QPoint at,
                  int width)
{
    const FolderItem& folder = target.folder;
    // A target that does not exist gets empty folder names; pathLine then decides the text and
    // whether it is dimmed.
    const LibraryRowText::PathLine line =
        LibraryRowText::pathLine(MainModule::pathMode, locked, target.existing,
                                 target.existing
                                     ? LibraryRowText::FolderNames{folder.displayName(), folder.displayName(),
                                                                   target.volumeName.value_or(QString()),
                                                                   FileName::shown(folder.posixPath())}
                                     : LibraryRowText::FolderNames{});
    setTextStyle(g, line.dimmed ? Dimmed : baseStyle, selected);
    setTextSize(g, pathLineSize);
    g.setLayoutDirection(Qt::LeftToRight); // a place, in a right-to-left layout too
    drawLine(g, LibraryRowText::withoutLibraryExtension(line.text), at.x(), at.y(), width);
}
} // namespace

// ---- Background ------------------------------------------------------------------

bool ListWindow::LibraryList_CellBackgroundPaint(QPainter& g, int row, int column)
{
    ListBox3* list = LibraryList();
    // Rows outside the list get no background from here.
    if (!MainModule::isInRange(row, 0, list->ListCount() - 1))
        return false;
    const QRect cell(0, 0, list->columnWidth(column), list->DefaultRowHeight());
    g.fillRect(cell, row % 2 == 0 ? evenBand : oddBand);
    QColor lines = separator;
    if (row == list->ListIndex()) {
        // The selected row's highlight picture is stretched over the whole cell, and a top line is
        // drawn in the focused or unfocused colour.
        drawStretched(g, list->hasFocus ? *RowHighlight() : *RowHighlightGray(), cell);
        g.setPen(list->hasFocus ? focusedTopLine : unfocusedTopLine);
        g.drawLine(0, 0, cell.width() - 1, 0);
        if (list->hasFocus)
            lines = focusedSeparator;
    }
    if (column == 0 && thumbNailMode) {
        // Locked rows show the padlock instead, so only unlocked rows report their slot code, on
        // every paint of their cell.
        if (!isLocked(list, row))
            emit thumbnailShown(list->Cell(row, 2).toInt());
        const PicturePtr picture = rowPicture(*this, list, row);
        const int height = cell.height();
        // thumbSpace is kept in the window because the text stage reads it through textOffset to
        // place the text to the right of the thumbnail column.
        thumbSpace = LibraryRowGeometry::thumbSpace(widestThumb(), height);
        const QRect place = LibraryRowGeometry::thumbRect(thumbSpace, height, picture->size());
        drawStretched(g, *picture, place);
        g.setPen(lines);
        // The divider after the thumbnail column is two pixels wide, in the row's separator
        // colour.
        g.drawLine(thumbSpace, 0, thumbSpace, height);
        g.drawLine(thumbSpace + 1, 0, thumbSpace + 1, height);
        g.setPen(thumbFrame);
        g.drawRect(place.adjusted(0, 0, -1, -1));
    }
    // Only the last row draws a bottom line, which closes the list.
    if (row == list->ListCount() - 1) {
        g.setPen(lines);
        g.drawLine(0, cell.height() - 1, cell.width() - 1, cell.height() - 1);
    }
    return true;
}

int ListWindow::widestThumb()
{
    try {
        QList<QSize> pictures;
        // Every slot except the last counts. An empty slot counts by its recorded size when
        // thumbSizes has an entry for it.
        for (size_t slot = 0; slot + 1 < thumbNails.size(); ++slot) {
            if (thumbNails[slot])
                pictures.append(thumbNails[slot]->size());
            else if (slot < thumbSizes.size())
                pictures.append(thumbSizes[slot]);
        }
        return LibraryRowGeometry::widestThumb(ShvIconThumb()->width(), pictures);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.widestThumb");
    }
}

// ---- Text ------------------------------------------------------------------------

const LibraryTarget& ListWindow::paintedTarget(int row, const QString& entry)
{
    const quint64 paint = LibraryList()->paintNumber();
    PaintedTarget& last = m_paintedTarget;
    // The resolved target is reused while paint number, row and entry stay the same. For example,
    // columns 0 and 1 of row 2 in paint 5 resolve the entry once. Paint number 0 always resolves
    // anew.
    if (paint == 0 || last.paint != paint || last.row != row || last.entry != entry) {
        const bool volume = LibraryRowText::showsVolume(MainModule::pathMode);
        last = {paint, row, entry,
                LibraryTargets::ofEntry(entry,
                                        volume ? LibraryTargets::Volume::Named : LibraryTargets::Volume::Unasked)};
    }
    return last.target;
}

bool ListWindow::LibraryList_CellTextPaint(QPainter& g, int row, int column, int, int y)
{
    ListBox3* list = LibraryList();
    const int cellWidth = list->columnWidth(column);
    const bool selected = row == list->ListIndex();
    const bool locked = isLocked(list, row);
    // A locked row's column 1 shows a centred, dimmed "n/a" in place of its text.
    if (column == 1 && locked) {
        setTextStyle(g, Dimmed, selected);
        const QString na = QStringLiteral("n/a");
        g.drawText(LibraryRowGeometry::centredX(cellWidth, g.fontMetrics().horizontalAdvance(na)), y, na);
        return true;
    }

    const QString entry = list->Cell(row, 0);
    const LibraryTarget& target = paintedTarget(row, entry);
    QFont font = g.font();
    font.setBold(false);
    g.setFont(font);
    const int offset = LibraryRowGeometry::textOffset(thumbNailMode, thumbSpace);
    const LibraryRowGeometry::RowMarks marks = marksOf(*this, list, row);
    const int textWidth = LibraryRowGeometry::textWidth(cellWidth, offset, marks, iconSizesOf(*this));
    // A row whose folder is missing is dimmed, unless it is locked.
    const TextStyle baseStyle = target.existing || locked ? Plain : Dimmed;
    setTextStyle(g, baseStyle, selected);
    // Columns other than 0 only set their text style here and return false.
    if (column != 0) {
        g.setLayoutDirection(Qt::LeftToRight); // a date, in a right-to-left layout too
        return false;
    }

    // The name line, with the default library's mark.
    QString name = LibraryRowText::withoutLibraryExtension(FileName::shown(entry));
    bool bold = false;
    // The default library is matched by POSIX path. The match also records that the default
    // library is in the list.
    if (!defaultLibrary.isNil() && !target.folder.isNil() && target.folder.posixPath() == defaultLibrary.posixPath()) {
        name += QStringLiteral(" (Default Library)");
        bold = true;
        defaultLibraryInList = true;
    }
    // In the two-line modes, the name sits 8 pixels above the row's baseline y and the path 8
    // pixels below it. For example, with y = 20 the name is at 12 and the path at 28.
    const bool twoLines = MainModule::pathMode > 0;
    QFont nameFont = g.font();
    if (twoLines)
        nameFont.setPixelSize(nameLineSize);
    nameFont.setBold(bold);
    g.setFont(nameFont);
    drawLine(g, name, offset, twoLines ? y - lineShift : y, textWidth);

    if (twoLines)
        drawPathLine(g, target, locked, baseStyle, selected, {offset, y + lineShift}, textWidth);

    drawIcons(g, *this, cellWidth, list->DefaultRowHeight(), marks);
    // The cell's right edge gets a two-pixel line, blue only on the selected row of a focused
    // list.
    g.setPen(selected && list->hasFocus ? focusedSeparator : separator);
    const int height = list->DefaultRowHeight();
    g.drawLine(cellWidth - 1, 0, cellWidth - 1, height);
    g.drawLine(cellWidth - 2, 0, cellWidth - 2, height);
    return true;
}
