// Registering libraries in the applications' domains and reading them back.
#include "RegistrationFixture.h"

#include "core/MainModulePrefs.h"
#include "core/QuitRegistration.h"
#include "framework/FileCalls.h"
#include "library/AppPreferences.h"
#include "library/RegistrationTargets.h"
#include "platform/CFPreferencesMBS.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <QUrl>

#include <cerrno>
#include <unistd.h>

using namespace MainModule;

namespace {

// Reads the whole file, or gives an empty array when the file cannot be opened, so
// before-and-after byte checks also catch a file that vanished.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes one value through CFPreferencesMBS and synchronizes at once, so the domain file holds the
// value before the test reads it. ASSERT_TRUE here leaves only this helper; the failure is still
// recorded for the test.
void store(const QString& domain, const QString& key, const QVariant& value)
{
    CFPreferencesMBS::SetAppValue(key, value, domain);
    ASSERT_TRUE(CFPreferencesMBS::AppSynchronize(domain));
}

class Registration : public RegistrationFixture {};

// Each value is written and read back through AppPreferences. Then plistlib reads every file again
// and the results are compared as JSON, so the stored form is checked and not just the round trip.
TEST_F(Registration, StringsAndArraysReachTheFileAsWritten)
{
    const QString domain = QStringLiteral("com.apple.iPhoto");
    const struct {
        const char* key;
        QVariant value;
    } cases[] = {
        {"RootDirectory", QStringLiteral("/home/u/Pictures/Ünïcode & [Fun] ~:=@ Library")},
        {"One", QStringList{"file://localhost/a/AlbumData.xml"}},
        {"Empty", QStringList{}},
        {"Several", QStringList{"a", "ü", ""}},
    };
    // One (file, key) pair per case is read in a single plistlib call; results come back in the
    // same order and are matched to cases by index.
    QList<std::pair<QString, QString>> lookups;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        lookups.append({domainFile(domain), c.key});
        // The variant's type picks the writer: a QString goes through setString, and anything else
        // goes through setArray as a string list.
        if (c.value.typeId() == QMetaType::QString) {
            ASSERT_TRUE(AppPreferences::setString(domain, c.key, c.value.toString()));
            EXPECT_EQ(AppPreferences::getString(domain, c.key), c.value.toString());
        } else {
            ASSERT_TRUE(AppPreferences::setArray(domain, c.key, c.value.toStringList()));
            // The list is filled beforehand, so a getArray that did not replace its contents would
            // show "left over", the empty case included.
            QStringList back{"left over"};
            AppPreferences::getArray(domain, c.key, back);
            EXPECT_EQ(back, c.value.toStringList());
        }
    }
    const QStringList stored = plistlib(lookups);
    // value(i) yields an empty string when plistlib returned fewer results, so a short answer
    // becomes a failed comparison.
    for (int i = 0; i < lookups.size(); ++i)
        EXPECT_EQ(stored.value(i), json(cases[i].value)) << cases[i].key;
}

