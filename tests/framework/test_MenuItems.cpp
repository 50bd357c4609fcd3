// The menu-bar model: key equivalents, the bar widget per window, handlers by item
// name and the enabling that runs before menus and key equivalents.
#include "WaitUntil.h"
#include "framework/MenuItems.h"
#include "framework/RuntimeException.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Per the table, "Cmd" becomes Qt::CTRL, "Option" Qt::ALT, "Control" Qt::META and "Shift"
// Qt::SHIFT, in any order before the key. An empty notation gives an empty sequence rather than
// throwing.
TEST(KeyEquivalent, MapsTheModifierWords)
{
    const struct {
        const char* notation;
        QKeySequence expected;
    } cases[] = {
        {"", QKeySequence()},
        {"Cmd+N", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Cmd+Shift+A", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
        {"Cmd+Option+R", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R)},
        {"Cmd+Shift+Option+R", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_R)},
        {"Control+L", QKeySequence(Qt::META | Qt::Key_L)},
        {"Cmd+1", QKeySequence(Qt::CTRL | Qt::Key_1)},
    };
    // The notation is streamed so the failing row is named.
    for (const auto& c : cases)
        EXPECT_EQ(keySequenceFor(c.notation), c.expected) << c.notation;
}

// An unknown modifier word, nothing after the last '+', "Ctrl" (only "Control" is read) and an
// unknown key name each throw.
TEST(KeyEquivalent, UnreadableNotationThrows)
{
    for (const char* notation : {"Hyper+X", "Cmd+", "Cmd+Ctrl+X", "Cmd+NoSuchKey"})
        EXPECT_THROW(keySequenceFor(notation), UnsupportedFormatException) << notation;
}

TEST(MenuItemKinds, ApplicationMenuKindsShowThePlatformCaptions)
{
    // The two application-menu kinds keep their caption as given in text(), while the QAction
    // shows the platform form: Preferences gets a trailing ellipsis, and Quit gets the application
    // name appended.
    PrefsMenuItem prefs("FilePreferences", "Preferences");
    QuitMenuItem quit("FileQuit", "Quit", "Shelvana");
    EXPECT_EQ(prefs.text(), "Preferences");
    EXPECT_EQ(prefs.QAction::text(), "Preferences…");
    EXPECT_EQ(quit.text(), "Quit");
    EXPECT_EQ(quit.QAction::text(), "Quit Shelvana");

    // A plain item's setText reaches the QAction unchanged.
    MenuItem plain("EditCut", "Cut");
    plain.setText("Cut Library");
    EXPECT_EQ(plain.QAction::text(), "Cut Library");
}

// A bar with File (Open, a separator, Prefs, Quit) and Window (Close, About).
class MenuBarTest : public ::testing::Test {
protected:
    // A new bar per test, so bindings and enablers never carry over. A "-" caption stands for a
    // separator. The Control+L on Open is the Meta+L that KeyEquivalentAsksTheEnablingFirst
    // presses.
    void SetUp() override
    {
        bar = std::make_unique<MenuBar>("Shelvana");
        auto* file = new MenuItem("FileMenu", "File");
        bar->append(file);
        file->append(open = new MenuItem("FileOpen", "Open"));
        file->append(new MenuItem("FileDiv", "-"));
        file->append(new PrefsMenuItem("FilePrefs", "Preferences"));
        file->append(new QuitMenuItem("FileQuit", "Quit", "Shelvana"));
        auto* window = new MenuItem("WindowMenu", "Window");
        bar->append(window);
        window->append(close = new MenuItem("WindowClose", "Close"));
        window->append(new AppleMenuItem("About", "About Shelvana"));
        open->setKeyboardShortcut("Control+L");
    }

    // A shown, active window that carries the bar.
    std::unique_ptr<QMainWindow> activeWindow()
    {
        // EXPECT rather than ASSERT: gtest's ASSERT macros can only be used in functions returning
        // void.
        auto window = std::make_unique<QMainWindow>();
        window->setMenuBar(bar->createMenuBar(window.get()));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(waitUntilActive(window.get()));
        return window;
    }

    std::unique_ptr<MenuBar> bar;
    // These point into the tree under bar and are valid only while bar lives.
    MenuItem* open = nullptr;
    MenuItem* close = nullptr;
};

