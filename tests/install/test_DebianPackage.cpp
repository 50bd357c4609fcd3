// The Debian package that scripts/package and scripts/test make and name in
// SHV_PACKAGE when they run these tests: its name, control fields and files.
// Skipped without a package.
#include "Command.h"
#include "QtPrinters.h"
#include "TestDir.h"
#include "artwork/generator/ProgramIcon.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// What the programs load at run time without linking it: the keychain's
// secret-service library and the image plugin that writes launcher icons.
const QStringList loadedAtRunTime = {"libsecret-1-0", "libcanberra0", "qt6-image-formats-plugins"};

bool isElf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
        && file.read(4)
               == QByteArray("\x7f"
                             "ELF");
}

// The shared libraries the program at `path` names as needed, in their order.
QStringList neededBy(const QString& path)
{
    static const QRegularExpression entry(R"(\(NEEDED\).*\[(.+)\])");
    QStringList needed;
    const CommandResult dynamic = runCommand("readelf", {"--dynamic", path});
    for (const QString& line : dynamic.output.split('\n'))
        if (const QRegularExpressionMatch match = entry.match(line); match.hasMatch())
            needed << match.captured(1);
    return needed;
}

// The shared libraries the programs under `root` name as needed.
QStringList neededLibraries(const QString& root)
{
    QSet<QString> needed;
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (QFileInfo(path).isSymLink() || !isElf(path))
            continue;
        const QStringList named = neededBy(path);
        needed.unite(QSet<QString>(named.begin(), named.end()));
    }
    return needed.values();
}

// For each library, the installed packages that hold a file of that name.
QMap<QString, QStringList> packagesHolding(const QStringList& libraries)
{
    QStringList patterns;
    for (const QString& library : libraries)
        patterns << "*/" + library;
    QMap<QString, QStringList> holders;
    // "package[:arch][, package…]: path" per line; a library no package holds is left out.
    for (const QString& line : runCommand("dpkg", QStringList{"--search"} + patterns).output.split('\n')) {
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            continue;
        const QString library = QFileInfo(line.mid(colon + 2).trimmed()).fileName();
        for (const QString& package : line.left(colon).split(", "))
            holders[library] << package.section(':', 0, 0).trimmed();
    }
    return holders;
}

// The package names of a Depends field, alternatives included, without versions.
QSet<QString> dependedOn(const QString& field)
{
    QSet<QString> names;
    for (const QString& item : field.split(QRegularExpression("[,|]"), Qt::SkipEmptyParts))
        names.insert(item.trimmed().section(' ', 0, 0));
    return names;
}

class DebianPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        package = qEnvironmentVariable("SHV_PACKAGE");
        if (package.isEmpty())
            GTEST_SKIP() << "no package: scripts/package and scripts/test make one and run these tests on it";
        if (!haveTool("dpkg-deb") || !haveTool("dpkg"))
            GTEST_SKIP() << "dpkg-deb is not installed";
        architecture = runCommand("dpkg", {"--print-architecture"}).output.trimmed();
    }

    QString field(const QString& name) const
    {
        return runCommand("dpkg-deb", {"--field", package, name}).output.trimmed();
    }

    // The three programs, as the package installs them.
    QStringList programs() const
    {
        const QString bundle = root.filePath("usr/lib/shelvana/Shelvana.app");
        return {bundle + "/Contents/MacOS/Shelvana",
                bundle + "/Contents/Resources/Shelvana Menu.app/Contents/MacOS/Shelvana Menu",
                bundle + "/Contents/Resources/ShvLauncher.app/Contents/MacOS/ShvLauncher"};
    }
    // The package's files, unpacked under a temporary root.
    bool extract()
    {
        return root.isValid() && runCommand("dpkg-deb", {"--extract", package, root.path()}).exitCode == 0;
    }

    TestDir root;

    QString architecture;
    QString package;
};

