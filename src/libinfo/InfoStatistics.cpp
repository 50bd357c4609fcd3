/*
 * Builds the drawer's statistics text for one information-tree row from the loaded album
 * dictionary. AlbumTypeCounts tallies the library's albums by type once. buildStatistics then
 * picks its lines by the library's major version and by the row's id or album type, fetching
 * further values through MainModule lookups. groupedCount formats every count. overviewText covers
 * the case where no library is selected.
 */
#include "libinfo/InfoStatistics.h"

#include "libinfo/MainModuleAlbumData.h"

#include <QStringList>

namespace {

bool is(const QString& type, const char* name)
{
    return type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Every line ends in a newline, so lines are simply joined one after another.
QString line(const QString& label, const QString& value)
{
    return label + value + QLatin1Char('\n');
}

QString countLine(const QString& label, qint64 count)
{
    return line(label, groupedCount(count));
}

// A lookup that found nothing returns "(error)", which counts as 0. Any other non-numeric text
// also reads 0 through toInt.
int countValue(const QString& text)
{
    return text == QLatin1String("(error)") ? 0 : text.toInt();
}

// Library-level totals come from the counts passed in, which ofLibrary tallied over every album.
QString libraryTotals(const AlbumTypeCounts& counts)
{
    return countLine(QStringLiteral("Regular Albums: "), counts.album)
         + countLine(QStringLiteral("Smart Albums: "), counts.smartAlbum)
         + countLine(QStringLiteral("Folders: "), counts.folder) + countLine(QStringLiteral("Books: "), counts.book)
         + countLine(QStringLiteral("Slide Shows: "), counts.slideShow);
}

// Unlike libraryTotals, these totals are counted afresh from the dictionary for this folder id on
// each call, one lookup per type.
QString folderTotals(const PlistDictionary& root, int id)
{
    using MainModule::albumTypeCountForFolder;
    return countLine(QStringLiteral("Regular Albums: "),
                     albumTypeCountForFolder(root, id, QStringLiteral("Regular"), true))
         + countLine(QStringLiteral("Smart Albums: "), albumTypeCountForFolder(root, id, QStringLiteral("Smart"), true))
         + countLine(QStringLiteral("Folders: "), albumTypeCountForFolder(root, id, QStringLiteral("Folder"), true))
         + countLine(QStringLiteral("Books: "), albumTypeCountForFolder(root, id, QStringLiteral("Book"), true))
         + countLine(QStringLiteral("Slide Shows: "),
                     albumTypeCountForFolder(root, id, QStringLiteral("Slideshow"), true));
}

// Each value is looked up by the slide show's album id. A missing one prints as "(error)" on its
// line.
QString slideShowLines(const PlistDictionary& root, int id, const std::function<QString(const QString&)>& fitLine)
{
    const auto value = [&](const char* key) { return MainModule::valueForAlbumKey(root, id, QLatin1String(key)); };
    const QString error = QStringLiteral("(error)");
    QString text = line(QStringLiteral("Seconds Per Slide: "), value("SecondsPerSlide"))
                 + line(QStringLiteral("Play Music: "), value("PlayMusic"));
    QString music;
    // A song path wins over a playlist, and only its last path part is shown: "/a/b/Tune.m4a"
    // gives "Song: Tune.m4a". With neither value, the music line is left out.
    if (const QString song = value("SongPath"); song != error)
        music = QStringLiteral("Song: ") + song.section(QLatin1Char('/'), -1);
    else if (const QString playlist = value("PlaylistName"); playlist != error)
        music = QStringLiteral("Playlist: ") + playlist;
    if (!music.isEmpty())
        text += fitLine(music) + QLatin1Char('\n');
    return text + line(QStringLiteral("Repeat: "), value("RepeatSlideShow"))
         + line(QStringLiteral("Transition: "), value("TransitionName"));
}

} // namespace

// Each call raises one counter, except Published, which counts both as an album and as published.
// Any unmatched type, an empty one included, goes to unknownRoll.
void AlbumTypeCounts::add(const QString& type)
{
    if (is(type, "Regular")) {
        ++album;
    } else if (is(type, "Subscribed")) {
        ++subscribed;
    } else if (is(type, "Published")) {
        ++album;
        ++published;
    } else if (is(type, "Book")) {
        ++book;
    } else if (is(type, "Folder")) {
        ++folder;
    } else if (is(type, "Smart")) {
        ++smartAlbum;
    } else if (is(type, "Slideshow")) {
        ++slideShow;
    } else if (is(type, "Special Roll")) {
        ++specialRoll;
    } else if (is(type, "Special Month")) {
        ++specialMonth;
    } else if (is(type, "Selected Event Album")) {
        ++selectedEventAlbum;
    } else if (is(type, "Shelf") || is(type, "Flagged")) {
        ++shelf;
    } else {
        ++unknownRoll;
    }
}

AlbumTypeCounts AlbumTypeCounts::ofLibrary(const PlistDictionary& root, int majorVersion)
{
    AlbumTypeCounts counts;
    const PlistArray albums = MainModule::CFArrayForKey(root, QStringLiteral("List of Albums"));
    // A missing album list gives zero albums rather than a failure; entries that are not
    // dictionaries are skipped below.
    const int count = albums.isNil() ? 0 : albums.count();
    for (int i = 0; i < count; ++i) {
        const PlistValue entry = albums.at(i);
        if (!entry.is(PlistKind::Dictionary))
            continue;
        const PlistDictionary album = entry.toDictionary();
        // Version 2 albums carry no type key, so the name decides. The Photo Library album is not
        // counted, Last Import counts as a special roll, and every other name counts as a regular
        // album.
        if (majorVersion == 2) {
            const QString name = MainModule::stringForKey(album, QStringLiteral("AlbumName"));
            if (!is(name, "Photo Library"))
                counts.add(is(name, "Last Import") ? QStringLiteral("Special Roll") : QStringLiteral("Regular"));
        } else if (!album.hasKey(QStringLiteral("Master")) && album.hasKey(QStringLiteral("Album Type"))) {
            // In later versions, an album holding the Master key is the library itself and is
            // skipped, as is an album with no type.
            counts.add(MainModule::stringForKey(album, QStringLiteral("Album Type")));
        }
    }
    return counts;
}

Statistics buildStatistics(const PlistDictionary& root, int major, const StatisticsRow& row,
                           const AlbumTypeCounts& counts, int libraryPhotoCount,
                           const std::function<QString(const QString&)>& fitLine)
{
    Statistics result;
    // With no dictionary, or a selection outside the tree, the result has empty text and no count.
    if (root.isNil() || row.index < 0 || row.index >= row.rowCount)
        return result;
    // Version 2 looks the row up by its display name instead of an id. It adds the album total
    // only for row 0.
    if (major == 2) {
        const int photos = countValue(MainModule::valueForAlbumName(root, row.name, QStringLiteral("PhotoCount")));
        result.selectedCount = photos;
        result.text = countLine(QStringLiteral("Photos: "), photos);
        if (row.index == 0)
            result.text += countLine(QStringLiteral("Albums: "), counts.album);
        return result;
    }
    int n = 0;
    QString kind, label;
    // Negative ids mark the tree's special rows. Events counts the roll list and Faces counts the
    // face dictionary. Places has no count, so it shows 0. Any other negative id leaves n at 0 and
    // kind empty.
    if (row.id == -100) {
        kind = QStringLiteral("Events");
        const PlistArray rolls = MainModule::CFArrayForKey(root, QStringLiteral("List of Rolls"));
        n = rolls.isNil() ? 0 : rolls.count();
    } else if (row.id == -101) {
        kind = label = QStringLiteral("Faces");
        const PlistDictionary faces = MainModule::CFDictionaryForKey(root, QStringLiteral("List of Faces"));
        n = faces.isNil() ? 0 : faces.count();
    } else if (row.id == -102) {
        kind = label = QStringLiteral("Places");
    } else if (row.id >= 0) {
        n = countValue(MainModule::valueForAlbumKey(root, row.id, QStringLiteral("PhotoCount")));
        kind = MainModule::valueForAlbumKey(root, row.id, QStringLiteral("Album Type"));
        // An album with no type value is described as the library's Master album.
        if (kind == QLatin1String("(error)"))
            kind = QStringLiteral("Master");
    }
    // Version 4 shows only the photo count, adding regular and smart totals on the library row.
    if (major == 4) {
        result.selectedCount = n;
        result.text = countLine(QStringLiteral("Photos: "), n);
        if (is(kind, "Master"))
            result.text += countLine(QStringLiteral("Regular Albums: "), counts.album)
                         + countLine(QStringLiteral("Smart Albums: "), counts.smartAlbum);
        return result;
    }
    // Versions 0, 1, 3 and anything above 9 end here with empty text and no count.
    if (major < 5 || major > 9)
        return result;
    result.selectedCount = n;
    // The Events row shows the event count together with the library's item count, which the
    // caller passes in.
    if (is(kind, "Events")) {
        result.text = countLine(QStringLiteral("Events: "), n) + countLine(QStringLiteral("Items: "), libraryPhotoCount)
                    + libraryTotals(counts);
        return result;
    }
    // Other rows start with an Items line, or a Faces or Places line by label. An album of 1234
    // photos gives "Items: 1,234".
    result.text = countLine((label.isEmpty() ? QStringLiteral("Items") : label) + QStringLiteral(": "), n);
    // One extra block then follows by type: library totals for Master, per-folder totals, slide
    // show settings, or the URL for photocasts. Any other type adds nothing.
    if (is(kind, "Master"))
        result.text += libraryTotals(counts);
    else if (is(kind, "Folder"))
        result.text += folderTotals(root, row.id);
    else if (is(kind, "Slideshow"))
        result.text += slideShowLines(root, row.id, fitLine);
    else if (is(kind, "Subscribed") || is(kind, "Published"))
        result.text += line(QStringLiteral("URL: "), MainModule::valueForAlbumKey(root, row.id, QStringLiteral("URL")));
    return result;
}

QString groupedCount(qint64 count)
{
    // Groups the digits of the absolute value from the right. For "1234567" a comma goes in at
    // index 4, then at index 1, giving "1,234,567". For 999 the first index is 0, so no comma is
    // added.
    QString digits = QString::number(count < 0 ? -count : count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    // The sign is put back after grouping, so -1500 gives "-1,500".
    return count < 0 ? QLatin1Char('-') + digits : digits;
}

QString overviewText(int libraries, int emptyFolders, int locked, int unlocked)
{
    QStringList lines{QStringLiteral("Total Libraries: %1").arg(libraries)};
    if (libraries > 0) {
        // Locked and unlocked libraries together make the protected ones, and the rest of the
        // total are unprotected. For example, 10 libraries with 2 locked and 1 unlocked show 3
        // protected and 7 unprotected.
        const int protectedCount = locked + unlocked;
        lines << QStringLiteral("Protected Libraries: %1").arg(protectedCount)
              << QStringLiteral("Unprotected Libraries: %1").arg(libraries - protectedCount);
        // The locked and unlocked split is listed only when some library is protected. None of
        // these lines appear when there are no libraries.
        if (protectedCount > 0)
            lines << QStringLiteral("Locked Libraries: %1").arg(locked)
                  << QStringLiteral("Unlocked Libraries: %1").arg(unlocked);
    }
    // The empty-folder line is added in every case, even with no libraries.
    lines << QStringLiteral("Empty Folders: %1").arg(emptyFolders);
    return lines.join(QLatin1Char('\n'));
}
