/*
 * Reads a library's album property list and answers lookups over it. loadAlbumDataFile maps the
 * file, parses it with PlistXmlReader into a node table and returns the root dictionary; the other
 * readers then take that dictionary or a value found in it. The album queries walk the root's
 * "List of Albums" array through firstAlbum, and the folder count walks the same array once for
 * each folder it enters. Each public reader wraps its work in a try block that hands any
 * RuntimeException to excetptionTracker::escalate, tagged with the reader's name; the helpers in
 * the anonymous namespace have no handler of their own.
 */
#include "libinfo/MainModuleAlbumData.h"

#include "core/excetptionTracker.h"
#include "formats/PlistXmlReader.h"
#include "framework/MappedMemory.h"
#include "framework/RuntimeException.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <new>

namespace {

// The key under which the root keeps its array of album dictionaries, read both by firstAlbum and
// by albumTypeCountForFolder.
const QString listOfAlbums = QStringLiteral("List of Albums");
// valueAsText answers this for a missing album, a missing key, or a value that is a date, data,
// array or dictionary.
const QString errorText = QStringLiteral("(error)");

bool sameText(const QString& a, const QString& b)
{
    // Letter case is ignored, so "Folder" and "folder" match; used for album names, album types
    // and file names.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int toInt32(qint64 value)
{
    // Values outside int saturate instead of wrapping: 3000000000 becomes 2147483647 and
    // -3000000000 becomes -2147483648.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The value of key in dict when it is of that kind, else no object.
PlistValue valueOfKind(const PlistDictionary& dict, const QString& key, PlistKind kind)
{
    // Checked first because value() on no object would reach document() and throw
    // NilObjectException; with this check intForKey answers -1 and the container readers answer no
    // object.
    if (dict.isNil())
        return {};
    const PlistValue value = dict.value(key);
    // A key stored with another kind counts as absent, so a number where a string is expected
    // yields no object rather than a TypeMismatchException.
    return value.is(kind) ? value : PlistValue();
}

// The first album of root's album list that passes matches; elements that are no
// dictionaries are passed over.
template <typename Test>
PlistDictionary firstAlbum(const PlistDictionary& root, Test matches)
{
    // CFArrayForKey answers no object when root is no object or lacks the key, so count stays 0
    // and no album is found.
    const PlistArray albums = MainModule::CFArrayForKey(root, listOfAlbums);
    const int count = albums.isNil() ? 0 : albums.count();
    for (int i = 0; i < count; ++i) {
        const PlistValue element = albums.at(i);
        // The is() test keeps toDictionary from throwing IllegalCastException on a stray string or
        // number in the list.
        if (element.is(PlistKind::Dictionary) && matches(element.toDictionary()))
            return element.toDictionary();
    }
    return {};
}

PlistDictionary albumWithID(const PlistDictionary& root, int id)
{
    return firstAlbum(root, [id](const PlistDictionary& album) {
        // intForKey answers -1 for an album without a numeric AlbumId, so asking for id -1 matches
        // the first such album.
        return MainModule::intForKey(album, QStringLiteral("AlbumId")) == id;
    });
}

PlistDictionary albumNamed(const PlistDictionary& root, const QString& name)
{
    return firstAlbum(root, [&name](const PlistDictionary& album) {
        // stringForKey answers an empty string when AlbumName is missing or not a string, so an
        // empty name matches the first such album.
        return sameText(MainModule::stringForKey(album, QStringLiteral("AlbumName")), name);
    });
}

QString valueAsText(const PlistDictionary& album, const QString& key)
{
    // A missing album gives no object here, which fails every kind test below and ends at
    // errorText.
    const PlistValue value = album.isNil() ? PlistValue() : album.value(key);
    // Reals keep up to 15 significant digits, so 2.5 reads "2.5" and 1e20 reads "1e+20"; integers
    // print whole.
    if (value.is(PlistKind::Number))
        return value.isFloating() ? QString::number(value.doubleValue(), 'g', 15)
                                  : QString::number(value.integerValue());
    if (value.is(PlistKind::String))
        return value.text();
    if (value.is(PlistKind::Boolean))
        return value.boolValue() ? QStringLiteral("Yes") : QStringLiteral("No");
    return errorText;
}

// One folder's direct children: matching albums are counted, subfolders to enter
// are handed to enter.
template <typename Enter>
int countInFolder(const PlistArray& albums, qint64 folder, const QString& albumType, Enter enter)
{
    int count = 0;
    for (int i = 0; i < albums.count(); ++i) {
        const PlistValue element = albums.at(i);
        if (!element.is(PlistKind::Dictionary))
            continue;
        const PlistDictionary album = element.toDictionary();
        const PlistValue parent = album.value(QStringLiteral("Parent"));
        const PlistValue type = album.value(QStringLiteral("Album Type"));
        // The entry is skipped unless Parent is a number equal to folder and Album Type is a
        // string; a real Parent is cut toward zero by integerValue, so 3.7 counts as folder 3.
        if (!parent.is(PlistKind::Number) || parent.integerValue() != folder || !type.is(PlistKind::String))
            continue;
        const QString t = type.text();
        // A child whose type matches is counted and never entered, even a folder when albumType is
        // "Folder".
        if (albumType.isEmpty() || sameText(t, albumType))
            ++count;
        else if (sameText(t, QStringLiteral("Folder")))
            enter(album.value(QStringLiteral("AlbumId")));
    }
    return count;
}

// The file and its node table go in memory kept from one load to the next: a large
// file's new pages would cost as much as its parse. Null for no well-formed property list.
std::shared_ptr<const PlistDocument> parseFile(const QString& path, QString* why)
{
    // A null mapping leaves table null as well, so the function returns null with why as set by
    // ofFile.
    const std::shared_ptr<MappedMemory> bytes = MappedMemory::ofFile(path, why);
    const std::shared_ptr<MappedMemory> table =
        bytes ? MappedMemory::scratch(size_t(PlistXmlReader::tableSize(qsizetype(bytes->size())))) : nullptr;
    if (!table)
        return {};
    // Each span passes its owning mapping alongside the pointer and length.
    return PlistXmlReader::parse({bytes->data(), qsizetype(bytes->size()), bytes},
                                 {table->data(), qsizetype(table->size()), table});
}

} // namespace

namespace MainModule {

PlistDictionary loadAlbumDataFile(const FolderItem& file, QString* why)
{
    try {
        if (file.isNil())
            return {};
        // rootOf turns a null parse into no object, and a root of any other kind, such as an
        // array, also yields no object.
        const PlistValue root = PlistValue::rootOf(parseFile(file.absolutePath(), why));
        return root.is(PlistKind::Dictionary) ? root.toDictionary() : PlistDictionary();
    } catch (const std::bad_alloc&) {
        return {}; // a file too large to hold is no album dictionary either
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.loadAlbumDataFile"));
    }
}

QString stringForKey(const PlistDictionary& dict, const QString& key)
{
    try {
        // Unlike intForKey and the container readers, which answer -1 or no object for a missing
        // dict, this reader throws.
        if (dict.isNil())
            throw NilObjectException(QStringLiteral("stringForKey was given no dictionary"));
        const PlistValue value = valueOfKind(dict, key, PlistKind::String);
        return value.isNil() ? QString() : value.text();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.stringForKey"));
    }
}

int intForKey(const PlistDictionary& dict, const QString& key)
{
    try {
        const PlistValue value = valueOfKind(dict, key, PlistKind::Number);
        // A real is cut toward zero and then clamped, so 2.9 gives 2 and 1e12 gives 2147483647.
        return value.isNil() ? -1 : toInt32(value.integerValue());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.intForKey"));
    }
}

PlistArray CFArrayForKey(const PlistDictionary& dict, const QString& key)
{
    try {
        // toArray leaves no object as no object, so a missing key or a missing dict needs no
        // separate test.
        return valueOfKind(dict, key, PlistKind::Array).toArray();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.CFArrayForKey"));
    }
}

PlistDictionary CFDictionaryForKey(const PlistDictionary& dict, const QString& key)
{
    try {
        return valueOfKind(dict, key, PlistKind::Dictionary).toDictionary();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.CFDictionaryForKey"));
    }
}

PlistDictionary albumForAlbumID(const PlistDictionary& root, int id)
{
    try {
        return albumWithID(root, id);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.albumForAlbumID"));
    }
}

PlistDictionary albumByName(const PlistDictionary& root, const QString& name)
{
    try {
        return albumNamed(root, name);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.albumByName"));
    }
}

QString valueForAlbumKey(const PlistDictionary& root, int albumId, const QString& key)
{
    try {
        // albumWithID may give no object, in which case valueAsText answers "(error)" rather than
        // throwing.
        return valueAsText(albumWithID(root, albumId), key);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.valueForAlbumKey"));
    }
}

QString valueForAlbumName(const PlistDictionary& root, const QString& albumName, const QString& key)
{
    try {
        return valueAsText(albumNamed(root, albumName), key);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.valueForAlbumName"));
    }
}

int albumTypeCountForFolder(const PlistDictionary& root, int parentId, const QString& albumType, bool recurse)
{
    try {
        const PlistArray albums = CFArrayForKey(root, listOfAlbums);
        if (albums.isNil())
            return 0;
        // entered holds every folder id ever queued, and seeding it with parentId keeps a child
        // folder that carries parentId as its id from being walked again.
        QSet<qint64> entered{parentId};
        QList<qint64> toEnter{parentId};
        // Only numeric ids are queued, each only once; without recurse nothing is queued, so the
        // loop runs just for parentId.
        auto enter = [&](const PlistValue& id) {
            if (recurse && id.is(PlistKind::Number) && !entered.contains(id.integerValue())) {
                entered.insert(id.integerValue());
                toEnter.append(id.integerValue());
            }
        };
        int count = 0;
        // takeLast makes the walk depth-first, and the order does not change the total. Example:
        // folder 1 holds one "Playlist" and folder 5, which holds two more; the count is 3 with
        // recurse and 1 without. Each pass scans the whole list.
        while (!toEnter.isEmpty())
            count += countInFolder(albums, toEnter.takeLast(), albumType, enter);
        return count;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.albumTypeCountForFolder"));
    }
}

FolderItem libraryChild(const FolderItem& library, const QString& name)
{
    try {
        const FolderItem exact = library.child(name);
        // The exact-name child is returned as is when it exists, when no child could be made, or
        // when library is not a directory that can be listed.
        if (exact.isNil() || exact.exists() || !library.isDirectory())
            return exact;
        // Otherwise the listing is searched in order for a case-insensitive match; when there is
        // none, the exact child, which does not exist, is returned.
        const QList<FolderItem> items = library.items();
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&name](const FolderItem& item) { return sameText(item.name(), name); });
        return found == items.end() ? exact : *found;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.libraryChild"));
    }
}

} // namespace MainModule
