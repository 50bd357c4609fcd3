/*
 * Builds the program's menu bar of five menus (File, Edit, Thumbnails, Passwords, Window) from
 * tables of item specs, and keeps one instance of it as a child of the application object. Each
 * spec becomes an item whose class depends on its kind, and every item except a separator gets its
 * keyboard shortcut. The free functions look items up by name in that bar on every call and throw
 * when the name is missing or the item has another class. disableForSheetInFront uses those
 * lookups to switch off the commands a sheet in front must block.
 */
#include "core/Menu.h"

#include "core/App.h"

#include "framework/RuntimeException.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
constexpr auto Plain = MenuItem::Kind::Plain;
constexpr auto separator = MenuItem::Kind::Plain;

// Being a child of the application object, the menu is deleted with it, and QPointer then reads
// null, so Menu() can build a new bar only if a new application object exists.
QPointer<class Menu> theMenu;
}

Menu::Menu(QObject* parent) : MenuBar(QStringLiteral("Shelvana"), parent)
{
    // The menus are appended to the bar in call order, so the bar shows File, Edit, Thumbnails,
    // Passwords, Window in this order.
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    // The application object's enabling runs before the front window's.
    if (QCoreApplication::instance())
        setEnabler(QCoreApplication::instance(), [] {
            // App() is asked on each run of the enabler, so enabling is skipped whenever it yields
            // nothing.
            if (App())
                App()->EnableMenuItems();
        });
}

void Menu::Untitled1()
{
    // The second field of each spec is the name findItem matches; the accessor functions below use
    // the same strings, so renaming one side breaks its lookup with a NilObjectException.
    buildMenu("UntitledMenu5", "File",
              {
                  {Plain, "FileCreateNew", "Create A New Library...", "Cmd+N"},
                  {Plain, "FileAdd", "Add An Existing Library To Library List...", "Cmd+Shift+A"},
                  {Plain, "FileRefresh", "Refresh Library List", "Cmd+Shift+R"},
                  {separator, "UntitledMenu10", "-", ""},
                  {Plain, "FileShowInfo", "Show Info", "Cmd+I"},
                  {Plain, "FileRevealInFinder", "Reveal In Finder", "Cmd+R"},
                  {Plain, "FileOpenInFinder", "Open In Finder", "Cmd+O"},
                  {Plain, "FileRenameInLibraryList", "Rename In Library List", "Cmd+Shift+N"},
                  {Plain, "FileDeleteFromLibraryList", "Delete Library From List", "Cmd+D"},
                  {Plain, "FileCreateLibraryLauncher", "Create Library Launcher...", "Cmd+L"},
                  {separator, "UntitledMenu9", "-", ""},
                  {Plain, "FileSelect", "Launch iPhoto with Selected Library", ""},
                  {Plain, "FileSelectViewDefaultiPhotoLibrary", "Launch iPhoto With Default Library", ""},
                  {separator, "UntitledMenu8", "-", ""},
                  {Plain, "FileSearchForLibraries", "Search For Libraries...", "Cmd+S"},
                  {separator, "UntitledMenu7", "-", ""},
                  {MenuItem::Kind::Preferences, "FilePreferences", "Preferences", "Cmd+E"},
                  {separator, "UntitledMenu6", "-", ""},
                  {MenuItem::Kind::Quit, "FileQuit", "Quit", "Cmd+Q"},
              });
}

void Menu::Untitled2()
{
    buildMenu("UntitledMenu4", "Edit",
              {
                  {Plain, "EditCut", "Cut", "Cmd+X"},
                  {Plain, "EditCopy", "Copy", "Cmd+C"},
                  {Plain, "EditPaste", "Paste", "Cmd+V"},
                  {Plain, "EditClear", "Clear", ""},
              });
}

void Menu::Untitled3()
{
    buildMenu("UntitledMenu3", "Thumbnails",
              {
                  {Plain, "ThumbnailsShowThumbnails", "Show Thumbnails", "Cmd+T"},
                  {Plain, "ThumbnailsAddAThumbnail", "Add A Thumbnail", "Cmd+Option+A"},
                  {Plain, "ThumbnailsRandom", "Random Thumbnail From This Library", "Cmd+Shift+T"},
                  {Plain, "ThumbnailsDeleteThumbnail", "Delete Thumbnail", "Cmd+Option+D"},
              });
}

void Menu::Untitled4()
{
    buildMenu("UntitledMenu1", "Passwords",
              {
                  {Plain, "PasswordsLockLibrary", "Lock Library", "Cmd+Shift+L"},
                  {Plain, "PasswordsResetPassword", "Reset Password", "Cmd+Option+R"},
                  {Plain, "PasswordsDeletePassword", "Remove Password", "Cmd+Shift+Option+R"},
                  {separator, "UntitledMenu2", "-", ""},
                  {Plain, "PasswordsLockAllUnlockedLibraries", "Lock All Unlocked Libraries", ""},
                  {Plain, "PasswordsLockAllMatchingLibraries", "Lock All Matching Libraries", ""},
              });
}

// The About item comes last; it is shown in the application menu.
void Menu::Untitled5()
{
    buildMenu("UntitledMenu0", "Window",
              {
                  {Plain, "WindowShelvana", "Shelvana", "Cmd+1"},
                  {separator, "WIndowDiv1", "-", ""},
                  {Plain, "WindowCloseWindow", "Close Window", "Cmd+W"},
                  {MenuItem::Kind::ApplicationMenu, "AppleAboutShelvana", "About Shelvana", ""},
              });
}

