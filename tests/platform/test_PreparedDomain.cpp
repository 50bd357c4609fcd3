// A domain write made in two steps: everything that can fail fails before the
// caller acts, and the new file goes in place afterwards.
#include "TestHome.h"
#include "framework/FileCalls.h"
#include "platform/CFPreferencesMBS.h"
#include "platform/PreparedDomain.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <cerrno>
#include <functional>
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

// A domain that is a symbolic link stays one: the file it leads to is replaced in
// its own folder. A link that leads nowhere gets its file; one that leads round is
// refused.
TEST_F(PreparedDomainTest, ALinkedDomainKeepsItsLink)
{
    const QString dotfiles = makeDir("dotfiles");
    makeDir("Library/Preferences");
    const struct {
        const char* what;
        QByteArray target; // empty: the link leads nowhere
        const char* linkTo;
        bool written;
    } cases[] = {
        {"a link to a file", PropertyList::serialize(QVariantMap{{"Setting", "kept"}}, PropertyList::Format::XML),
         "../../dotfiles/iphoto.plist", true},
        {"a link that leads nowhere yet", {}, "../../dotfiles/iphoto.plist", true},
        {"a link to a link", PropertyList::serialize(QVariantMap{{"Setting", "kept"}}, PropertyList::Format::XML),
         "second.plist", true},
        {"a link round in a circle", {}, "loop.plist", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file());
        QFile::remove(dotfiles + "/iphoto.plist");
        QFile::remove(folder() + "/second.plist");
        QFile::remove(folder() + "/loop.plist");
        if (!c.target.isEmpty())
            writeFile("dotfiles/iphoto.plist", c.target);
        ASSERT_EQ(::symlink("../../dotfiles/iphoto.plist", QFile::encodeName(folder() + "/second.plist")), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(domain + ".plist"), QFile::encodeName(folder() + "/loop.plist")), 0);
        ASSERT_EQ(::symlink(c.linkTo, QFile::encodeName(file())), 0);
        const QStringList inPreferences = listing(folder());

        QString why;
        std::optional<PreparedDomain> prepared = PreparedDomain::prepare(rootDirectory("/new"), &why);
        EXPECT_EQ(bool(prepared), c.written) << why.toStdString();
        EXPECT_TRUE(!prepared || prepared->commit(&why)) << why.toStdString();

        EXPECT_EQ(FileCalls::kindOf(file()), FileCalls::Kind::Link);
        EXPECT_EQ(listing(folder()), inPreferences) << "no file beside the link";
        if (c.written) {
            EXPECT_EQ(listing(dotfiles), QStringList{"iphoto.plist"});
            QVariantMap expected{{"RootDirectory", "/new"}};
            if (!c.target.isEmpty())
                expected.insert("Setting", "kept");
            EXPECT_EQ(valuesOf(dotfiles + "/iphoto.plist"), expected);
        } else {
            EXPECT_TRUE(why.contains("circle")) << why.toStdString();
        }
    }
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
