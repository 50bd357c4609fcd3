/*
 * Sets up a private home for companion-program tests with a Pictures folder and the Shelvana list
 * folder, and offers helpers that leave behind what the main program would: the prefs file, alias
 * files for libraries, password resources and iPhoto's root-directory preference. makeIPhoto is
 * optional. TearDown stops the stub's processes only if it was called, and does so before the base
 * class removes the home.
 */
#include "CompanionFixture.h"

#include "StubBundles.h"
#include "core/App.h"
#include "framework/FolderItem.h"
#include "framework/ResourceFork.h"
#include "platform/CFPreferencesMBS.h"

#include <gtest/gtest.h>

void CompanionFixture::SetUp()
{
    // The base class runs first because makeDir creates folders relative to the home it prepares.
    TestHome::SetUp();
    makeDir("Pictures");
    listFolder = makeDir("Library/Preferences/Shelvana/SVList");
}

void CompanionFixture::TearDown()
{
    // iPhoto stays empty unless makeIPhoto ran, so tests without a stub skip the kill.
    if (!iPhoto.isEmpty())
        killStubs(iPhoto);
    TestHome::TearDown();
}

void CompanionFixture::makeIPhoto()
{
    // The companions know iPhoto by its identifier and its name; the name and creator
    // code are this test's own, so that tests beside it never take it for theirs.
    iPhotoName = "iPhoto " + uniqueCreatorCode();
    iPhoto = makeStubBundle(makeDir("Applications"),
                            {.name = iPhotoName, .creator = uniqueCreatorCode(), .identifier = "com.apple.iPhoto"});
}

int CompanionFixture::iPhotoLaunches() const
{
    // Counts the launches the stub bundle recorded.
    return int(stubLaunches(iPhoto).size());
}

void CompanionFixture::setRootDirectory(const QString& path)
{
    CFPreferencesMBS::SetAppValue("RootDirectory", path, "com.apple.iPhoto");
    // A failed sync ends only this helper, because a fatal gtest assertion returns from the
    // current function; the caller keeps running.
    ASSERT_TRUE(CFPreferencesMBS::AppSynchronize("com.apple.iPhoto"));
}

void CompanionFixture::writePrefs(const QByteArray& bytes) const
{
    writeFile("Library/Preferences/Shelvana/SV Prefs", bytes);
}

QString CompanionFixture::library(const QString& relative, const QString& entry) const
{
    const QString folder = makeDir(relative);
    const FolderItem alias = App()->MakeAlias(FolderItem(folder), FolderItem(listFolder));
    EXPECT_TRUE(alias) << qPrintable(relative);
    FolderItem named = alias;
    // The alias is renamed only when its made name differs from the wanted entry.
    if (alias.name() != entry) {
        EXPECT_TRUE(named.rename(entry));
    }
    return named.posixPath();
}

QString CompanionFixture::aliasTo(const QString& target, const QString& folder)
{
    const FolderItem alias = App()->MakeAlias(FolderItem(target), FolderItem(folder));
    EXPECT_TRUE(alias) << qPrintable(target);
    // Gives an empty path when no alias could be made.
    return alias ? alias.posixPath() : QString();
}

void CompanionFixture::protect(const QString& aliasPath, const QByteArray& record)
{
    const auto fork = FolderItem(aliasPath).createResourceFork();
    // A missing fork stops the helper before any resource is added.
    ASSERT_TRUE(fork);
    ASSERT_TRUE(fork->addResource(record, QStringLiteral("ShvK"), 1500));
}