TEST_F(Registration, ReadersTakeOnlyStringsAndLeaveTheRestAlone)
{
    const QString domain = QStringLiteral("com.apple.iApps");
    store(domain, "Number", qint64(3));
    store(domain, "Date", QDateTime(QDate(2009, 1, 6), QTime(1, 2, 3), QTimeZone::utc()));
    store(domain, "Dictionary", QVariantMap{{"k", "v"}});
    store(domain, "Mixed", QVariantList{"first", qint64(2), "third"});
    // Missing joins the three non-string values: getString answers "" and getArray leaves the list
    // exactly as given.
    for (const char* key : {"Number", "Date", "Dictionary", "Missing"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(AppPreferences::getString(domain, key), "");
        QStringList values{"kept"};
        AppPreferences::getArray(domain, key, values);
        EXPECT_EQ(values, QStringList{"kept"});
    }
    // Worked case: the stored array is "first", 2, "third". String items overwrite the same index,
    // the number leaves "second stays" where it was, and "dropped" goes because the list is cut to
    // the stored length.
    QStringList mixed{"x", "second stays", "y", "dropped"};
    AppPreferences::getArray(domain, "Mixed", mixed);
    EXPECT_EQ(mixed, (QStringList{"first", "second stays", "third"}));
    // An array is not a string, so getString answers "".
    EXPECT_EQ(AppPreferences::getString(domain, "Mixed"), "");
}

TEST_F(Registration, BadOrLockedDomainFilesAreNeverWritten)
{
    // Each case puts bytes in iPhoto's domain file: text that is no property list, a property list
    // whose root is an array, or a valid dictionary made read-only. Both the direct write and the
    // registration must fail with the matching reason and leave those bytes untouched.
    const struct {
        const char* what;
        QByteArray bytes;
        bool locked;
        const char* reason;
    } cases[] = {
        {"not a property list", "garbage", false, "the file holds no readable property list"},
        {"an array at the root", PropertyList::serialize(QVariantList{"a"}, PropertyList::Format::XML), false,
         "the file holds no readable property list"},
        {"locked", PropertyList::serialize(QVariantMap{{"RootDirectory", "/old"}}, PropertyList::Format::XML), true,
         "the file is locked"},
    };
    const QString file = domainFile("com.apple.iPhoto");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Write permission comes back before writing, so the file locked by the previous case can
        // be replaced.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        writeFile("Library/Preferences/com.apple.iPhoto.plist", c.bytes);
        if (c.locked)
            QFile::setPermissions(file, QFile::ReadOwner);
        EXPECT_FALSE(AppPreferences::setString("com.apple.iPhoto", "RootDirectory", "/new"));
        const RegistrationOutcome outcome = registration({}).registerLibrary(library("Pictures/L"), iPhotoCreatorCode);
        EXPECT_FALSE(outcome.registered);
        // The message names the domain file and the reason for the case.
        EXPECT_EQ(outcome.failure,
                  QString("iPhoto cannot be given \"L\": \"%1\" could not be written: %2.").arg(file, c.reason));
        EXPECT_EQ(bytesOf(file), c.bytes);
        // A failed write to iPhoto's domain means the iApps domain, which holds the auto-import
        // path, is never created.
        EXPECT_FALSE(QFile::exists(domainFile("com.apple.iApps"))) << "no auto-import path after a failed write";
    }
    // The file is left writable, so the fixture can clean it up.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(Registration, ValueFormsOfEachApplication)
{
    const FolderItem folder = library("Pictures/Fun & Games@=~:[1]");
    const FolderItem file = FolderItem(writeFile("Pictures/a file", "x"));
    // Encodes home() for a URL with "/" left as it is, so only characters inside folder names are
    // escaped.
    const QString homeUrl = "file://localhost" + QString::fromLatin1(QUrl::toPercentEncoding(home(), "/"));
    const QString defaultPath = home() + "/Pictures/iPhoto Library";
    const QString defaultUrl = homeUrl + "/Pictures/iPhoto%20Library/AlbumData.xml";
    const struct {
        const char* what;
        FolderItem library;
        const char* code;
        QString value;
    } cases[] = {
        {"iPhoto folder", folder, "iPho", folder.posixPath()},
        {"code in capitals", folder, "IPHO", folder.posixPath()},
        {"Aperture folder", folder, "fstp", folder.posixPath()},
        {"iMovie folder", folder, "spls", homeUrl + "/Pictures/Fun%20%26%20Games%40%3D%7E%3A%5B1%5D/AlbumData.xml"},
        {"iWeb, any case", folder, "IWEB", homeUrl + "/Pictures/Fun%20%26%20Games%40%3D%7E%3A%5B1%5D/AlbumData.xml"},
        {"a file", file, "iPho", defaultPath},
        {"nil", FolderItem(), "fstp", defaultPath},
        {"missing", FolderItem(home() + "/gone"), "iDVD", defaultUrl},
        {"unknown code", folder, "ABCD", ""},
        {"empty code", folder, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegistrationValues::registerLibraryString(c.library, c.code), c.value) << c.what;
}

TEST_F(Registration, EachApplicationReadsBackTheLibraryRegisteredForIt)
{
    // Makes the default library, so each fallback case reads back as a real folder.
    library("Pictures/iPhoto Library");
    const struct {
        const char* what;
        FolderItem given;
        QString expected; // the folder read back
    } libraries[] = {
        {"plain", library("Pictures/Plain"), home() + "/Pictures/Plain"},
        {"odd characters", library("Other/Fun & Games@=~:[1] 100%"), home() + "/Other/Fun & Games@=~:[1] 100%"},
        {"non-ASCII", library("Other/Ünïcode Läbrary"), home() + "/Other/Ünïcode Läbrary"},
        {"a file", FolderItem(writeFile("Other/file", "x")), home() + "/Pictures/iPhoto Library"},
        {"nil", FolderItem(), home() + "/Pictures/iPhoto Library"},
        {"missing", FolderItem(home() + "/Other/gone"), home() + "/Pictures/iPhoto Library"},
    };
    const struct {
        const char* code;
        const char* domain;
        const char* key;
    } targets[] = {
        {"iPho", "com.apple.iPhoto", "RootDirectory"},        {"spls", "com.apple.iApps", "iPhotoRecentDatabases"},
        {"iDVD", "com.apple.iApps", "iPhotoRecentDatabases"}, {"iweb", "com.apple.iApps", "iPhotoRecentDatabases"},
        {"fstp", "com.apple.Aperture", "LibraryPath"},
    };
    QList<std::pair<QString, QString>> lookups;
    QStringList expected, traces;
    // Each target gets each library in turn, then reads it back through currentLibrary. The stored
    // value is checked against registerLibraryString, wrapped in a one-item array for the iApps
    // domain and plain elsewhere.
    for (const auto& t : targets) {
        for (const auto& l : libraries) {
            traces << QString::fromLatin1(t.code) + " " + l.what;
            registration({}).registerLibrary(l.given, t.code);
            EXPECT_EQ(registration({}).currentLibrary(t.code).posixPath(), l.expected) << traces.last().toStdString();
            const QString value = RegistrationValues::registerLibraryString(l.given, t.code);
            const bool array = QLatin1String(t.domain) == QLatin1String("com.apple.iApps");
            expected << (array ? json(QStringList{value}) : json(value));
            // The next pass rewrites the same domain while plistlib runs only after both loops, so
            // each lookup reads a snapshot of the file taken now.
            lookups.append({snapshot(domainFile(t.domain)), t.key});
        }
    }
    const QStringList stored = plistlib(lookups);
    for (int i = 0; i < lookups.size(); ++i)
        EXPECT_EQ(stored.value(i), expected[i]) << traces[i].toStdString();
}

TEST_F(Registration, AutoImportPathAbbreviatesTheHomeFolderOnlyAtAFolderBoundary)
{
    // If home() were /home/u, this would be /home/uice/Pictures/L. A plain prefix test would turn
    // it into ~ice/Pictures/L, so it must stay absolute.
    const QString sibling = home() + "ice/Pictures/L"; // shares the home path's letters
    const struct {
        const char* what;
        FolderItem library;
        QString autoImport;
    } cases[] = {
        {"inside home", library("Pictures/L"), "~/Pictures/L/Auto Import"},
        {"home itself", FolderItem(home()), "~/Auto Import"},
        {"beside home", FolderItem(sibling), sibling + "/Auto Import"},
    };
    // The sibling is made before registering so it is a real folder, and it is removed at the end
    // because it lies outside home.
    QDir().mkpath(sibling);
    QList<std::pair<QString, QString>> lookups;
    for (const auto& c : cases) {
        registration({}).registerLibrary(c.library, "iPho");
        lookups.append({snapshot(domainFile("com.apple.iApps")), "iPhotoAutoImportPath"});
    }
    const QStringList stored = plistlib(lookups);
    for (int i = 0; i < lookups.size(); ++i)
        EXPECT_EQ(stored.value(i), json(cases[i].autoImport)) << cases[i].what;
    QDir(home() + "ice").removeRecursively();
}

TEST_F(Registration, TheIAppsLockIsPutBackForIMovieOnly)
{
    const QString file = domainFile("com.apple.iApps");
    // The iApps file ends up locked only for spls, in any case, when it was locked before. iDVD
    // and iWeb leave it unlocked even when it was locked.
    const struct {
        const char* code;
        bool lockedBefore;
        bool lockedAfter;
    } cases[] = {
        {"spls", true, true},  {"SPLS", true, true},  {"spls", false, false},
        {"iDVD", true, false}, {"iweb", true, false},
    };
    const FolderItem lib = library("Pictures/L");
    QList<std::pair<QString, QString>> lookups;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.lockedBefore ? " locked" : " open"));
        // The file is unlocked first so store can write, then locked or not as the case asks.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        // Two URLs are stored beforehand, and a single URL is expected afterwards, so registration
        // replaces the array rather than adding to it.
        store("com.apple.iApps", "iPhotoRecentDatabases",
              QStringList{"file:///x/AlbumData.xml", "file:///y/AlbumData.xml"});
        FolderItem(file).setLocked(c.lockedBefore);
        registration({}).registerLibrary(lib, c.code);
        EXPECT_EQ(FolderItem(file).isLocked(), c.lockedAfter);
        lookups.append({snapshot(domainFile("com.apple.iApps")), "iPhotoRecentDatabases"});
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const QStringList stored = plistlib(lookups);
    for (int i = 0; i < lookups.size(); ++i) {
        EXPECT_EQ(stored.value(i), json(QStringList{RegistrationValues::registerLibraryString(lib, cases[i].code)}))
            << "one URL, whatever was there";
    }
}

