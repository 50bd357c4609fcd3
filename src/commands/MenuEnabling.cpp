/*
 * Turns a MenuState snapshot into a hash from item name to the wanted enabled state, visibility
 * and caption. menuEnabling first sets the items that do not depend on a row, then disables every
 * row item, and lets rowItems turn them back on only for a single in-range selection. Later writes
 * to the same item override earlier ones, because operator[] reuses the entry. The two launch
 * captions are built last from the held keys and the selected row's picture code through
 * captionApp.
 */
#include "commands/MenuEnabling.h"

namespace {
void enable(MenuStates& m, const char* item, bool on)
{
    // operator[] creates an empty entry on first use, so enable and caption can be called in any
    // order and each sets only its own field.
    m[QString::fromLatin1(item)].enabled = on;
}

void caption(MenuStates& m, const char* item, const QString& text)
{
    m[QString::fromLatin1(item)].caption = text;
}

bool notEmptyFolder(const MenuState& s)
{
    // No selected row counts as "not an empty folder", so the default-library
    // caption still follows the keys.
    return !s.rowSelected || s.pictureCode != QLatin1String("1");
}

// The application that the launch captions name (rules 1 to 5).
LaunchApp captionApp(const MenuState& s)
{
    const LaunchKeys& k = s.keys;
    // A selected row with picture code "1" fixes the application whatever keys are held.
    if (!notEmptyFolder(s))
        return LaunchApp::iPhoto;
    if (k.shift) {
        // With shift, the alternative application is named only when option and control are both
        // up and it was found.
        return (!k.option && !k.control && s.apertureFound) ? LaunchApp::Aperture : LaunchApp::iPhoto;
    }
    return targetFor(k.option, k.control, false, false).app;
}

QString launchCaption(const MenuState& s, const char* pattern)
{
    // Example: "Launch %1 with Selected Library" with application name X gives "Launch X with
    // Selected Library". With command held, its first six characters, "Launch", become "Register",
    // giving "Register X with Selected Library".
    QString text = QString::fromLatin1(pattern).arg(applicationName(captionApp(s)));
    if (s.keys.command)
        text.replace(0, 6, QStringLiteral("Register"));
    return text;
}

void rowItems(MenuStates& m, const MenuState& s)
{
    // Delete and rename are enabled for any single in-range row, even one whose found cell is
    // "n/a".
    enable(m, "FileDeleteFromLibraryList", true);
    enable(m, "FileRenameInLibraryList", true);
    if (s.found == QLatin1String("n/a"))
        return;
    enable(m, "FileRevealInFinder", true);
    enable(m, "FileSelect", true);
    enable(m, "FileCreateLibraryLauncher", true);
    // Picture code "1" stops after the launch and launcher items, so thumbnail and password items
    // stay disabled.
    if (s.pictureCode == QLatin1String("1"))
        return;
    // The locked cell is compared case-insensitively, so "TRUE" also counts as locked.
    const bool locked = s.locked.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (!locked) {
        // toInt gives 0 for non-numeric text. Code "3" yields the Replace caption and enables
        // delete; "2" or "" yields Add with delete off.
        const bool hasThumb = s.pictureCode.toInt() > 2;
        caption(m, "ThumbnailsAddAThumbnail",
                hasThumb ? QStringLiteral("Replace Thumbnail...") : QStringLiteral("Add A Thumbnail..."));
        enable(m, "ThumbnailsDeleteThumbnail", hasThumb);
        enable(m, "ThumbnailsAddAThumbnail", true);
        bool random = s.albumDataLoaded && s.photoCount > 0;
        if (s.infoListHasFocus) {
            caption(m, "ThumbnailsRandom",
                    QStringLiteral("Random Thumbnail From ") + s.infoKindPhrase.value_or(QString()));
            // With the information list focused, Random also needs a selected row's phrase and an
            // album with photos, besides loaded album data.
            if (!s.infoKindPhrase || s.selectedAlbumPhotoCount <= 0)
                random = false;
        } else {
            caption(m, "ThumbnailsRandom", QStringLiteral("Random Thumbnail From This Library"));
        }
        enable(m, "ThumbnailsRandom", random);
    }
    // The register-on-quit row never gets Lock enabled, but it still gets a caption below.
    if (!s.isRegisterOnQuitRow)
        enable(m, "PasswordsLockLibrary", true);
    if (locked) {
        caption(m, "PasswordsLockLibrary", QStringLiteral("Unlock Library..."));
    } else {
        caption(m, "PasswordsLockLibrary", QStringLiteral("Lock Library"));
        // Lock-all-matching needs an unlocked row and more than one unlocked protected library,
        // e.g. 2 gives enabled and 1 gives disabled.
        enable(m, "PasswordsLockAllMatchingLibraries", s.unlockedProtected > 1);
    }
    // A non-empty password cell enables both reset and delete.
    const bool protectedRow = !s.passwordRecord.isEmpty();
    enable(m, "PasswordsResetPassword", protectedRow);
    enable(m, "PasswordsDeletePassword", protectedRow);
}
} // namespace

QString selectCaption(const MenuState& s)
{
    return launchCaption(s, "Launch %1 with Selected Library");
}

QString defaultLibraryCaption(const MenuState& s)
{
    return launchCaption(s, "Launch %1 With Default Library");
}

MenuStates menuEnabling(const MenuState& s)
{
    MenuStates m;
    m[QStringLiteral("FileOpenInFinder")].visible = false;
    enable(m, "FileSearchForLibraries", true);
    enable(m, "FileAdd", !s.addDisabled);
    enable(m, "FileCreateNew", !s.addDisabled);
    enable(m, "FileRefresh", !s.updateDisabled);
    // The refresh button reloads the information tree only while that list has the focus.
    caption(m, "FileRefresh",
            s.infoListHasFocus ? QStringLiteral("Refresh Info") : QStringLiteral("Refresh Library List"));
    enable(m, "FileShowInfo", !s.infoDisabled);
    caption(m, "FileShowInfo", s.infoOn ? QStringLiteral("Hide Info") : QStringLiteral("Show Info"));
    enable(m, "ThumbnailsShowThumbnails", !s.thumbsDisabled);
    caption(m, "ThumbnailsShowThumbnails",
            s.thumbsOn ? QStringLiteral("Hide Thumbnails") : QStringLiteral("Show Thumbnails"));
    enable(m, "FileSelectViewDefaultiPhotoLibrary", true);
    enable(m, "FileQuit", true);
    // These are reset before rowItems, so with zero or several selected rows they stay disabled.
    for (const char* item : {"FileSelect", "FileRevealInFinder", "FileDeleteFromLibraryList", "FileRenameInLibraryList",
                             "FileCreateLibraryLauncher", "ThumbnailsAddAThumbnail", "ThumbnailsDeleteThumbnail",
                             "ThumbnailsRandom", "PasswordsDeletePassword", "PasswordsLockLibrary",
                             "PasswordsResetPassword", "PasswordsLockAllMatchingLibraries"})
        enable(m, item, false);
    enable(m, "PasswordsLockAllUnlockedLibraries", s.unlockedProtected > 1);
    if (s.selCount == 1 && s.rowSelected)
        rowItems(m, s);
    // The launch captions are set after rowItems for every state, selected row or not.
    caption(m, "FileSelect", selectCaption(s));
    caption(m, "FileSelectViewDefaultiPhotoLibrary", defaultLibraryCaption(s));
    // The edit items follow editMode alone, whatever row is selected.
    for (const char* item : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
        enable(m, item, s.editMode);
    return m;
}