// The top-level menu is appended to the bar before its items are filled in; items keep the order
// of the list.
void Menu::buildMenu(const char* name, const char* text, std::initializer_list<ItemSpec> items)
{
    auto* menu = new MenuItem(QString::fromUtf8(name), QString::fromUtf8(text));
    append(menu);
    for (const ItemSpec& spec : items) {
        MenuItem* item = makeItem(spec);
        if (!item->isSeparatorItem())
            item->setKeyboardShortcut(QString::fromUtf8(spec.keyEquivalent));
        menu->append(item);
    }
}

// Only the kind picks the class: ApplicationMenu, Preferences and Quit get their own item classes
// (Quit also gets the application's name), and Plain falls out of the switch to an ordinary
// MenuItem.
MenuItem* Menu::makeItem(const ItemSpec& spec)
{
    const QString name = QString::fromUtf8(spec.name);
    const QString text = QString::fromUtf8(spec.text);
    switch (spec.kind) {
    case MenuItem::Kind::ApplicationMenu: return new AppleMenuItem(name, text);
    case MenuItem::Kind::Preferences: return new PrefsMenuItem(name, text);
    case MenuItem::Kind::Quit: return new QuitMenuItem(name, text, applicationName());
    case MenuItem::Kind::Plain: break;
    }
    return new MenuItem(name, text);
}

class Menu* Menu()
{
    // The bar is built lazily on the first call and reused while it lives; without an application
    // object there is no parent for it, so the call throws instead.
    if (!theMenu) {
        if (!QCoreApplication::instance())
            throw NilObjectException("Menu: no application object");
        theMenu = new class Menu(QCoreApplication::instance());
    }
    return theMenu;
}

namespace {
// qobject_cast answers null both when no item has the name and when the item is of another class,
// so either case throws here.
template <class Item>
Item* namedItem(const char* name)
{
    Item* item = qobject_cast<Item*>(Menu()->findItem(QString::fromUtf8(name)));
    if (!item)
        throw NilObjectException(QStringLiteral("No menu item named ") + QString::fromUtf8(name));
    return item;
}
}

#define SHV_MENU_ITEM(Type, Name) \
    Type* Name() \
    { \
        return namedItem<Type>(#Name); \
    }

SHV_MENU_ITEM(MenuItem, FileCreateNew)
SHV_MENU_ITEM(MenuItem, FileAdd)
SHV_MENU_ITEM(MenuItem, FileRefresh)
SHV_MENU_ITEM(MenuItem, FileShowInfo)
SHV_MENU_ITEM(MenuItem, FileRevealInFinder)
SHV_MENU_ITEM(MenuItem, FileOpenInFinder)
SHV_MENU_ITEM(MenuItem, FileRenameInLibraryList)
SHV_MENU_ITEM(MenuItem, FileDeleteFromLibraryList)
SHV_MENU_ITEM(MenuItem, FileCreateLibraryLauncher)
SHV_MENU_ITEM(MenuItem, FileSelect)
SHV_MENU_ITEM(MenuItem, FileSelectViewDefaultiPhotoLibrary)
SHV_MENU_ITEM(MenuItem, FileSearchForLibraries)
SHV_MENU_ITEM(PrefsMenuItem, FilePreferences)
SHV_MENU_ITEM(QuitMenuItem, FileQuit)
SHV_MENU_ITEM(MenuItem, EditCut)
SHV_MENU_ITEM(MenuItem, EditCopy)
SHV_MENU_ITEM(MenuItem, EditPaste)
SHV_MENU_ITEM(MenuItem, EditClear)
SHV_MENU_ITEM(MenuItem, ThumbnailsShowThumbnails)
SHV_MENU_ITEM(MenuItem, ThumbnailsAddAThumbnail)
SHV_MENU_ITEM(MenuItem, ThumbnailsRandom)
SHV_MENU_ITEM(MenuItem, ThumbnailsDeleteThumbnail)
SHV_MENU_ITEM(MenuItem, PasswordsLockLibrary)
SHV_MENU_ITEM(MenuItem, PasswordsResetPassword)
SHV_MENU_ITEM(MenuItem, PasswordsDeletePassword)
SHV_MENU_ITEM(MenuItem, PasswordsLockAllUnlockedLibraries)
SHV_MENU_ITEM(MenuItem, PasswordsLockAllMatchingLibraries)
SHV_MENU_ITEM(MenuItem, WindowShelvana)
SHV_MENU_ITEM(MenuItem, WIndowDiv1)
SHV_MENU_ITEM(MenuItem, WindowCloseWindow)
SHV_MENU_ITEM(AppleMenuItem, AppleAboutShelvana)

#undef SHV_MENU_ITEM

void disableForSheetInFront(SheetEditing editing)
{
    // The static_casts give the braced list one element type, MenuItem*; every item in it is
    // disabled whatever the editing kind.
    for (MenuItem* item :
         {FileAdd(), FileCreateNew(), static_cast<MenuItem*>(FilePreferences()), static_cast<MenuItem*>(FileQuit()),
          FileRefresh(), FileSelectViewDefaultiPhotoLibrary(), FileSelect(), ThumbnailsAddAThumbnail(),
          ThumbnailsDeleteThumbnail(), ThumbnailsRandom(), ThumbnailsShowThumbnails(), PasswordsDeletePassword(),
          PasswordsLockLibrary(), PasswordsResetPassword(), EditCut(), WindowShelvana()})
        item->setEnabled(false);
    // For PasswordField, Clear and Paste are enabled and Copy is disabled; for CopyOnly, Clear and
    // Paste are disabled and Copy is left as the sheet set it.
    const bool passwordField = editing == SheetEditing::PasswordField;
    EditClear()->setEnabled(passwordField);
    EditPaste()->setEnabled(passwordField);
    if (passwordField)
        EditCopy()->setEnabled(false);
}
