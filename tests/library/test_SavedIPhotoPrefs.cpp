// The copies of iPhoto's preferences that each library entry keeps.
#include "RegistrationFixture.h"

#include "core/MainModulePrefs.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QFileInfo>

using namespace MainModule;

namespace {

QByteArray prefs(const QString& setting, const QString& root)
{
    return PropertyList::serialize(QVariantMap{{"Setting", setting}, {"RootDirectory", root}},
                                   PropertyList::Format::XML);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SavedIPhotoPrefsTest : public RegistrationFixture {
protected:
    QString iPhotoPrefs() const { return domainFile("com.apple.iPhoto"); }
    // A copy's name is the entry's name plus ".plist" in the list folder, so the entry
    // "Trip.plist" has its copy at "Trip.plist.plist", and "Trip" has its copy at the path that
    // entry itself takes.
    QString copyOf(const QString& entry) const { return listFolder.child(entry + ".plist").posixPath(); }
    void writeIPhotoPrefs(const QByteArray& bytes) const
    {
        // Owner write permission is put back first because the locked case of
        // RegisteringSwapsTheCopiesInTheirOrder leaves this file read-only, and the write would
        // otherwise be refused.
        QFile::setPermissions(iPhotoPrefs(), QFile::ReadOwner | QFile::WriteOwner);
        writeFile("Library/Preferences/com.apple.iPhoto.plist", bytes);
    }
};

TEST_F(SavedIPhotoPrefsTest, CopiesAreMadeKeptOrRefreshedAndNameTheirLibrary)
{
    const FolderItem lib = library("Pictures/Trip", "Trip");
    const struct {
        const char* what;
        QByteArray iPhoto;     // iPhoto's preferences file
        QByteArray copyBefore; // empty: no copy yet
        bool overwrite;
        bool byRow;
        const char* setting; // in the copy afterwards
    } cases[] = {
        {"made", prefs("present", "/old"), {}, false, false, "present"},
        {"kept", prefs("present", "/old"), prefs("saved", "/elsewhere"), false, true, "saved"},
        {"refreshed", prefs("present", "/old"), prefs("saved", "/elsewhere"), true, false, "present"},
        {"refreshed by row", prefs("present", "/old"), prefs("saved", "/elsewhere"), true, true, "present"},
        {"iPhoto's file unreadable", "garbage", prefs("saved", "/elsewhere"), true, false, "saved"},
    };
    QList<std::pair<QString, QString>> lookups;
    // Each case starts from a fixed state: iPhoto's file rewritten, any old copy removed, and the
    // copy from copyBefore written only when copyBefore is not empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIPhotoPrefs(c.iPhoto);
        QFile::remove(copyOf("Trip"));
        if (!c.copyBefore.isEmpty())
            writeFile("Library/Preferences/Shelvana/SVList/Trip.plist", c.copyBefore);
        // Row 1 of {"Other", "Trip"} is Trip, so the by-row calls reach the same copy as
        // saveIPhotoPrefs(lib).
        if (c.byRow)
            registration({"Other", "Trip"}).saveIPhotoPrefsForRow(1, c.overwrite);
        else
            registration({"Trip"}).saveIPhotoPrefs(lib, c.overwrite);
        // Every case, the garbage one included, must leave iPhoto's bytes exactly as written.
        EXPECT_EQ(bytesOf(iPhotoPrefs()), c.iPhoto) << "iPhoto's own file is only read";
        // The copy is removed at the start of the next case, while the lookups are read only after
        // the loop, so each case records its snapshot's path.
        const QString copy = snapshot(copyOf("Trip"));
        lookups << std::pair{copy, QStringLiteral("Setting")} << std::pair{copy, QStringLiteral("RootDirectory")};
    }
    // All lookups go to plistlib in one call, two per case in order (Setting, then RootDirectory),
    // which is why case i is read at 2*i and 2*i+1.
    const QStringList stored = plistlib(lookups);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(stored.value(2 * i), json(QString::fromLatin1(cases[i].setting))) << cases[i].what;
        // RootDirectory always names the entry's library, even where the setting is kept: in
        // "kept" the copy says "saved" yet its root is lib's path, not "/elsewhere".
        EXPECT_EQ(stored.value(2 * i + 1), json(lib.posixPath())) << cases[i].what;
    }
}

TEST_F(SavedIPhotoPrefsTest, NothingIsSavedWithoutIPhotoPrefsOrALibrary)
{
    const FolderItem lib = library("Pictures/Trip", "Trip");
    library("Pictures/Gone", "Gone");
    QDir(home() + "/Pictures/Gone").removeRecursively();
    registration({"Trip"}).saveIPhotoPrefs(lib, true);
    EXPECT_FALSE(QFile::exists(copyOf("Trip"))) << "iPhoto has no preferences file yet";

    writeIPhotoPrefs(prefs("present", "/old"));
    const auto reg = registration({"Trip", "Gone", " "});
    // With three names, rows -1 and 3 are out of range, row 1 is Gone, whose folder was removed,
    // and row 2 is " ".
    for (int row : {-1, 3, 1, 2})
        reg.saveIPhotoPrefsForRow(row, true);
    reg.saveIPhotoPrefs(FolderItem(), true);
    reg.saveIPhotoPrefs(library("Pictures/Unlisted"), true);
    // Only the two entries that library() made may remain, so none of the calls above wrote a
    // copy.
    EXPECT_EQ(listFolder.count(), 2) << "only the two entries";
}