TEST_F(Registration, NothingIsWrittenForAnUnknownCodeOrAMissingPicturesFolder)
{
    // An unknown code must leave no preference file at all, and so must nil libraries for iPhoto
    // and iMovie once Pictures is gone.
    registration({}).registerLibrary(library("Pictures/L"), "ABCD");
    QDir(home() + "/Pictures").removeRecursively();
    registration({}).registerLibrary(FolderItem(), "iPho");
    registration({}).registerLibrary(FolderItem(), "spls");
    EXPECT_TRUE(QDir(home() + "/Library/Preferences").entryList({"*.plist"}).isEmpty());

    // Once Pictures exists, nil falls back to the default library path even though that folder was
    // never made.
    makeDir("Pictures");
    registration({}).registerLibrary(FolderItem(), "iPho");
    EXPECT_EQ(plistlib(domainFile("com.apple.iPhoto"), "RootDirectory"), json(home() + "/Pictures/iPhoto Library"))
        << "a default library not yet made is still registered";
}

TEST_F(Registration, StoredValuesThatNameNoLibraryReadAsNone)
{
    const QString homePath = home();
    // A string is read as a path. Only "~" and "~/" expand to home, while another user's "~name"
    // or a relative path reads as none, and an absolute path is taken as given whether or not it
    // exists. The iApps codes read the first array item, which must be a file URL with no host or
    // localhost; it is decoded and its last component dropped.
    const struct {
        const char* what;
        const char* code;
        QVariant value;
        QString library; // "" for none
    } cases[] = {
        {"tilde slash", "iPho", "~/Pictures/iPhoto Library", homePath + "/Pictures/iPhoto Library"},
        {"tilde alone", "fstp", "~", homePath},
        {"absolute", "iPho", "/Volumes/Photos/L", "/Volumes/Photos/L"},
        {"tilde inside", "iPho", "/a/~b/L", "/a/~b/L"},
        {"another user's tilde", "iPho", "~ice/Pictures/L", ""},
        {"relative", "fstp", "Pictures/L", ""},
        {"empty", "iPho", "", ""},
        {"a number", "iPho", qint64(7), ""},
        {"a date", "fstp", QDateTime(QDate(2009, 1, 6), QTime(0, 0), QTimeZone::utc()), ""},
        {"an array", "iPho", QVariantList{"/a"}, ""},
        {"localhost URL", "spls", QVariantList{"file://localhost/a/My%20L/AlbumData.xml"}, "/a/My L"},
        {"URL without host", "iDVD", QVariantList{"file:///a/Fun%20%26%20Games%7E/AlbumData.xml"}, "/a/Fun & Games~"},
        {"first of two", "iweb", QVariantList{"file:///first/AlbumData.xml", "file:///second/AlbumData.xml"}, "/first"},
        {"empty array", "spls", QVariantList{}, ""},
        {"first item no string", "spls", QVariantList{qint64(1), "file:///a/AlbumData.xml"}, ""},
        {"not a URL", "spls", QVariantList{"/a/AlbumData.xml"}, ""},
        {"another scheme", "spls", QVariantList{"http://localhost/a/AlbumData.xml"}, ""},
        {"another host", "spls", QVariantList{"file://server/a/AlbumData.xml"}, ""},
        {"a string", "spls", "file:///a/AlbumData.xml", ""},
        {"unknown code", "ABCD", "/a", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // targetOf maps the code to its domain and key. An unknown code maps to None, so nothing
        // is stored, and currentLibrary must still answer none.
        const RegistrationValues::Target target = RegistrationValues::targetOf(c.code);
        if (target != RegistrationValues::Target::None)
            store(RegistrationValues::domainOf(target), RegistrationValues::keyOf(target), c.value);
        const FolderItem found = registration({}).currentLibrary(c.code);
        // An empty path stands for a nil FolderItem.
        EXPECT_EQ(found ? found.posixPath() : QString(), c.library);
    }
}

TEST_F(Registration, CurrentRowIsTheFirstEntryResolvingToTheLibraryExactly)
{
    const FolderItem shared = library("Pictures/Shared", "Shared");
    // "Shared again" is a symbolic link to Shared, so two rows lead to the same folder.
    QFile::link(shared.posixPath(), listFolder.child("Shared again").posixPath());
    library("Pictures/Other", "Other");
    library("Pictures/Moved", "Moved");
    // Moved stays listed while its folder is deleted.
    QDir(home() + "/Pictures/Moved").removeRecursively();
    library("Pictures/Unlisted");
    library("Pictures/CASE");
    // Row 0 is the placeholder and indexing counts it, so Shared is row 3 and its link is row 4.
    const QStringList rows{" ", "Moved", "Other", "Shared", "Shared again"};
    const struct {
        const char* what;
        QString root;
        int row;
    } cases[] = {
        {"listed twice", "~/Pictures/Shared", 3},
        {"only once", home() + "/Pictures/Other", 2},
        {"not listed", home() + "/Pictures/Unlisted", -1},
        {"differs in case only", home() + "/Pictures/SHARED", -1},
        {"missing library", home() + "/Pictures/Moved", -1},
    };
    for (const auto& c : cases) {
        // The answer is the first row whose folder matches the expanded root exactly. So
        // "~/Pictures/Shared" gives 3, not 4; a difference in case only gives -1, and so does a
        // deleted library.
        store("com.apple.iPhoto", "RootDirectory", c.root);
        EXPECT_EQ(registration(rows).currentLibraryIndex("iPho"), c.row) << c.what;
    }
    // A root that is not a string, or an unknown code, also gives -1.
    store("com.apple.iPhoto", "RootDirectory", qint64(1));
    EXPECT_EQ(registration(rows).currentLibraryIndex("iPho"), -1);
    EXPECT_EQ(registration(rows).currentLibraryIndex("ABCD"), -1);
}

TEST_F(Registration, QuitLeavesBothApplicationsOnTheDefaultLibrary)
{
    const FolderItem open = library("Pictures/Open", "Open");
    const FolderItem locked = library("Pictures/Locked", "Locked");
    LibraryRegistration registrar = registration({"Locked", "Open"});
    registrar.registerLibrary(locked, "iPho");
    registrar.registerLibrary(open, "spls");

    // With ResetDefault off, iPhoto, registered on Locked, which is paired with a non-empty value,
    // goes to the default path. iMovie stays on Open, which is paired with "".
    ResetDefault = false;
    QuitRegistration::replaceProtectedLibraries({{"Locked", "01x"}, {"Open", ""}}, listFolder, registrar);
    EXPECT_EQ(registrar.currentLibrary("iPho").posixPath(), home() + "/Pictures/iPhoto Library");
    EXPECT_EQ(registrar.currentLibrary("spls"), open);

    // With ResetDefault on, iMovie leaves Open for the default library too, and iPhoto's domain
    // holds the default path; the flag is reset so later tests start with it off.
    ResetDefault = true;
    QuitRegistration::replaceProtectedLibraries({{"Open", ""}}, listFolder, registrar);
    ResetDefault = false;
    const QString defaultPath = home() + "/Pictures/iPhoto Library";
    EXPECT_EQ(plistlib(domainFile("com.apple.iPhoto"), "RootDirectory"), json(defaultPath));
    EXPECT_EQ(registrar.currentLibrary("spls").posixPath(), defaultPath);
}

// A path holding bytes that are not UTF-8 cannot be written as text: a domain
// holding it could no longer be read by its application, so nothing is written
// for it, the saved copies included; the iApps' file URL escapes the bytes.
TEST_F(Registration, APathThatIsNoTextChangesNoDomain)
{
    // Saved copies are kept, so the state holds three domains and two copies: Other's, made by
    // saveIPhotoPrefs, and Odd's, stored directly.
    saveIPhotoPrefs = true;
    const FolderItem other = library("Pictures/Other", "Other");
    LibraryRegistration registrar = registration({"Other", "Odd"});
    for (const char* code : {"iPho", "spls", "fstp"})
        registrar.registerLibrary(other, code);
    registrar.saveIPhotoPrefs(other, true);
    // iPhoto has changed its preferences since, and Odd has a saved copy of its own.
    store("com.apple.iPhoto", "Changed", true);
    store(listFolder.posixPath() + "/Odd", "RootDirectory", "/elsewhere");
    // The folder's name holds bytes that are not UTF-8; the refusal shows them escaped.
    const FolderItem odd = badByteLibrary("Odd");
    const QMap<QString, QByteArray> before = domainsAndCopies();
    ASSERT_EQ(before.size(), 5) << "three domains and two saved copies";

    const QString refused = "%1 cannot be given \"Bad\\xFF\\xFEName\": its path is not valid text. "
                            "Rename the folder, then try again.";
    // iPhoto, with its code in either case, and Aperture must each be refused under the
    // application's name, and neither registerLibrary nor saveIPhotoPrefs may change a single
    // byte.
    for (const char* code : {"iPho", "IPHO", "fstp"}) {
        SCOPED_TRACE(code);
        const QString application = RegistrationValues::applicationOf(code);
        EXPECT_EQ(registrar.refusal(odd, code), refused.arg(application));
        registrar.registerLibrary(odd, code);
        registrar.saveIPhotoPrefs(odd, true);
        EXPECT_EQ(domainsAndCopies(), before) << "every domain and copy byte for byte as it was";
    }
    EXPECT_EQ(registrar.currentLibrary("iPho"), other);

    // iMovie stores a URL, which can carry the bytes percent-escaped, so it is not refused, while
    // iPhoto stays on Other.
    EXPECT_EQ(registrar.refusal(odd, "spls"), "");
    registrar.registerLibrary(odd, "spls");
    EXPECT_EQ(registrar.currentLibrary("spls"), odd);
    EXPECT_EQ(plistlib({{domainFile("com.apple.iApps"), "iPhotoRecentDatabases"},
                        {domainFile("com.apple.iPhoto"), "RootDirectory"}}),
              QStringList({json(QStringList{"file://localhost" + home() + "/Pictures/Bad%FF%FEName/AlbumData.xml"}),
                           json(other.posixPath()), ""}));
}

// A control character is text, which the binary form holds and the XML form does
// not: each value is asked against the form of the file it goes to, before
// anything is written, the saved copy that would replace iPhoto's file included
// (whose form is then the one the new file takes).
TEST_F(Registration, AValueTheXmlFormCannotHoldChangesNoDomain)
{
    saveIPhotoPrefs = true;
    const FolderItem other = library("Pictures/Other", "Other");
    // The folder name holds a control character, which binary property lists can store and XML
    // ones cannot.
    const FolderItem odd = library("Pictures/Trip\x01", "Odd");
    LibraryRegistration registrar = registration({"Other", "Odd"});
    for (const char* code : {"iPho", "spls", "fstp"})
        registrar.registerLibrary(other, code);
    registrar.saveIPhotoPrefs(other, true);
    store(listFolder.posixPath() + "/Odd", "RootDirectory", "/elsewhere");
    // Rewrites a file in the given form with the same contents. A failed open or short write is
    // recorded as a failure and leaves only the lambda.
    const auto convert = [](const QString& file, PropertyList::Format format) {
        QFile out(file);
        const QByteArray bytes = PropertyList::serialize(PropertyList::readFile(file), format);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    };
    const QString refused = "%1 cannot be given \"Trip\x01\": its path holds a character its preferences cannot "
                            "store. Rename the folder, then try again.";
    // Each case turns exactly one file into XML, so only that file can refuse the value, and the
    // file goes back to binary after the case.
    const struct {
        const char* what;
        QString xmlFile;
        const char* code;
        QString refusal;  // "": the value fits
        bool copy = true; // false: the library has no saved copy
    } cases[] = {
        {"iPhoto's own file, no saved copy", domainFile("com.apple.iPhoto"), "iPho", refused.arg("iPhoto"), false},
        {"the iApps' file, for iPhoto's auto-import path", domainFile("com.apple.iApps"), "iPho",
         refused.arg("iPhoto")},
        {"the saved copy that replaces iPhoto's file", listFolder.posixPath() + "/Odd.plist", "iPho",
         refused.arg("iPhoto")},
        {"Aperture's file", domainFile("com.apple.Aperture"), "fstp", refused.arg("Aperture")},
        {"the iApps' file, whose URL escapes the character", domainFile("com.apple.iApps"), "spls", ""},
        {"iPhoto's own file, which the saved copy replaces", domainFile("com.apple.iPhoto"), "iPho", ""},
    };
    // With copy false, the saved copy is moved outside listFolder. Registration then has no copy
    // to put in place of iPhoto's file, so iPhoto's own XML file must take the value.
    const QString copy = listFolder.posixPath() + "/Odd.plist", aside = home() + "/Odd.plist";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        convert(c.xmlFile, PropertyList::Format::XML);
        if (!c.copy) {
            ASSERT_TRUE(QFile::rename(copy, aside));
        }
        const QMap<QString, QByteArray> before = domainsAndCopies();
        // Four files when Odd's copy has been moved aside.
        ASSERT_EQ(before.size(), c.copy ? 5 : 4) << "three domains and the saved copies";
        EXPECT_EQ(registrar.refusal(odd, c.code), c.refusal);
        const RegistrationOutcome outcome = registrar.registerLibrary(odd, c.code);
        // A refusal means not registered and nothing changed; an empty refusal means the library
        // was registered.
        EXPECT_EQ(outcome.registered, c.refusal.isEmpty());
        EXPECT_EQ(outcome.failure, c.refusal);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(registrar.currentLibrary(c.code), odd);
        } else {
            EXPECT_EQ(domainsAndCopies(), before) << "every domain and copy byte for byte as it was";
        }
        if (!c.copy) {
            ASSERT_TRUE(QFile::rename(aside, copy));
        }
        convert(c.xmlFile, PropertyList::Format::Binary);
    }

    // In binary form every file holds it.
    EXPECT_EQ(registrar.refusal(odd, "iPho"), "");
    // With every file binary again, the same registration succeeds.
    const RegistrationOutcome outcome = registrar.registerLibrary(odd, "iPho");
    EXPECT_TRUE(outcome.registered);
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(registrar.currentLibrary("iPho"), odd);
}

