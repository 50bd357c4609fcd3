#pragma once

#include "TestHome.h"

#include <QString>

// A private $HOME with Shelvana's preferences folder and list folder, and helpers
// that make what the main program leaves there.
class CompanionFixture : public TestHome {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "SV Prefs" as it stands.
    void writePrefs(const QByteArray& bytes) const;
    // Makes a library folder (relative to $HOME) and its alias file in the list folder.
    QString library(const QString& relative, const QString& entry) const;
    // An alias file in folder pointing at target; its path.
    static QString aliasTo(const QString& target, const QString& folder);
    // Gives the alias file this password record (resource ShvK 1500).
    static void protect(const QString& aliasPath, const QByteArray& record);

    // A stub iPhoto (identifier com.apple.iPhoto) in ~/Applications. Its name is this
    // test's own, so that tests running side by side never see each other's iPhoto.
    void makeIPhoto();
    int iPhotoLaunches() const;
    static void setRootDirectory(const QString& path);

    QString listFolder;
    QString iPhotoName, iPhoto;
};