// child() looks only at the top-level menus; findItem() searches the whole tree and returns menus
// as well as items.
TEST_F(MenuBarTest, FindsMenusAndItemsByName)
{
    EXPECT_EQ(bar->child("FileMenu")->text(), "File");
    EXPECT_EQ(bar->child("FileOpen"), nullptr); // not a top-level menu
    EXPECT_EQ(bar->findItem("FileOpen"), open);
    EXPECT_EQ(bar->findItem("About")->kind(), MenuItem::Kind::ApplicationMenu);
    EXPECT_EQ(bar->findItem("WindowMenu"), bar->child("WindowMenu"));
    EXPECT_EQ(bar->findItem("Nothing"), nullptr);
}

// Of the three "Twice" items, the one inside the FileRecent submenu wins over a later sibling in
// File and one in Window. So the search goes into a submenu before moving on to the items after
// it, and through earlier menus before later ones.
TEST_F(MenuBarTest, FindsTheFirstOfANameDepthFirstInMenuOrder)
{
    auto* recent = new MenuItem("FileRecent", "Open Recent");
    recent->append(new MenuItem("Twice", "In the submenu"));
    bar->child("FileMenu")->append(recent);
    bar->child("FileMenu")->append(new MenuItem("Twice", "After the submenu"));
    bar->child("WindowMenu")->append(new MenuItem("Twice", "In a later menu"));
    EXPECT_EQ(bar->findItem("Twice")->text(), "In the submenu");
    EXPECT_EQ(bar->findItem("FileRecent"), recent);
}

// The bar widget puts a menu titled with the application name before File and Window, and all
// titles carry the '&' mnemonic marker. About, Preferences and Quit leave the menus they were
// appended to and land in that first menu between separators, so File keeps only Open and its
// separator.
TEST_F(MenuBarTest, WidgetShowsTheApplicationMenuFirst)
{
    QMainWindow window;
    QMenuBar* widget = bar->createMenuBar(&window);
    QStringList titles;
    for (QAction* menu : widget->actions())
        titles << menu->text();
    EXPECT_EQ(titles, QStringList({"&Shelvana", "&File", "&Window"}));

    // Lists a menu's captions as shown, with "-" for each separator.
    auto captions = [](QAction* menuAction) {
        QStringList shown;
        for (QAction* a : menuAction->menu()->actions())
            shown << (a->isSeparator() ? "-" : a->text());
        return shown;
    };
    const QList<QAction*> menus = widget->actions();
    EXPECT_EQ(captions(menus[0]), QStringList({"-", "About Shelvana", "-", "Preferences…", "-", "Quit Shelvana"}));
    EXPECT_EQ(captions(menus[1]), QStringList({"Open", "-"}));
    EXPECT_EQ(captions(menus[2]), QStringList({"Close"}));
}

// Each title takes the first letter not used by an earlier title, with case ignored in the
// comparison but kept in the result. Non-letters are skipped, and a title with nothing left gets a
// null QChar. Example: File takes F; Format finds F taken and takes o; Fit finds F taken and takes
// i. In "&Three", '&' is skipped, T is taken by "1 Two", so h.
TEST(MnemonicLetters, EachTitleTakesItsFirstFreeLetter)
{
    const struct {
        const char* what;
        QStringList titles;
        QString letters; // '_' for none
    } cases[] = {
        {"first letters", {"File", "Edit", "Window"}, "FEW"},
        {"a letter taken goes to the title's next", {"File", "Format", "Fit"}, "Foi"},
        {"letter case is one letter", {"file", "Find"}, "fi"},
        {"only letters", {"1 Two", "&Three"}, "Th"},
        {"none left", {"ab", "ab", "ab"}, "ab_"},
    };
    // Null letters become '_' so that a row's expectation fits in one string.
    for (const auto& c : cases) {
        QString letters;
        for (const QChar letter : mnemonicLetters(c.titles))
            letters += letter.isNull() ? QChar('_') : letter;
        EXPECT_EQ(letters, c.letters) << c.what;
    }
}