// A write beside iPhoto's domain that fails as its file is put in place (after the
// preparation found nothing wrong) leaves the library registered, and the answer
// names the file and the system's reason; the domain's own write failing answers
// not registered, and the auto-import path is then not written.
TEST_F(Registration, EachFailedWriteIsAnsweredWithItsFileAndReason)
{
    saveIPhotoPrefs = true;
    const FolderItem leaving = library("Pictures/Leaving", "Leaving");
    const FolderItem coming = library("Pictures/Coming", "Coming");
    LibraryRegistration registrar = registration({"Leaving", "Coming"});
    const QString iApps = domainFile("com.apple.iApps"), iPhotoFile = domainFile("com.apple.iPhoto");
    const QString leavingCopy = listFolder.posixPath() + "/Leaving.plist";
    const struct {
        const char* what;
        QString failing; // the file whose replacement fails
        int renamed;     // its replacement is this rename in its folder: iPhoto's file goes first
        bool registered;
        QString failure;
    } cases[] = {
        {"the auto-import path", iApps, 2, true,
         "\"Coming\" is iPhoto's library now, but \"" + iApps + "\" could not be written: No space left on device."},
        {"the saved copy of the library left", leavingCopy, 1, true,
         "\"Coming\" is iPhoto's library now, but \"" + leavingCopy
             + "\" could not be written: No space left on device."},
        {"iPhoto's own domain", iPhotoFile, 1, false,
         "iPhoto cannot be given \"Coming\": \"" + iPhotoFile + "\" could not be written: No space left on device."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts on Leaving with the auto-import path reset to "before", so a skipped
        // write is visible.
        registrar.registerLibrary(leaving, "iPho");
        store("com.apple.iApps", "iPhotoAutoImportPath", "before");
        int renames = 0;
        // The hook counts renames in the failing file's folder and fails the c.renamed-th one with
        // ENOSPC, letting the rest through. iPhoto's file and the iApps file share a folder, so
        // the auto-import write is the second rename there; the leaving copy is the first rename
        // in listFolder.
        FileCalls::setFault([&c, &renames](FileCalls::Call call, const QString& path) {
            const bool inFolder = call == FileCalls::Call::Rename
                               && FileCalls::folderOf(path) == FileCalls::folderOf(c.failing);
            return inFolder && ++renames == c.renamed ? ENOSPC : 0;
        });
        const RegistrationOutcome outcome = registrar.registerLibrary(coming, "iPho");
        // The fault is cleared before the checks, so currentLibrary and the next case's setup run
        // without faults.
        FileCalls::setFault({});
        EXPECT_EQ(outcome.registered, c.registered);
        EXPECT_EQ(outcome.failure, c.failure);
        // Only the iPhoto domain's own write decides which library reads back.
        EXPECT_EQ(registrar.currentLibrary("iPho"), c.registered ? coming : leaving);
        if (!c.registered) {
            EXPECT_EQ(plistlib(iApps, "iPhotoAutoImportPath"), json("before"));
        }
    }
}

// A folder that takes no new file is named as what refused, whether the domain is
// in it or a link leads there. Root may write in any folder: it is never refused.
TEST_F(Registration, AFolderThatRefusesTheWriteIsNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "no folder refuses root";
    const FolderItem coming = library("Pictures/Coming", "Coming");
    LibraryRegistration registrar = registration({"Coming"});
    const QString iPhotoFile = domainFile("com.apple.iPhoto");
    const QString preferences = FileCalls::folderOf(iPhotoFile);
    // Resolved paths are used because the message names the real folder that refused.
    const QString dotfiles = FileCalls::realPath(makeDir("dotfiles"));
    const struct {
        const char* what;
        bool linked;
        QString refusing;
    } cases[] = {
        {"the domain's own folder", false, FileCalls::realPath(preferences)},
        {"the folder a link leads into", true, dotfiles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed each time, so the linked case can place its link and the other case
        // has to create the file in the locked folder.
        QFile::remove(iPhotoFile);
        writeFile("dotfiles/iphoto.plist", PropertyList::serialize(QVariantMap{}, PropertyList::Format::Binary));
        if (c.linked) {
            ASSERT_TRUE(FileCalls::makeLink(dotfiles + "/iphoto.plist", iPhotoFile));
        }
        // 0555 takes write permission from the folder, so no file can be made or renamed in it.
        // 0755 comes back before the checks, so a failure leaves no folder that cannot be written.
        FileCalls::setMode(c.refusing, 0555);
        const RegistrationOutcome outcome = registrar.registerLibrary(coming, "iPho");
        FileCalls::setMode(c.refusing, 0755);
        EXPECT_FALSE(outcome.registered);
        // The usual failure message gains the refusing folder and the system's text for EACCES.
        EXPECT_EQ(outcome.failure, "iPhoto cannot be given \"Coming\": \"" + iPhotoFile + "\" could not be written: "
                                       + c.refusing + ": " + qt_error_string(EACCES) + ".");
    }
}

} // namespace
