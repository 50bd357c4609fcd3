// The program's menu bar: its menus in order, every named item with its title, key
// equivalent and kind, and where the application-menu items are shown.
#include "core/Menu.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// One expected menu item: the accessor that returns it, its name, caption, key and kind.
struct Accessor {
    // Lambdas without captures convert to this function pointer, so an accessor can be wrapped in
    // one where it does not fit the type directly.
    MenuItem* (*item)();
    const char* name;
    const char* text;
    QKeySequence key;
    MenuItem::Kind kind;
};

constexpr auto Plain = MenuItem::Kind::Plain;
// An empty key sequence stands for an item with no key; it is compared against shortcut() like any
// other key.
const QKeySequence none;

// Lists only the visible actions, with separators written as "-" so they compare with plain
// captions.
QStringList shownCaptions(QMenu* menu)
{
    QStringList captions;
    for (QAction* a : menu->actions()) {
        if (a->isVisible())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return captions;
}

// The keys of every item the menu bar shows, with the item's caption.
void collectKeys(QMenu* menu, QList<std::pair<QKeySequence, QString>>& keys)
{
    for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        // Submenus are searched too, so keys of nested items are checked with the rest.
        if (a->menu())
            collectKeys(a->menu(), keys);
        else if (!a->shortcut().isEmpty())
            keys.append({a->shortcut(), a->text()});
    }
}

} // namespace

// A command's key must reach the program: the common desktops (GNOME, KDE Plasma, Xfce,
// Cinnamon) keep for themselves the keys that lock the screen or the session and those
// that switch windows, workspaces or consoles. No key may stand for two items either.
TEST(Menu, EveryKeyReachesTheProgramAndStandsForOneItem)
{
    // Each entry is a key the named desktops keep for themselves; a menu key equal to any of them
    // would never reach the program.
    const struct {
        const char* what;
        QKeySequence key;
    } desktopKeys[] = {
        {"lock screen (GNOME, KDE Plasma, Cinnamon)", Qt::META | Qt::Key_L},
        {"lock screen (KDE Plasma, Xfce, Cinnamon)", Qt::CTRL | Qt::ALT | Qt::Key_L},
        {"log out (KDE Plasma, Xfce, Cinnamon)", Qt::CTRL | Qt::ALT | Qt::Key_Delete},
        {"stop the display server", Qt::CTRL | Qt::ALT | Qt::Key_Backspace},
        {"switch windows", Qt::ALT | Qt::Key_Tab},
        {"switch windows back", Qt::ALT | Qt::SHIFT | Qt::Key_Tab},
        {"switch windows back, as delivered", Qt::ALT | Qt::SHIFT | Qt::Key_Backtab},
        {"switch applications (GNOME), activities (KDE Plasma)", Qt::META | Qt::Key_Tab},
        {"switch applications back", Qt::META | Qt::SHIFT | Qt::Key_Tab},
        {"switch system controls (GNOME)", Qt::CTRL | Qt::ALT | Qt::Key_Tab},
        {"switch windows of an application (GNOME)", Qt::ALT | Qt::Key_QuoteLeft},
        {"switch windows directly (GNOME)", Qt::ALT | Qt::Key_Escape},
        {"workspace left", Qt::CTRL | Qt::ALT | Qt::Key_Left},
        {"workspace right", Qt::CTRL | Qt::ALT | Qt::Key_Right},
        {"workspace up", Qt::CTRL | Qt::ALT | Qt::Key_Up},
        {"workspace down", Qt::CTRL | Qt::ALT | Qt::Key_Down},
        {"window to the workspace left", Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Left},
        {"window to the workspace right", Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Right},
        {"workspace above (GNOME)", Qt::META | Qt::Key_PageUp},
        {"workspace below (GNOME)", Qt::META | Qt::Key_PageDown},
        {"desktop 1 (KDE Plasma, Xfce)", Qt::CTRL | Qt::Key_F1},
        {"desktop 2 (KDE Plasma, Xfce)", Qt::CTRL | Qt::Key_F2},
        {"desktop 3 (KDE Plasma, Xfce)", Qt::CTRL | Qt::Key_F3},
        {"desktop 4 (KDE Plasma, Xfce)", Qt::CTRL | Qt::Key_F4},
        {"console 1", Qt::CTRL | Qt::ALT | Qt::Key_F1},
        {"console 2", Qt::CTRL | Qt::ALT | Qt::Key_F2},
        {"console 7", Qt::CTRL | Qt::ALT | Qt::Key_F7},
        {"show the desktop (GNOME, KDE Plasma, Cinnamon)", Qt::META | Qt::Key_D},
    };
    QMainWindow window;
    // The menu bar is built for this window, and each top-level action's menu is walked for keys.
    QMenuBar* bar = Menu()->createMenuBar(&window);
    QList<std::pair<QKeySequence, QString>> keys;
    for (QAction* menu : bar->actions())
        collectKeys(menu->menu(), keys);
    ASSERT_FALSE(keys.isEmpty());
    // Every key is checked against every desktop key, and each pair of menu keys is compared once
    // (j starts after i).
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto& [key, item] = keys[i];
        for (const auto& taken : desktopKeys)
            EXPECT_NE(key, taken.key) << qPrintable(item) << " is on the desktop's " << taken.what;
        for (qsizetype j = i + 1; j < keys.size(); ++j)
            EXPECT_NE(key, keys[j].first) << qPrintable(item) << " and " << qPrintable(keys[j].second);
    }
}