// The keys match the titles' mnemonics: F opens File (index 1), W opens Window (2) and S opens the
// application menu (0). Each menu is closed so that the next key starts with none open.
TEST_F(MenuBarTest, AltAndATitlesLetterOpenItsMenu)
{
    const auto window = activeWindow();
    const QList<QAction*> titles = window->menuBar()->actions();
    const struct {
        Qt::Key key;
        int menu;
    } cases[] = {{Qt::Key_F, 1}, {Qt::Key_W, 2}, {Qt::Key_S, 0}};
    for (const auto& c : cases) {
        QMenu* menu = titles[c.menu]->menu();
        QTest::keyClick(window.get(), c.key, Qt::AltModifier);
        EXPECT_TRUE(waitUntil([menu] { return menu->isVisible(); })) << qPrintable(menu->title());
        menu->close();
    }
}

// A bar that grows with its font grows its window, which stays inside the usable part of
// its screen: at the area's foot it is moved up, its content keeping its height; a
// maximised window stays maximised and its content gives the room.
TEST_F(MenuBarTest, AWindowGrownWithItsBarStaysInsideTheScreen)
{
    const struct {
        const char* what;
        bool maximised;
    } cases[] = {{"at the area's foot", false}, {"maximised", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMainWindow window;
        auto* content = new QWidget;
        content->setMinimumSize(300, 200);
        window.setCentralWidget(content);
        QMenuBar* widget = bar->createMenuBar(&window);
        window.setMenuBar(widget);
        window.show();
        ASSERT_TRUE(waitUntilExposed(&window));
        const QRect area = window.screen()->availableGeometry();
        if (c.maximised) {
            window.showMaximized();
            ASSERT_TRUE(waitUntil([&] { return window.frameGeometry() == area; }));
        } else {
            // This places the frame's bottom on the usable area's bottom, so any growth has to go
            // upward.
            window.move(window.x(), window.y() + area.bottom() - window.frameGeometry().bottom());
            ASSERT_TRUE(waitUntil([&] { return window.frameGeometry().bottom() == area.bottom(); }));
        }
        const QRect before = window.frameGeometry();
        const int contentBefore = content->height();
        const int barBefore = widget->height();
        // Doubling the font's pixel size makes the bar ask for more height; grown is that extra. A
        // maximised window can't grow, so its content must lose exactly grown; otherwise the
        // content keeps its height.
        QFont larger = widget->font();
        larger.setPixelSize(QFontInfo(larger).pixelSize() * 2);
        widget->setFont(larger);
        const int grown = widget->sizeHint().height() - barBefore;
        ASSERT_GT(grown, 0);
        const int contentAfter = c.maximised ? contentBefore - grown : contentBefore;
        EXPECT_TRUE(waitUntil([&] {
            return widget->height() == barBefore + grown && content->height() == contentAfter;
        })) << "the bar "
            << widget->height() << ", the content " << content->height();
        ASSERT_TRUE(waitForTurns(0, 3));
        EXPECT_TRUE(area.contains(window.frameGeometry()))
            << window.frameGeometry().top() << " + " << window.frameGeometry().height();
        // Not maximised: the bottom stays and the top rises by grown. For example, a frame top of
        // 600 with a grown of 16 becomes 584.
        EXPECT_EQ(window.frameGeometry(), c.maximised ? before : before.adjusted(0, -grown, 0, 0));
        EXPECT_EQ(window.isMaximized(), c.maximised);
    }
}

// Both widgets show the same MenuItem objects, so a caption changed once shows in every window's
// bar.
TEST_F(MenuBarTest, TwoWindowsShareTheItems)
{
    QMainWindow first, second;
    QMenuBar* a = bar->createMenuBar(&first);
    QMenuBar* b = bar->createMenuBar(&second);
    // Index 1 is File, since index 0 is the application menu.
    EXPECT_EQ(a->actions()[1]->menu()->actions()[0], open);
    EXPECT_EQ(b->actions()[1]->menu()->actions()[0], open);
    open->setText("Open Library");
    EXPECT_EQ(b->actions()[1]->menu()->actions()[0]->text(), "Open Library");
}

// dispatch() runs the active window's handler first and stops if it returns true. Otherwise it
// runs the application's handler, and it returns true only if a handler did. A new MenuBar per row
// keeps the rows' bindings apart, and runs records the order.
TEST_F(MenuBarTest, FrontWindowHandlerFirstThenTheApplication)
{
    struct Case {
        const char* what;
        bool windowBinds;
        bool windowAnswer;
        bool appBinds;
        const char* expectedRuns;
        bool expectedResult;
    };
    const Case cases[] = {
        {"window handles it", true, true, true, "w", true},
        {"window passes it on", true, false, true, "wa", false},
        {"only the application", false, false, true, "a", false},
        {"nobody", false, false, false, "", false},
    };
    // The window is made once and stays active, so it is the front window in every row.
    auto window = activeWindow();
    for (const Case& c : cases) {
        MenuBar fresh("Shelvana");
        QString runs;
        if (c.windowBinds)
            fresh.bindHandler(window.get(), "Item", [&] {
                runs += 'w';
                return c.windowAnswer;
            });
        if (c.appBinds)
            fresh.bindHandler(qApp, "Item", [&] {
                runs += 'a';
                return false;
            });
        EXPECT_EQ(fresh.dispatch("Item"), c.expectedResult) << c.what;
        EXPECT_EQ(runs, c.expectedRuns) << c.what;
    }
}

// Triggering the QAction runs the handler bound to its item's name.
TEST_F(MenuBarTest, ChoosingAnItemRunsItsHandler)
{
    int runs = 0;
    bar->bindHandler(qApp, "WindowClose", [&] {
        ++runs;
        return true;
    });
    close->trigger();
    EXPECT_EQ(runs, 1);
}

// updateEnabling enables an item that has a handler bound for it, even one that returns false, as
// WindowClose's does. It then runs the enablers, the application's before the window's, so the
// last one can override. FileQuit has no handler, so it stays off.
TEST_F(MenuBarTest, EnablingFollowsHandlersThenTheEnablers)
{
    auto window = activeWindow();
    bar->bindHandler(qApp, "WindowClose", [] { return false; });
    bar->bindHandler(window.get(), "FileOpen", [] { return true; });
    QStringList order;
    bar->setEnabler(qApp, [&] { order << "app"; });
    bar->setEnabler(window.get(), [&] {
        order << "window";
        EXPECT_TRUE(close->isEnabled()); // the application's handler enabled it
        close->setEnabled(false);        // and the window has the last word
    });

    bar->updateEnabling();
    EXPECT_EQ(order, QStringList({"app", "window"}));
    EXPECT_TRUE(open->isEnabled());
    EXPECT_FALSE(close->isEnabled());
    EXPECT_FALSE(bar->findItem("FileQuit")->isEnabled()); // no handler anywhere
}

TEST_F(MenuBarTest, HandlersGoWithTheirWindow)
{
    auto window = activeWindow();
    bar->bindHandler(window.get(), "FileOpen", [] { return true; });
    EXPECT_TRUE(bar->hasHandler(window.get(), "FileOpen"));
    // Kept only as an address, to ask about the handler after the window is destroyed.
    const QObject* gone = window.get();
    window.reset();
    EXPECT_FALSE(bar->hasHandler(gone, "FileOpen"));
}

// The enabling runs before the key equivalent is tried: a stale state never decides.
TEST_F(MenuBarTest, KeyEquivalentAsksTheEnablingFirst)
{
    // "Control+L" maps to Qt::META, so Meta+L is this item's key; Ctrl+L, which is what "Cmd" maps
    // to, must not run it.
    auto window = activeWindow();
    int runs = 0;
    bool allow = true;
    bar->bindHandler(window.get(), "FileOpen", [&] {
        ++runs;
        return true;
    });
    bar->setEnabler(window.get(), [&] { open->setEnabled(allow); });

    open->setEnabled(false); // stale: the enabling turns it on before the key is tried
    QTest::keyClick(window.get(), Qt::Key_L, Qt::MetaModifier);
    EXPECT_EQ(runs, 1);

    // The enabler now turns the item off before the key is tried, so the handler does not run.
    allow = false;
    QTest::keyClick(window.get(), Qt::Key_L, Qt::MetaModifier);
    EXPECT_EQ(runs, 1);

    allow = true;
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier); // Command+L is another key
    EXPECT_EQ(runs, 1);
}

// While hidden, the item still reports the state last set. After it is shown, the disabled state
// reaches the QAction too.
TEST(MenuItemState, EnabledIsKeptWhileInvisible)
{
    MenuItem item("WindowCloseWindow", "Close Window");
    item.setVisible(false);
    item.setEnabled(true);
    EXPECT_TRUE(item.isEnabled());
    item.setEnabled(false);
    item.setVisible(true);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_FALSE(item.QAction::isEnabled());
}