TEST_F(DebianPackage, ControlFieldsNameIt)
{
    const CommandResult info = runCommand("dpkg-deb", {"--info", package});
    ASSERT_EQ(info.exitCode, 0) << info.errors.toStdString();
    EXPECT_EQ(QFileInfo(package).fileName(), QString("shelvana_%1_%2.deb").arg(SHV_VERSION, architecture));
    EXPECT_EQ(field("Package"), "shelvana");
    EXPECT_EQ(field("Version"), SHV_VERSION);
    EXPECT_EQ(field("Architecture"), architecture);
}

// Depends names a package for every library the programs link and for what they
// load at run time, and nothing else.
TEST_F(DebianPackage, DependsFollowsWhatTheProgramsLink)
{
    if (!haveTool("readelf"))
        GTEST_SKIP() << "readelf is not installed";
    ASSERT_TRUE(extract());
    const QStringList libraries = neededLibraries(root.path());
    ASSERT_FALSE(libraries.isEmpty());
    const QMap<QString, QStringList> holders = packagesHolding(libraries);
    const QSet<QString> depends = dependedOn(field("Depends"));

    QSet<QString> accounted(loadedAtRunTime.begin(), loadedAtRunTime.end());
    for (const QString& library : libraries) {
        const QStringList packages = holders.value(library);
        ASSERT_FALSE(packages.isEmpty()) << library.toStdString() << " is in no installed package";
        accounted.unite(QSet<QString>(packages.begin(), packages.end()));
        EXPECT_TRUE(std::any_of(packages.begin(), packages.end(), [&](const QString& p) { return depends.contains(p); }))
            << library.toStdString() << " (" << packages.join(", ").toStdString() << ") is not depended on";
    }
    for (const QString& name : loadedAtRunTime)
        EXPECT_TRUE(depends.contains(name)) << name.toStdString();
    for (const QString& name : depends)
        EXPECT_TRUE(accounted.contains(name)) << name.toStdString() << " is depended on but nothing uses it";
    EXPECT_TRUE(depends.contains("libc6"));
    EXPECT_TRUE(depends.contains("libqt6widgets6"));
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
        EXPECT_TRUE(contents.output.contains(
            QRegularExpression(" " + QRegularExpression::escape(path) + "$", QRegularExpression::MultilineOption)))
            << path.toStdString();
}

