// The Debian package that scripts/package makes and names in SHV_PACKAGE when it runs
// these tests: its name, control fields and files. Skipped without a package.
#include "Command.h"
#include "artwork/generator/ProgramIcon.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DebianPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        package = qEnvironmentVariable("SHV_PACKAGE");
        if (package.isEmpty())
            GTEST_SKIP() << "no package: scripts/package makes one and runs these tests on it";
        if (!haveTool("dpkg-deb") || !haveTool("dpkg"))
            GTEST_SKIP() << "dpkg-deb is not installed";
        architecture = runCommand("dpkg", {"--print-architecture"}).output.trimmed();
    }

    QString field(const QString& name) const
    {
        return runCommand("dpkg-deb", {"--field", package, name}).output.trimmed();
    }

    QString architecture;
    QString package;
};

TEST_F(DebianPackage, ControlFieldsNameItAndItsLibraries)
{
    const CommandResult info = runCommand("dpkg-deb", {"--info", package});
    ASSERT_EQ(info.exitCode, 0) << info.errors.toStdString();
    EXPECT_EQ(QFileInfo(package).fileName(), QString("shelvana_%1_%2.deb").arg(SHV_VERSION, architecture));
    EXPECT_EQ(field("Package"), "shelvana");
    EXPECT_EQ(field("Version"), SHV_VERSION);
    EXPECT_EQ(field("Architecture"), architecture);
    const QStringList depends = field("Depends").split(QRegularExpression(",\\s*"));
    // Worked out from the programs' libraries, plus what they load at run time.
    for (const char* library : {"libc6", "libqt6widgets6", "libplist3", "libsecret-1-0"}) {
        const QRegularExpression named(QString("^%1( |$)").arg(QRegularExpression::escape(library)));
        EXPECT_FALSE(depends.filter(named).isEmpty()) << library;
    }
}

TEST_F(DebianPackage, HoldsTheInstalledTreeAtUsr)
{
    const CommandResult contents = runCommand("dpkg-deb", {"--contents", package});
    ASSERT_EQ(contents.exitCode, 0) << contents.errors.toStdString();
    QStringList expected = {
        "./usr/bin/shelvana -> ../lib/shelvana/Shelvana.app/Contents/MacOS/Shelvana",
        "./usr/lib/shelvana/Shelvana.app/Contents/MacOS/Shelvana",
        "./usr/lib/shelvana/Shelvana.app/Contents/Info.plist",
        "./usr/lib/shelvana/Shelvana.app/Contents/Resources/Shelvana Menu.app/Contents/MacOS/Shelvana Menu",
        "./usr/lib/shelvana/Shelvana.app/Contents/Resources/ShvLauncher.app/Contents/MacOS/ShvLauncher",
        "./usr/share/applications/shelvana.desktop",
        "./usr/share/icons/hicolor/scalable/apps/shelvana.svg",
    };
    for (int size : programIconSizes)
        expected << QString("./usr/share/icons/hicolor/%1x%1/apps/shelvana.png").arg(size);
    for (const QString& path : expected)
        EXPECT_TRUE(contents.output.contains(QRegularExpression(" " + QRegularExpression::escape(path) + "$",
                                                                QRegularExpression::MultilineOption)))
            << path.toStdString();
}

TEST_F(DebianPackage, EntryStartsTheInstalledProgramAndProgramsAreStripped)
{
    QTemporaryDir root;
    ASSERT_EQ(runCommand("dpkg-deb", {"--extract", package, root.path()}).exitCode, 0);
    QFile entry(root.filePath("usr/share/applications/shelvana.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
    EXPECT_TRUE(lines.contains(R"(Exec="/usr/lib/shelvana/Shelvana.app/Contents/MacOS/Shelvana" %F)"));
    EXPECT_TRUE(lines.filter(QRegularExpression("^MimeType\\s*=")).isEmpty());

    if (!haveTool("readelf"))
        GTEST_SKIP() << "readelf is not installed";
    const CommandResult sections =
        runCommand("readelf", {"--section-headers", root.filePath("usr/lib/shelvana/Shelvana.app/Contents/MacOS/Shelvana")});
    ASSERT_EQ(sections.exitCode, 0);
    EXPECT_FALSE(sections.output.contains(".debug_info"));
}

}
