#pragma once

#include "framework/MenuItems.h"

#include <initializer_list>

// The program's menu bar: File, Edit, Thumbnails, Passwords and Window, with the
// About, Preferences and Quit items shown in the application menu "Shelvana".
// Windows that show the bar take a widget of it from createMenuBar(); windows and
// the application object bind their handlers by item name (bindHandler) and their
// menu enabling (setEnabler).
class Menu : public MenuBar {
    Q_OBJECT
public:
    explicit Menu(QObject* parent = nullptr);

private:
    struct ItemSpec {
        MenuItem::Kind kind;
        const char* name;
        const char* text;
        const char* keyEquivalent;
    };
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();
    void buildMenu(const char* name, const char* text, std::initializer_list<ItemSpec> items);
    MenuItem* makeItem(const ItemSpec& spec);
};

// The one menu bar, built on the first call; it lives as long as the application
// object (nullptr once that is gone).
class Menu* Menu();

// The named items, looked up in the menu bar on every call. Each throws
// NilObjectException when the bar has no item of its name.
MenuItem* FileCreateNew();
MenuItem* FileAdd();
MenuItem* FileRefresh();
MenuItem* FileShowInfo();
MenuItem* FileRevealInFinder();
MenuItem* FileOpenInFinder();
MenuItem* FileRenameInLibraryList();
MenuItem* FileDeleteFromLibraryList();
MenuItem* FileCreateLibraryLauncher();
MenuItem* FileSelect();
MenuItem* FileSelectViewDefaultiPhotoLibrary();
MenuItem* FileSearchForLibraries();
PrefsMenuItem* FilePreferences();
QuitMenuItem* FileQuit();
MenuItem* EditCut();
MenuItem* EditCopy();
MenuItem* EditPaste();
MenuItem* EditClear();
MenuItem* ThumbnailsShowThumbnails();
MenuItem* ThumbnailsAddAThumbnail();
MenuItem* ThumbnailsRandom();
MenuItem* ThumbnailsDeleteThumbnail();
MenuItem* PasswordsLockLibrary();
MenuItem* PasswordsResetPassword();
MenuItem* PasswordsDeletePassword();
MenuItem* PasswordsLockAllUnlockedLibraries();
MenuItem* PasswordsLockAllMatchingLibraries();
MenuItem* WindowShelvana();
MenuItem* WIndowDiv1();
MenuItem* WindowCloseWindow();
AppleMenuItem* AppleAboutShelvana();

// What a sheet or dialog in front offers of the Edit menu: at most Copy, which
// the sheet decides on; or, for a password field, Paste and Clear but never Copy
// or Cut.
enum class SheetEditing { CopyOnly, PasswordField };

// What a sheet or dialog in front disables: the library commands of the File,
// Thumbnails and Passwords menus, Preferences, Quit, the Shelvana item of the
// Window menu and the Edit items it does not offer.
void disableForSheetInFront(SheetEditing editing = SheetEditing::CopyOnly);
