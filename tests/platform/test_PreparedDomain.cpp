// A domain write made in two steps: everything that can fail fails before the
// caller acts, and the new file goes in place afterwards.
#include "TestHome.h"
#include "framework/FileCalls.h"
#include "platform/CFPreferencesMBS.h"
#include "platform/PreparedDomain.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString domain = QStringLiteral("com.example.Photos");

class PreparedDomainTest : public TestHome {
protected:
    void TearDown() override
    {
        FileCalls::setFault({});
        TestHome::TearDown();
    }
    QString folder() const { return home() + "/Library/Preferences"; }
    QString file() const { return CFPreferencesMBS::domainFile(domain); }
    QString writeDomain(const QVariantMap& values, PropertyList::Format format = PropertyList::Format::Binary) const
    {
        return writeFile("Library/Preferences/" + domain + ".plist", PropertyList::serialize(values, format));
    }
    static QVariantMap valuesOf(const QString& path) { return PropertyList::readFile(path).toMap(); }
    static PreparedDomain::Request rootDirectory(const QString& value)
    {
        return {domain, {{QStringLiteral("RootDirectory"), value}}};
    }
    static uint modeOf(const QString& path) { return FileCalls::statusOf(path).mode & 0777; }
};

// Each cause is found by the preparation: the domain keeps its bytes, and nothing
// is left beside it.
TEST_F(PreparedDomainTest, WhatTheWriteCannotDoFailsAtThePreparation)
{
    const QByteArray xmlWithAControlCharacter =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>RootDirectory</key><string>/old</string><key>Other</key><string>a&#1;b</string></dict></plist>";
    const struct {
        const char* what;
        QByteArray content;
        mode_t mode;
        FileCalls::Call call; // the call made to fail, with error
        int error;
        const char* reason;
    } cases[] = {
        {"locked file", PropertyList::serialize(QVariantMap{{"RootDirectory", "/old"}}, PropertyList::Format::Binary),
         0444, FileCalls::Call::Unlink, 0, "the file is locked"},
        {"another key the XML form cannot carry", xmlWithAControlCharacter, 0600, FileCalls::Call::Unlink, 0, "XML"},
        {"no property list", "bplist00 damaged", 0600, FileCalls::Call::Unlink, 0, "no readable property list"},
        {"full disk", PropertyList::serialize(QVariantMap{{"RootDirectory", "/old"}}, PropertyList::Format::Binary),
         0600, FileCalls::Call::Write, ENOSPC, "No space left on device"},
        {"folder takes no new file",
         PropertyList::serialize(QVariantMap{{"RootDirectory", "/old"}}, PropertyList::Format::Binary), 0600,
         FileCalls::Call::Create, EACCES, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("Library/Preferences/" + domain + ".plist", c.content);
        ::chmod(QFile::encodeName(file()).constData(), c.mode);
        const QStringList before = listing(folder());
        FileCalls::setFault([&c](FileCalls::Call call, const QString&) { return call == c.call ? c.error : 0; });
        QString why;
        EXPECT_FALSE(PreparedDomain::prepare(rootDirectory("/new"), &why));
        FileCalls::setFault({});
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
        EXPECT_EQ(contentsOf(file()), c.content);
        EXPECT_EQ(listing(folder()), before);
        ::chmod(QFile::encodeName(file()).constData(), 0600);
    }
}

// A preparation stands whole beside the domain until it is committed or dropped;
// the commit reads the domain again, so what the application wrote as it quit
// stays, and a lock set meanwhile still holds.
TEST_F(PreparedDomainTest, TheCommitTakesWhatChangedSinceThePreparation)
{
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        bool committed;
        QVariantMap after;
    } cases[] = {
        {"unchanged", [] {}, true, {{"RootDirectory", "/new"}, {"Setting", "old"}}},
        {"another key written",
         [this] {
             writeDomain({{"RootDirectory", "/quit"}, {"Setting", "written at quit"}});
         },
         true,
         {{"RootDirectory", "/new"}, {"Setting", "written at quit"}}},
        {"locked",
         [this] { ::chmod(QFile::encodeName(file()).constData(), 0444); },
         false,
         {{"RootDirectory", "/old"}, {"Setting", "old"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeDomain({{"RootDirectory", "/old"}, {"Setting", "old"}});
        const QStringList before = listing(folder());
        std::optional<PreparedDomain> prepared = PreparedDomain::prepare(rootDirectory("/new"));
        ASSERT_TRUE(prepared);
        EXPECT_EQ(listing(folder()).size(), before.size() + 1) << "the new file waits beside the domain";
        EXPECT_EQ(valuesOf(file()).value("RootDirectory"), "/old");
        c.meanwhile();
        QString why;
        EXPECT_EQ(prepared->commit(&why), c.committed) << why.toStdString();
        EXPECT_EQ(valuesOf(file()), c.after);
        EXPECT_EQ(listing(folder()), before);
        ::chmod(QFile::encodeName(file()).constData(), 0600);
    }

    // Dropped without a commit, it leaves nothing.
    const QByteArray kept = contentsOf(file());
    const QStringList before = listing(folder());
    PreparedDomain::prepare(rootDirectory("/dropped"));
    EXPECT_EQ(listing(folder()), before);
    EXPECT_EQ(contentsOf(file()), kept);
}

// The file written is the one the system opens: every link and linked folder,
// relative or absolute, is read against the real folder that holds it (so a ".."
// after a linked folder leaves the folder it leads to). The links stay links, a
// look-alike file where the text of the path would lead is never touched, and a
// link that leads nowhere gets its file when its folder is there.
TEST_F(PreparedDomainTest, TheFileWrittenIsTheOneTheSystemOpens)
{
    const QByteArray kept = PropertyList::serialize(QVariantMap{{"Setting", "kept"}}, PropertyList::Format::XML);
    const QByteArray lookAlike = PropertyList::serialize(QVariantMap{{"Setting", "look-alike"}},
                                                         PropertyList::Format::XML);
    const QString plist = domain + ".plist";
    const struct {
        const char* what;
        QList<QPair<QString, QString>> links; // in $HOME: where, and what it says
        QString target;                       // the file written, in $HOME; "" for a refusal
        bool targetThere;
        QString reason; // of a refusal: the system's, and the path it names
    } cases[] = {
        {"a link to a file",
         {{"Library/Preferences/" + plist, "../../dotfiles/iphoto.plist"}},
         "dotfiles/iphoto.plist",
         true},
        {"a link that leads nowhere yet",
         {{"Library/Preferences/" + plist, "../../dotfiles/iphoto.plist"}},
         "dotfiles/iphoto.plist",
         false},
        {"a link to a link",
         {{"Library/Preferences/second.plist", "../../dotfiles/iphoto.plist"},
          {"Library/Preferences/" + plist, "second.plist"}},
         "dotfiles/iphoto.plist",
         true},
        {"a relative linked folder before a \"..\"",
         {{"Library/Preferences", "../Sync/Prefs"}, {"Sync/Prefs/" + plist, "../dotfiles/iphoto.plist"}},
         "Sync/dotfiles/iphoto.plist",
         true},
        {"an absolute linked folder before a \"..\"",
         {{"Library/Preferences", home() + "/Sync/Prefs"}, {"Sync/Prefs/" + plist, "../dotfiles/iphoto.plist"}},
         "Sync/dotfiles/iphoto.plist",
         true},
        {"a chain through two linked folders",
         {{"Library/Preferences", "../Sync/Prefs"},
          {"Sync", "Cloud/Box"},
          {"Cloud/Box/Prefs/" + plist, "../dotfiles/iphoto.plist"}},
         "Cloud/Box/dotfiles/iphoto.plist",
         true},
        {"a dangling link into a missing folder",
         {{"Library/Preferences", "../Sync/Prefs"}, {"Sync/Prefs/" + plist, "../Missing/iphoto.plist"}},
         "",
         false,
         FileCalls::realPath(home()) + "/Sync/Missing: " + qt_error_string(ENOENT)},
        {"a link round in a circle",
         {{"Library/Preferences/loop.plist", plist}, {"Library/Preferences/" + plist, "loop.plist"}},
         "",
         false,
         qt_error_string(ELOOP)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* top : {"Library", "Sync", "Cloud", "dotfiles"})
            FileCalls::removeFolder(home() + "/" + top);
        FileCalls::unlink(home() + "/Sync");
        makeDir("Library/Preferences");
        makeDir("Sync/Prefs");
        // Where the text of the path, cleaned, would lead.
        writeFile("Library/dotfiles/iphoto.plist", lookAlike);
        for (const auto& [where, says] : c.links) {
            FileCalls::removeFolder(home() + "/" + where);
            makeDir(FileCalls::folderOf(where));
            ASSERT_TRUE(FileCalls::makeLink(says, home() + "/" + where)) << qPrintable(where);
        }
        if (c.targetThere)
            writeFile(c.target, kept);
        const QString targetFolder = c.target.isEmpty() ? QString() : makeDir(FileCalls::folderOf(c.target));
        const QStringList besideTarget = c.target.isEmpty() ? QStringList() : listing(targetFolder);

        QString why;
        std::optional<PreparedDomain> prepared = PreparedDomain::prepare(rootDirectory("/new"), &why);
        EXPECT_EQ(bool(prepared), !c.target.isEmpty()) << why.toStdString();
        EXPECT_TRUE(!prepared || prepared->commit(&why)) << why.toStdString();

        for (const auto& [where, says] : c.links)
            EXPECT_EQ(FileCalls::kindOf(home() + "/" + where), FileCalls::Kind::Link) << qPrintable(where);
        EXPECT_EQ(contentsOf(home() + "/Library/dotfiles/iphoto.plist"), lookAlike);
        if (c.target.isEmpty()) {
            EXPECT_EQ(why, c.reason);
            continue;
        }
        QStringList expectedBeside = besideTarget;
        if (!c.targetThere) {
            expectedBeside << FileCalls::nameOf(c.target);
            expectedBeside.sort();
        }
        EXPECT_EQ(listing(targetFolder), expectedBeside) << "nothing more beside the file";
        QVariantMap expected{{"RootDirectory", "/new"}};
        if (c.targetThere)
            expected.insert("Setting", "kept");
        EXPECT_EQ(valuesOf(home() + "/" + c.target), expected);
    }
}

// A refusal says what the system said, and of which path: never a guess.
TEST_F(PreparedDomainTest, ARefusalCarriesTheSystemsReason)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString ownRuntime = makeDir("run");
    const QString plist = domain + ".plist";
    const struct {
        const char* what;
        std::function<void()> make;
        std::function<QString()> reason;
    } cases[] = {
        {"a folder in the domain's place", [&] { makeDir("Library/Preferences/" + plist); },
         [&] { return qt_error_string(EISDIR); }},
        {"a missing folder a linked folder leads to",
         [&] {
             FileCalls::removeFolder(folder());
             FileCalls::makeLink("../Nowhere/Prefs", folder());
         },
         [&] { return FileCalls::realPath(home()) + "/Nowhere: " + qt_error_string(ENOENT); }},
        {"a lock folder open to others",
         [&] {
             writeDomain({{"RootDirectory", "/old"}});
             qputenv("XDG_RUNTIME_DIR", ownRuntime.toLocal8Bit());
             FileCalls::makeFolder(ownRuntime + "/shelvana-locks", 0700);
             ::chmod(QFile::encodeName(ownRuntime + "/shelvana-locks").constData(), 0755);
         },
         [&] { return "no private folder for its lock: " + ownRuntime + "/shelvana-locks"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileCalls::removeFolder(home() + "/Library");
        makeDir("Library/Preferences");
        c.make();
        QString why;
        EXPECT_FALSE(PreparedDomain::prepare(rootDirectory("/new"), &why));
        qputenv("XDG_RUNTIME_DIR", runtime);
        EXPECT_TRUE(why.startsWith(c.reason())) << why.toStdString();
    }
}

// A file this user may not read (another user's, mode 0600, left by a run as root)
// is refused with the system's reason, not taken for a damaged file.
TEST_F(PreparedDomainTest, AnUnreadableFileIsRefusedForWhatTheSystemSaid)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file: no file can refuse it";
    writeDomain({{"RootDirectory", "/old"}});
    ::chmod(QFile::encodeName(file()).constData(), 0200); // writable, so not locked; not readable
    QString why;
    EXPECT_FALSE(PreparedDomain::prepare(rootDirectory("/new"), &why));
    ::chmod(QFile::encodeName(file()).constData(), 0600);
    EXPECT_TRUE(why.endsWith(qt_error_string(EACCES))) << why.toStdString();
}

// A write sweeps from the folder it writes in the work files a write killed before
// its end left there: only the program's own, and only while no live write holds them.
TEST_F(PreparedDomainTest, AWriteSweepsWhatAKilledWriteLeft)
{
    writeDomain({{"RootDirectory", "/old"}});
    writeFile("Library/Preferences/.shv-Stale1", "left by a kill");
    const QString held = writeFile("Library/Preferences/.shv-Held01", "being written");
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const QStringList others = {domain + ".plist.sb-0b2c", ".shv-toolong1", "shv-ABCDEF", ".shv-abc"};
    for (const QString& name : others)
        writeFile("Library/Preferences/" + name, "another program's");

    std::optional<PreparedDomain> prepared = PreparedDomain::prepare(rootDirectory("/new"));
    ASSERT_TRUE(prepared && prepared->commit());
    ::close(holder);

    QStringList expected = others + QStringList{domain + ".plist", ".shv-Held01"};
    expected.sort();
    EXPECT_EQ(listing(folder()), expected);
    EXPECT_EQ(valuesOf(file()).value("RootDirectory"), "/new");
}

// What the Finder lock means to the write: refused, lifted, or lifted for the write
// and put back; a file based on another keeps the mode of the one it replaces.
TEST_F(PreparedDomainTest, TheLockIsRefusedLiftedOrPutBack)
{
    const struct {
        const char* what;
        PreparedDomain::Lock lock;
        bool written;
        uint mode;
    } cases[] = {
        {"refused", PreparedDomain::Lock::Refuses, false, 0444},
        {"lifted", PreparedDomain::Lock::Lifted, true, 0644},
        {"put back", PreparedDomain::Lock::PutBack, true, 0444},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeDomain({{"RootDirectory", "/old"}});
        ::chmod(QFile::encodeName(file()).constData(), 0444);
        PreparedDomain::Request request = rootDirectory("/new");
        request.lock = c.lock;
        std::optional<PreparedDomain> prepared = PreparedDomain::prepare(request);
        EXPECT_EQ(prepared && prepared->commit(), c.written);
        EXPECT_EQ(valuesOf(file()).value("RootDirectory"), c.written ? "/new" : "/old");
        EXPECT_EQ(modeOf(file()), c.mode);
        ::chmod(QFile::encodeName(file()).constData(), 0600);
    }

    const QString copy = writeFile("Saved/Copy.plist", PropertyList::serialize(QVariantMap{{"Setting", "copy's"}},
                                                                               PropertyList::Format::XML));
    writeDomain({{"Setting", "own"}});
    ::chmod(QFile::encodeName(file()).constData(), 0640);
    PreparedDomain::Request request = rootDirectory("/new");
    request.basedOn = copy.chopped(6);
    std::optional<PreparedDomain> prepared = PreparedDomain::prepare(request);
    ASSERT_TRUE(prepared && prepared->commit());
    PropertyList::Format format = PropertyList::Format::Binary;
    EXPECT_EQ(PropertyList::readFile(file(), &format).toMap(),
              (QVariantMap{{"Setting", "copy's"}, {"RootDirectory", "/new"}}));
    EXPECT_EQ(format, PropertyList::Format::XML) << "in the form of the file it is based on";
    EXPECT_EQ(modeOf(file()), 0640u);
}

} // namespace
