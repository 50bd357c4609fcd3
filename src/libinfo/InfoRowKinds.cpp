/*
 * Chooses the picture, mask and phrase for each information-tree row from three things: the album
 * type, the library's major version and whether the row is a child. pictureSet picks which picture
 * accessors a version uses. infoRowKind then calls the accessor pair only for the type it matches.
 * libraryVersionText and majorVersionOf turn the album data's version text into the number these
 * choices take.
 */
#include "libinfo/InfoRowKinds.h"

#include "artwork/Artwork.h"

namespace {

using Accessor = PicturePtr (*)();

// Holds accessors rather than pictures, so only the pair that the matched type needs is ever
// called.
struct PictureSet {
    Accessor library, libraryMask, album, albumMask, calendar, calendarMask, roll, rollMask, folder, folderMask;
};

PictureSet pictureSet(int major, InfoRowLevel level)
{
    const bool child = level == InfoRowLevel::Child;
    // These defaults serve version 9, any version outside 2 to 8, and child rows of version 2. A
    // child row takes the older import picture as its roll picture.
    PictureSet set{v7LibraryIcon, v7LibraryIconMask, v5AlbumIcon,      v5AlbumIconMask, v7CalIcon,
                   v7CalIconMask, v9LastImport,      v9LastImportMask, v9FolderIcon,    v9FolderIconMask};
    if (child) {
        set.roll = v7LastImport;
        set.rollMask = v7LastImportMask;
    }
    // Only top-level rows of version 2 take this whole older set. A version 2 child keeps the
    // defaults.
    if (major == 2 && !child) {
        set = {v2LibraryIcon, v2LibraryIconMask, v2AlbumIcon,    v2AlbumIconMask, v5CalIcon,
               v5CalIconMask, v5RollIcon,        v5RollIconMask, v5FolderIcon,    v5FolderIconMask};
    } else if (major >= 3 && major <= 6) {
        // Versions 3 and 4 differ from 5 and 6 only in the library picture: major 4 gives
        // v4LibraryIcon, major 6 gives v5LibraryIcon. This assignment also replaces the child's
        // roll picture set above.
        const bool v4 = major <= 4;
        set = {v4 ? v4LibraryIcon : v5LibraryIcon,
               v4 ? v4LibraryIconMask : v5LibraryIconMask,
               v5AlbumIcon,
               v5AlbumIconMask,
               v5CalIcon,
               v5CalIconMask,
               v5RollIcon,
               v5RollIconMask,
               v5FolderIcon,
               v5FolderIconMask};
    } else if (major == 7 || major == 8) {
        // Versions 7 and 8 keep the default library, album and calendar pictures. They take the
        // older import picture and a folder picture of their own.
        set.roll = v7LastImport;
        set.rollMask = v7LastImportMask;
        set.folder = major == 7 ? v5FolderIcon : v8FolderIcon;
        set.folderMask = major == 7 ? v5FolderIconMask : v8FolderIconMask;
    }
    return set;
}

// Type names match ignoring case, so "regular" and "REGULAR" both give the Regular look.
bool is(const QString& type, const char* name)
{
    return type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<InfoRowKind> infoRowKind(const QString& type, int major, InfoRowLevel level)
{
    const PictureSet set = pictureSet(major, level);
    const bool child = level == InfoRowLevel::Child;
    // Libraries before version 7 call the roll row a roll; later ones call it an event.
    const QString rollPhrase = major < 7 ? QStringLiteral("This Roll") : QStringLiteral("This Event");
    const auto kind = [](Accessor picture, Accessor mask, const QString& phrase) {
        return std::optional<InfoRowKind>(InfoRowKind{picture(), mask(), phrase});
    };
    if (is(type, "Regular"))
        return kind(set.album, set.albumMask, child ? QStringLiteral("This Album") : QStringLiteral("Album"));
    if (is(type, "Master"))
        return kind(set.library, set.libraryMask, QStringLiteral("The Entire Library"));
    if (is(type, "Special Roll"))
        return kind(set.roll, set.rollMask, rollPhrase);
    if (is(type, "Special Month"))
        return kind(set.calendar, set.calendarMask, QStringLiteral("This Calendar"));
    if (is(type, "Folder"))
        return kind(set.folder, set.folderMask, QStringLiteral("This Folder"));
    if (is(type, "Smart"))
        return kind(v5SmartAlbumIcon, v5SmartAblumIconMask, QStringLiteral("This Smart Album"));
    if (is(type, "Book"))
        return kind(v5BookIcon, v5BookIconMask, QStringLiteral("This Book"));
    if (is(type, "SlideShow"))
        return kind(v5SlideShowIcon, v5SlideShowIconMask, QStringLiteral("This Slide Show"));
    if (is(type, "Subscribed"))
        return kind(v6SubscribedIcon, v6SubscribedIconMask,
                    child ? QStringLiteral("This Subscribed Photocast") : QStringLiteral("This Photocast"));
    if (is(type, "Published"))
        return kind(set.album, set.albumMask,
                    child ? QStringLiteral("This Published Photocast") : QStringLiteral("This Photocast"));
    if (is(type, "Selected Event Album"))
        return kind(v7EventIcon, v7EventIconMask, rollPhrase);
    if (is(type, "Shelf") || is(type, "Flagged"))
        return kind(v7FlaggedIcon, v7FlaggedIconMask, rollPhrase);
    // An Event type makes a row only as a child. At the top level it falls through to nullopt.
    if (child && is(type, "Event"))
        return kind(v7EventIcon, v7EventIconMask, QStringLiteral("This Event"));
    return std::nullopt;
}

QString libraryVersionText(const QString& applicationVersion)
{
    // Keeps the text before the first " (", so "6.0.5 (6.0.5)" gives "6.0.5". A text without " ("
    // is kept whole. The replace below then turns "3.0.2" into "4.0.2".
    QString version = applicationVersion.section(QStringLiteral(" ("), 0, 0);
    // The first 4.0 libraries called themselves 3.0; 13.0 or 3.05 are other versions.
    if (version == QLatin1String("3.0") || version.startsWith(QLatin1String("3.0.")))
        version.replace(0, 3, QStringLiteral("4.0"));
    return version;
}

int majorVersionOf(const QString& version)
{
    // toInt gives 0 for an empty or non-numeric first part, so "" and "abc" both give major 0,
    // which takes the default pictures.
    return version.section(QLatin1Char('.'), 0, 0).toInt();
}
