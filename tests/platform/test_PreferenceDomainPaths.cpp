// A preference domain named by the absolute path of its property list.
#include "TestHome.h"
#include "platform/CFPreferencesMBS.h"
#include "platform/PropertyList.h"

#include <QFile>

namespace {

class PreferenceDomainPaths : public TestHome {};

TEST_F(PreferenceDomainPaths, AnAbsolutePathWritesThatFileAndOnlyTheOneKey)
{
    // The name holds a space and an inner ".plist", so only the final suffix is dropped to make
    // the domain id.
    const QString copy = writeFile("Saved/Fun.plist Library.plist",
                                   PropertyList::serialize(QVariantMap{{"Other", qint64(7)}},
                                                           PropertyList::Format::XML));
    // chopped(6) removes ".plist", leaving the absolute path without its suffix as the domain
    // name.
    const QString id = copy.chopped(6);
    EXPECT_EQ(CFPreferencesMBS::domainFile(id), copy);

    CFPreferencesMBS::SetAppValue(QStringLiteral("RootDirectory"), QStringLiteral("/lib"), id);
    ASSERT_TRUE(CFPreferencesMBS::AppSynchronize(id));

    // Starts at Binary, so the XML result below proves that readFile reported the file's own
    // format.
    PropertyList::Format format = PropertyList::Format::Binary;
    const QVariantMap values = PropertyList::readFile(copy, &format).toMap();
    EXPECT_EQ(values, (QVariantMap{{"Other", qint64(7)}, {"RootDirectory", QStringLiteral("/lib")}}));
    EXPECT_EQ(format, PropertyList::Format::XML);
    EXPECT_EQ(CFPreferencesMBS::CopyAppValue(QStringLiteral("RootDirectory"), id), QStringLiteral("/lib"));
    // No file named after the last path segment appears in the usual preferences folder.
    EXPECT_FALSE(QFile::exists(home() + "/Library/Preferences/" + id.section('/', -1) + ".plist"));
}

TEST_F(PreferenceDomainPaths, PathsThatClimbOrEndInAFolderNameNoDomain)
{
    // Paths that climb with "..", end in ".." or a slash, the root itself, and one with an
    // embedded NUL.
    for (const QString& bad : {home() + "/Library/Preferences/../../evil", home() + "/a/..", home() + "/Saved/",
                               QStringLiteral("/"), home() + QChar(0) + "x"}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(CFPreferencesMBS::domainFile(bad), QString());
        CFPreferencesMBS::SetAppValue(QStringLiteral("k"), QStringLiteral("v"), bad);
        EXPECT_FALSE(CFPreferencesMBS::AppSynchronize(bad));
    }
    // The climbing path would lead to home/evil.plist; its absence shows the refused write left
    // nothing.
    EXPECT_FALSE(QFile::exists(home() + "/evil.plist"));
}

} // namespace
