/*
 * Checks how App reads a library folder's version. A file named AlbumData.xml, in any letter case,
 * decides alone, by its Application Version string; an unreadable one gives empty strings even
 * beside Library.data. Without that file, Library.cache gives 1.0, Library.data gives 2.0, and an
 * empty folder gives 0. The major form keeps the leading number but reads 3 as 4.
 */
#include "TestHome.h"

#include "core/App.h"

#include <gtest/gtest.h>

namespace {

// Puts the given element as the value of the Application Version key in a one-dict plist, so a
// case can put a string, an integer or anything else there.
QByteArray albumData(const QByteArray& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>Application Version</key>"
         + version + "\n</dict>\n</plist>\n";
}

class LibVersion : public TestHome {};

TEST_F(LibVersion, ReadsTheFirstMarkerOfALibraryFolder)
{
    struct Case {
        const char* what;
        QList<QPair<QString, QByteArray>> files; // a name ending in "/" is a folder
        QString exact;
        QString major;
    };
    const Case cases[] = {
        {"iPhoto 8", {{"AlbumData.xml", albumData("<string>8.1.2 (424)</string>")}}, "8.1.2 (424)", "8"},
        {"3.x counts as 4", {{"AlbumData.xml", albumData("<string>3.0.1</string>")}}, "3.0.1", "4"},
        {"a bare 3", {{"AlbumData.xml", albumData("<string>3</string>")}}, "3", "4"},
        {"13 stays 13", {{"AlbumData.xml", albumData("<string>13.0</string>")}}, "13.0", "13"},
        {"name in another case", {{"albumdata.XML", albumData("<string>6.0.6</string>")}}, "6.0.6", "6"},
        {"Library.cache", {{"Library.cache", "x"}, {"Library.data", "x"}}, "1.0", "1"},
        {"Library.data", {{"Library.data", "x"}}, "2.0", "2"},
        {"AlbumData.xml a folder", {{"AlbumData.xml/", {}}, {"Library.cache", "x"}}, "1.0", "1"},
        {"first marker only", {{"AlbumData.xml", "not a plist"}, {"Library.data", "x"}}, "", ""},
        {"no version", {{"AlbumData.xml", albumData("<string>x</string>").replace("Application", "App")}}, "", ""},
        {"version not a string", {{"AlbumData.xml", albumData("<integer>8</integer>")}}, "", ""},
        {"array root", {{"AlbumData.xml", "<plist><array/></plist>"}}, "", ""},
        {"empty folder", {}, "0", "0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a fresh numbered folder, Lib1, Lib2 and so on, so files from one case
        // never reach the next.
        const QString lib = makeDir(QStringLiteral("Lib%1").arg(++n));
        for (const auto& [name, data] : c.files) {
            if (name.endsWith(u'/'))
                makeDir(QStringLiteral("Lib%1/%2").arg(n).arg(name));
            else
                writeFile(QStringLiteral("Lib%1/%2").arg(n).arg(name), data);
        }
        // The exact form is asked for with true and the major form with false; the what text names
        // a failing case.
        EXPECT_EQ(App()->libVersion(FolderItem(lib), true), c.exact) << c.what;
        EXPECT_EQ(App()->libVersion(FolderItem(lib), false), c.major) << c.what;
    }
}

TEST_F(LibVersion, IsZeroForAnythingButAFolder)
{
    const QString file = writeFile("AlbumData.xml", albumData("<string>8.0</string>"));
    for (const FolderItem& item : {FolderItem(), FolderItem(file), FolderItem(home() + "/missing")}) {
        EXPECT_EQ(App()->libVersion(item, true), "0");
        EXPECT_EQ(App()->libVersion(item, false), "0");
    }
    // The XML reader takes the file itself; a folder, a missing path or an empty item gives an
    // empty string.
    EXPECT_EQ(App()->libVersionFromAlbumDataXML(FolderItem(file)), "8.0");
    EXPECT_EQ(App()->libVersionFromAlbumDataXML(FolderItem()), "");
    EXPECT_EQ(App()->libVersionFromAlbumDataXML(FolderItem(home())), "");
    EXPECT_EQ(App()->libVersionFromAlbumDataXML(FolderItem(home() + "/missing.xml")), "");
}

} // namespace
