// `cmake --install` at a prefix with a blank and a non-ASCII letter in it: the bundle,
// the shelvana command, the icons and a menu entry that starts the installed program.
#include "Command.h"
#include "TestDir.h"
#include "artwork/generator/ProgramIcon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// This path is relative to the install prefix and is shared by the link test and the Exec test.
const QString bundleProgram = QStringLiteral("lib/shelvana/Shelvana.app/Contents/MacOS/Shelvana");

class InstalledTree : public ::testing::Test {
protected:
    // The tree is installed once for the whole suite. The prefix holds a blank and a non-ASCII
    // letter so that quoting and encoding are exercised, and every test reads the same tree.
    static void SetUpTestSuite()
    {
        folder = new TestDir;
        prefix = folder->filePath(QStringLiteral("Shelvana Prëfix"));
        const CommandResult install = runCommand(SHV_CMAKE, {"--install", SHV_BUILD_DIR, "--prefix", prefix});
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString() << install.errors.toStdString();
    }
    static void TearDownTestSuite() { delete folder; }

    // It joins with a slash, so paths passed in carry no leading slash.
    static QString installed(const QString& path) { return prefix + "/" + path; }
    static QString entryPath() { return installed("share/applications/shelvana.desktop"); }
    static QStringList entryLines()
    {
        QFile file(entryPath());
        // An unreadable entry yields an empty list, which the menu entry test asserts against
        // before looking at any key.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n') : QStringList();
    }

    static inline TestDir* folder = nullptr;
    static inline QString prefix;
};

TEST_F(InstalledTree, HoldsTheBundleWithItsCompanions)
{
    const struct {
        const char* path;
        bool program;
    } files[] = {
        {"lib/shelvana/Shelvana.app/Contents/MacOS/Shelvana", true},
        {"lib/shelvana/Shelvana.app/Contents/Info.plist", false},
        {"lib/shelvana/Shelvana.app/Contents/PkgInfo", false},
        {"lib/shelvana/Shelvana.app/Contents/Resources/Locked-Library.jpg", false},
        {"lib/shelvana/Shelvana.app/Contents/Resources/Library Essentials/900/AlbumData.xml", false},
        {"lib/shelvana/Shelvana.app/Contents/Resources/Shelvana Menu.app/Contents/MacOS/Shelvana Menu", true},
        {"lib/shelvana/Shelvana.app/Contents/Resources/Shelvana Menu.app/Contents/PkgInfo", false},
        {"lib/shelvana/Shelvana.app/Contents/Resources/ShvLauncher.app/Contents/MacOS/ShvLauncher", true},
    };
    // Each file must be a regular file that is executable exactly when it is marked as a program,
    // so a data file with the execute bit set fails too.
    for (const auto& f : files) {
        const QFileInfo info(installed(f.path));
        EXPECT_TRUE(info.isFile()) << f.path;
        EXPECT_EQ(info.isExecutable(), f.program) << f.path;
    }
}

TEST_F(InstalledTree, ShelvanaCommandIsARelativeLinkToTheBundleProgram)
{
    // std::filesystem reads the link's stored target without following it, which is what lets the
    // relative check work.
    const std::filesystem::path link(QFile::encodeName(installed("bin/shelvana")).toStdString());
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::read_symlink(link).is_relative())
        << "an absolute link breaks when the tree is moved or packaged";
    // Canonical paths resolve the link and any "..". An empty result means the program is missing,
    // so that is asserted first.
    const QString program = QFileInfo(installed(bundleProgram)).canonicalFilePath();
    ASSERT_FALSE(program.isEmpty());
    EXPECT_EQ(QFileInfo(installed("bin/shelvana")).canonicalFilePath(), program);
}

TEST_F(InstalledTree, IconAtEveryThemeSizeAndAsADrawing)
{
    // For each theme size, the corner pixel must be fully transparent and the centre opaque. For
    // example, at size 16 the test reads pixels (0,0) and (8,8).
    for (int size : programIconSizes) {
        const QString path = installed(QString("share/icons/hicolor/%1x%1/apps/shelvana.png").arg(size));
        const QImage icon(path);
        ASSERT_FALSE(icon.isNull()) << path.toStdString();
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "a theme icon keeps its corners clear";
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size;
    }
    QSvgRenderer drawing(installed("share/icons/hicolor/scalable/apps/shelvana.svg"));
    EXPECT_TRUE(drawing.isValid());
}

TEST_F(InstalledTree, MenuEntryStartsTheInstalledProgramAndClaimsNoFileTypes)
{
    const QStringList lines = entryLines();
    ASSERT_FALSE(lines.isEmpty());
    for (const char* expected : {"Type=Application", "Icon=shelvana", "StartupWMClass=Shelvana"})
        EXPECT_TRUE(lines.contains(expected)) << expected;
    // This matches a MimeType key even with blanks before the '='.
    EXPECT_TRUE(lines.filter(QRegularExpression("^MimeType\\s*=")).isEmpty());

    // This prefix needs quoting but no escapes: the quoted argument is the path itself.
    const QStringList exec = lines.filter(QRegularExpression("^Exec="));
    // Exactly one Exec line is allowed, so a duplicate fails here before it is parsed.
    ASSERT_EQ(exec.size(), 1);
    // The capture excludes quote, backslash, backtick and dollar, and it must be followed by "
    // %F". That makes the capture the literal path, which must then equal the bundle program under
    // this prefix.
    const QRegularExpressionMatch program = QRegularExpression(R"re(^Exec="([^"\\`$]+)" %F$)re").match(exec.first());
    ASSERT_TRUE(program.hasMatch()) << exec.first().toStdString();
    const QFileInfo started(program.captured(1));
    EXPECT_TRUE(started.isAbsolute());
    EXPECT_TRUE(started.isExecutable());
    EXPECT_EQ(started.filePath(), installed(bundleProgram));
}

TEST_F(InstalledTree, MenuEntryPassesTheValidator)
{
    if (!haveTool("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    const CommandResult check = runCommand("desktop-file-validate", {entryPath()});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString() << check.errors.toStdString();
    // Requiring empty output as well as exit code 0 makes any message the validator prints fail
    // the test.
    EXPECT_EQ(check.output.trimmed(), QString());
}

}