TEST_F(DebianPackage, EntryStartsTheInstalledProgramAndProgramsAreStripped)
{
    ASSERT_TRUE(extract());
    QFile entry(root.filePath("usr/share/applications/shelvana.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
    EXPECT_TRUE(lines.contains(R"(Exec="/usr/lib/shelvana/Shelvana.app/Contents/MacOS/Shelvana" %F)"));
    EXPECT_TRUE(lines.filter(QRegularExpression("^MimeType\\s*=")).isEmpty());

    if (!haveTool("readelf"))
        GTEST_SKIP() << "readelf is not installed";
    const CommandResult sections = runCommand("readelf",
                                              {"--section-headers",
                                               root.filePath("usr/lib/shelvana/Shelvana.app/Contents/MacOS/Shelvana")});
    ASSERT_EQ(sections.exitCode, 0);
    EXPECT_FALSE(sections.output.contains(".debug_info"));
}

// The three programs carry the distribution's hardening, as lintian looks for it:
// position-independent, relocations read-only and bound at start, the stack
// protector, and fortified functions.
TEST_F(DebianPackage, ProgramsAreHardened)
{
    if (!haveTool("readelf"))
        GTEST_SKIP() << "readelf is not installed";
    ASSERT_TRUE(extract());
    for (const QString& program : programs()) {
        SCOPED_TRACE(QFileInfo(program).fileName().toStdString());
        const CommandResult headers = runCommand("readelf", {"--wide", "--file-header", "--program-headers", program});
        ASSERT_EQ(headers.exitCode, 0) << headers.errors.toStdString();
        EXPECT_TRUE(headers.output.contains(QRegularExpression(R"(Type:\s+DYN)"))) << "position-independent";
        EXPECT_TRUE(headers.output.contains("GNU_RELRO")) << "read-only relocations";
        const QString dynamic = runCommand("readelf", {"--wide", "--dynamic", program}).output;
        EXPECT_TRUE(dynamic.contains(QRegularExpression(R"(\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b)")))
            << "bound at start";
        const QString symbols = runCommand("readelf", {"--wide", "--dyn-syms", program}).output;
        EXPECT_TRUE(symbols.contains("__stack_chk_fail")) << "stack protector";
        EXPECT_TRUE(symbols.contains(QRegularExpression(R"(\b__\w+_chk\b)"))) << "fortified functions";
    }
}

// The three programs name first the libraries the loader looks most symbols up in
// (their own, and those of every library it binds at start): each lookup then passes
// fewer libraries that lack the symbol.
TEST_F(DebianPackage, ProgramsNameTheLibrariesLookedUpMostFirst)
{
    if (!haveTool("readelf"))
        GTEST_SKIP() << "readelf is not installed";
    ASSERT_TRUE(extract());
    const QStringList first = {"libQt6Core.so.6", "libc.so.6", "libstdc++.so.6", "libQt6Gui.so.6",
                               "libQt6Widgets.so.6"};
    for (const QString& program : programs())
        EXPECT_EQ(neededBy(program).mid(0, first.size()), first) << QFileInfo(program).fileName().toStdString();
}

// Every user reads every file and folder, and runs the programs: a launcher is made
// by copying the template out of the installed bundle.
TEST_F(DebianPackage, EveryoneReadsEveryFileAndRunsThePrograms)
{
    const CommandResult contents = runCommand("dpkg-deb", {"--contents", package});
    ASSERT_EQ(contents.exitCode, 0) << contents.errors.toStdString();
    // "-rw-r--r-- root/root      1234 2026-12-13 17:00 ./usr/share/…"
    const QRegularExpression entry(R"(^(\S+) (\S+)\s+\d+ \S+ \S+ (\./.*)$)");
    int files = 0;
    for (const QString& line : contents.output.split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = entry.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const QString mode = match.captured(1), path = match.captured(3);
        EXPECT_EQ(match.captured(2), "root/root") << path.toStdString();
        if (mode.startsWith('l'))
            continue;
        const QString wanted = mode.startsWith('d')              ? "drwxr-xr-x"
                             : path.contains("/Contents/MacOS/") ? "-rwxr-xr-x"
                                                                 : "-rw-r--r--";
        EXPECT_EQ(mode, wanted) << path.toStdString();
        files += mode.startsWith('-') ? 1 : 0;
    }
    EXPECT_GT(files, 0);
}

// The package's papers: its maintainer's address, a machine-readable copyright, a
// changelog whose latest entry is this version, and the command's manual page.
TEST_F(DebianPackage, CarriesCopyrightChangelogAndManualPage)
{
    EXPECT_TRUE(field("Maintainer").contains(QRegularExpression("^[^<>]+ <[^<>@\\s]+@[^<>@\\s]+>$")))
        << field("Maintainer").toStdString();
    ASSERT_TRUE(extract());
    QFile copyright(root.filePath("usr/share/doc/shelvana/copyright"));
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    EXPECT_EQ(copyright.readLine().trimmed(),
              "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");

    const CommandResult changelog = runCommand("gzip", {"-dc", root.filePath("usr/share/doc/shelvana/changelog.gz")});
    ASSERT_EQ(changelog.exitCode, 0) << changelog.errors.toStdString();
    EXPECT_TRUE(changelog.output.startsWith(QString("shelvana (%1) ").arg(SHV_VERSION)))
        << "the newest entry is not this version's: " << changelog.output.section('\n', 0, 0).toStdString();

    const QString manual = root.filePath("usr/share/man/man1/shelvana.1.gz");
    ASSERT_TRUE(QFileInfo(manual).isFile());
    if (!haveTool("man"))
        GTEST_SKIP() << "man is not installed";
    const CommandResult page = runCommand("man", {"--warnings", "--local-file", manual});
    EXPECT_EQ(page.exitCode, 0);
    EXPECT_EQ(page.errors.trimmed(), QString());
    EXPECT_TRUE(page.output.contains("keep several photo libraries and switch between them"))
        << page.output.toStdString();
}

}