TEST(Menu, EveryAccessorFindsItsItem)
{
    const Accessor accessors[] = {
        {FileCreateNew, "FileCreateNew", "Create A New Library...", Qt::CTRL | Qt::Key_N, Plain},
        {FileAdd, "FileAdd", "Add An Existing Library To Library List...", Qt::CTRL | Qt::SHIFT | Qt::Key_A, Plain},
        {FileRefresh, "FileRefresh", "Refresh Library List", Qt::CTRL | Qt::SHIFT | Qt::Key_R, Plain},
        {FileShowInfo, "FileShowInfo", "Show Info", Qt::CTRL | Qt::Key_I, Plain},
        {FileRevealInFinder, "FileRevealInFinder", "Reveal In Finder", Qt::CTRL | Qt::Key_R, Plain},
        {FileOpenInFinder, "FileOpenInFinder", "Open In Finder", Qt::CTRL | Qt::Key_O, Plain},
        {FileRenameInLibraryList, "FileRenameInLibraryList", "Rename In Library List", Qt::CTRL | Qt::SHIFT | Qt::Key_N,
         Plain},
        {FileDeleteFromLibraryList, "FileDeleteFromLibraryList", "Delete Library From List", Qt::CTRL | Qt::Key_D,
         Plain},
        {FileCreateLibraryLauncher, "FileCreateLibraryLauncher", "Create Library Launcher...", Qt::CTRL | Qt::Key_L,
         Plain},
        {FileSelect, "FileSelect", "Launch iPhoto with Selected Library", none, Plain},
        {FileSelectViewDefaultiPhotoLibrary, "FileSelectViewDefaultiPhotoLibrary", "Launch iPhoto With Default Library",
         none, Plain},
        {FileSearchForLibraries, "FileSearchForLibraries", "Search For Libraries...", Qt::CTRL | Qt::Key_S, Plain},
        {[]() -> MenuItem* { return FilePreferences(); }, "FilePreferences", "Preferences", Qt::CTRL | Qt::Key_E,
         MenuItem::Kind::Preferences},
        {[]() -> MenuItem* { return FileQuit(); }, "FileQuit", "Quit", Qt::CTRL | Qt::Key_Q, MenuItem::Kind::Quit},
        {EditCut, "EditCut", "Cut", Qt::CTRL | Qt::Key_X, Plain},
        {EditCopy, "EditCopy", "Copy", Qt::CTRL | Qt::Key_C, Plain},
        {EditPaste, "EditPaste", "Paste", Qt::CTRL | Qt::Key_V, Plain},
        {EditClear, "EditClear", "Clear", none, Plain},
        {ThumbnailsShowThumbnails, "ThumbnailsShowThumbnails", "Show Thumbnails", Qt::CTRL | Qt::Key_T, Plain},
        {ThumbnailsAddAThumbnail, "ThumbnailsAddAThumbnail", "Add A Thumbnail", Qt::CTRL | Qt::ALT | Qt::Key_A, Plain},
        {ThumbnailsRandom, "ThumbnailsRandom", "Random Thumbnail From This Library", Qt::CTRL | Qt::SHIFT | Qt::Key_T,
         Plain},
        {ThumbnailsDeleteThumbnail, "ThumbnailsDeleteThumbnail", "Delete Thumbnail", Qt::CTRL | Qt::ALT | Qt::Key_D,
         Plain},
        {PasswordsLockLibrary, "PasswordsLockLibrary", "Lock Library", Qt::CTRL | Qt::SHIFT | Qt::Key_L, Plain},
        {PasswordsResetPassword, "PasswordsResetPassword", "Reset Password", Qt::CTRL | Qt::ALT | Qt::Key_R, Plain},
        {PasswordsDeletePassword, "PasswordsDeletePassword", "Remove Password",
         Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_R, Plain},
        {PasswordsLockAllUnlockedLibraries, "PasswordsLockAllUnlockedLibraries", "Lock All Unlocked Libraries", none,
         Plain},
        {PasswordsLockAllMatchingLibraries, "PasswordsLockAllMatchingLibraries", "Lock All Matching Libraries", none,
         Plain},
        {WindowShelvana, "WindowShelvana", "Shelvana", Qt::CTRL | Qt::Key_1, Plain},
        {WIndowDiv1, "WIndowDiv1", "-", none, Plain},
        {WindowCloseWindow, "WindowCloseWindow", "Close Window", Qt::CTRL | Qt::Key_W, Plain},
        {[]() -> MenuItem* { return AppleAboutShelvana(); }, "AppleAboutShelvana", "About Shelvana", none,
         MenuItem::Kind::ApplicationMenu},
    };
    // The count guards the table: a row dropped or added without updating the number fails here.
    ASSERT_EQ(std::size(accessors), 31u);
    for (const Accessor& a : accessors) {
        MenuItem* item = a.item();
        ASSERT_NE(item, nullptr) << a.name;
        EXPECT_EQ(item->name(), a.name);
        EXPECT_EQ(item->text(), a.text) << a.name;
        EXPECT_EQ(item->shortcut(), a.key) << a.name;
        EXPECT_EQ(item->kind(), a.kind) << a.name;
        // Every item enables itself automatically and starts out enabled.
        EXPECT_TRUE(item->autoEnable()) << a.name;
        EXPECT_TRUE(item->isEnabled()) << a.name;
        // A second call must return the same pointer, so each name maps to a single item.
        EXPECT_EQ(a.item(), item) << "one item per name: " << a.name;
    }
}

