/*
 * Builds each standard folder from the home directory Qt reports, except Applications, which is a
 * fixed root path; nothing is created or checked.
 */
#include "framework/SpecialFolder.h"

#include <QDir>

FolderItem SpecialFolder::UserHome()
{
    return FolderItem(QDir::homePath());
}

FolderItem SpecialFolder::Preferences()
{
    return FolderItem(QDir::homePath() + "/Library/Preferences");
}

FolderItem SpecialFolder::Pictures()
{
    return FolderItem(QDir::homePath() + "/Pictures");
}

FolderItem SpecialFolder::Desktop()
{
    return FolderItem(QDir::homePath() + "/Desktop");
}

FolderItem SpecialFolder::Applications()
{
    // The one folder not under the home directory.
    return FolderItem(QStringLiteral("/Applications"));
}

FolderItem SpecialFolder::UserApplications()
{
    return FolderItem(QDir::homePath() + "/Applications");
}