TEST_F(SavedIPhotoPrefsTest, EachEntryHasItsOwnCopyAndNoEntryIsOverwritten)
{
    writeIPhotoPrefs(prefs("present", "/old"));
    const FolderItem shared = library("Pictures/Shared", "Shared");
    // "Shared again" is a link to the Shared library, so two entries reach one library and each
    // must still get its own copy.
    QFile::link(shared.posixPath(), listFolder.child("Shared again").posixPath());
    // The entry "Trip.plist" has the name Trip's copy would take.
    const FolderItem dotted = library("Pictures/Trip.plist", "Trip.plist");
    const FolderItem trip = library("Pictures/Trip", "Trip");
    const FolderItem fresh = library("Pictures/Fresh", "Fresh"); // has no row yet
    const auto reg = registration({"Trip.plist", "Trip", "Shared", "Shared again"});
    reg.saveIPhotoPrefs(shared, false);
    reg.saveIPhotoPrefs(listFolder.child("Shared again"), false);
    reg.saveIPhotoPrefs(dotted, false);
    reg.saveIPhotoPrefs(trip, false);
    reg.saveIPhotoPrefs(fresh, false);

    // Trip's save must not replace this link, so Trip gets no copy here.
    EXPECT_TRUE(QFileInfo(listFolder.child("Trip.plist").posixPath()).isSymLink())
        << "the entry named like Trip's copy is left alone";
    const QStringList stored = plistlib({{copyOf("Shared"), "RootDirectory"},
                                         {copyOf("Shared again"), "RootDirectory"},
                                         {copyOf("Trip.plist"), "RootDirectory"},
                                         {copyOf("Fresh"), "RootDirectory"}});
    // Fresh has no row in the registration yet still gets a copy naming its library.
    EXPECT_EQ(stored.mid(0, 4), (QStringList{json(shared.posixPath()), json(shared.posixPath()),
                                             json(dotted.posixPath()), json(fresh.posixPath())}));
}

TEST_F(SavedIPhotoPrefsTest, RegisteringSwapsTheCopiesInTheirOrder)
{
    const FolderItem leaving = library("Pictures/Leaving", "Leaving");
    const FolderItem coming = library("Pictures/Coming", "Coming");
    const QString iPhotoBefore = QString::fromUtf8(prefs("leaving's", leaving.posixPath()));
    const struct {
        const char* what;
        QByteArray comingCopy; // empty: none
        bool locked;           // iPhoto's preferences file
        const char* setting;   // in iPhoto's file afterwards
        QString root;          // RootDirectory of iPhoto's file afterwards
        bool leavingSaved;     // false: refused before anything was written
    } cases[] = {
        {"copy put in place", prefs("coming's", "/stale"), false, "coming's", coming.posixPath(), true},
        {"no copy", {}, false, "leaving's", coming.posixPath(), true},
        {"unreadable copy", "garbage", false, "leaving's", coming.posixPath(), true},
        {"locked iPhoto file", prefs("coming's", "/stale"), true, "leaving's", leaving.posixPath(), false},
    };
    // With this set, registerLibrary is expected to save the leaving library's preferences before
    // putting the coming one's copy in place.
    saveIPhotoPrefs = true;
    QList<std::pair<QString, QString>> lookups;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // iPhoto's file names Leaving as its root, so Leaving is the library being replaced.
        writeIPhotoPrefs(iPhotoBefore.toUtf8());
        QFile::remove(copyOf("Leaving"));
        QFile::remove(copyOf("Coming"));
        if (!c.comingCopy.isEmpty())
            writeFile("Library/Preferences/Shelvana/SVList/Coming.plist", c.comingCopy);
        if (c.locked)
            QFile::setPermissions(iPhotoPrefs(), QFile::ReadOwner);
        registration({"Coming", "Leaving"}).registerLibrary(coming, "iPho");
        const QString after = snapshot(iPhotoPrefs());
        lookups << std::pair{after, QStringLiteral("Setting")} << std::pair{after, QStringLiteral("RootDirectory")};
        if (c.leavingSaved) {
            const QString saved = snapshot(copyOf("Leaving"));
            lookups << std::pair{saved, QStringLiteral("Setting")} << std::pair{saved, QStringLiteral("RootDirectory")};
        } else {
            EXPECT_FALSE(QFile::exists(copyOf("Leaving"))) << c.what;
        }
    }
    // Write permission is restored so that later writes to iPhoto's file are not refused after the
    // locked case.
    QFile::setPermissions(iPhotoPrefs(), QFile::ReadOwner | QFile::WriteOwner);
    const QStringList stored = plistlib(lookups);
    // Results come in chunks of varying size, four per case that saved Leaving and two otherwise,
    // so the cases occupy 0–3, 4–7, 8–11 and 12–13.
    qsizetype at = 0;
    for (const auto& c : cases) {
        const QStringList saved{json(QStringLiteral("leaving's")), json(leaving.posixPath())};
        // RootDirectory becomes Coming's path whenever the swap runs, even when the copy said
        // "/stale"; without a readable copy, only the setting stays "leaving's".
        const QStringList expected = QStringList{json(QString::fromLatin1(c.setting)), json(c.root)}
                                   + (c.leavingSaved ? saved : QStringList());
        EXPECT_EQ(stored.mid(at, expected.size()), expected) << c.what;
        at += expected.size();
    }
}

} // namespace