TEST(Menu, MenusInOrderWithTheApplicationMenuFirst)
{
    QMainWindow window;
    QMenuBar* bar = Menu()->createMenuBar(&window);
    QStringList titles;
    QList<QKeySequence> mnemonics;
    for (QAction* menu : bar->actions()) {
        titles << menu->text();
        // QKeySequence::mnemonic reads the letter after '&'; for "&File" it gives Alt+F. Each
        // title needs one, and no two titles may share it.
        const QKeySequence mnemonic = QKeySequence::mnemonic(menu->text());
        EXPECT_FALSE(mnemonic.isEmpty()) << qPrintable(menu->text());
        EXPECT_FALSE(mnemonics.contains(mnemonic)) << qPrintable(menu->text()) << ": a letter of another title";
        mnemonics << mnemonic;
    }
    EXPECT_EQ(titles, QStringList({"&Shelvana", "&File", "&Edit", "&Thumbnails", "&Passwords", "&Window"}));

    const QList<QAction*> menus = bar->actions();
    // The application menu shows "Preferences…" and "Quit Shelvana", while the table above gives
    // those items the texts "Preferences" and "Quit"; the captions shown here differ from the item
    // texts.
    EXPECT_EQ(shownCaptions(menus[0]->menu()),
              QStringList({"-", "About Shelvana", "-", "Preferences…", "-", "Quit Shelvana"}));
    // The Window menu shows the window item, a separator and Close.
    EXPECT_EQ(shownCaptions(menus[5]->menu()), QStringList({"Shelvana", "-", "Close Window"}));
    const QStringList file = shownCaptions(menus[1]->menu());
    EXPECT_EQ(file.first(), "Create A New Library...");
    EXPECT_EQ(file.last(), "-"); // left before the items that moved; the menu collapses it
    // Items of the Preferences and Quit kinds are shown only in the application menu, not in File.
    EXPECT_FALSE(file.contains("Preferences…"));
    EXPECT_FALSE(file.contains("Quit Shelvana"));
}

TEST(Menu, MenuNamesAndSeparatorsAreFound)
{
    // The numbers in the untitled names do not follow the menus' order, so each name is paired
    // with the text it must find; "-" marks a separator.
    const struct {
        const char* name;
        const char* text;
    } named[] = {
        {"UntitledMenu5", "File"},      {"UntitledMenu4", "Edit"},   {"UntitledMenu3", "Thumbnails"},
        {"UntitledMenu1", "Passwords"}, {"UntitledMenu0", "Window"}, {"UntitledMenu10", "-"},
        {"UntitledMenu9", "-"},         {"UntitledMenu8", "-"},      {"UntitledMenu7", "-"},
        {"UntitledMenu6", "-"},         {"UntitledMenu2", "-"},
    };
    for (const auto& n : named) {
        MenuItem* item = Menu()->findItem(n.name);
        ASSERT_NE(item, nullptr) << n.name;
        EXPECT_EQ(item->text(), n.text) << n.name;
        // Neither menus nor separators carry a key.
        EXPECT_TRUE(item->shortcut().isEmpty()) << n.name;
    }
}
