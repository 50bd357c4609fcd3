// Every window of the three programs, at the desktop's font and at 20 points, whether
// the window was made under the larger font or lived through the change: no caption is
// cut, no two lines touch, every menu title shows, a window that lived through the
// change has the fonts of one made under it and comes back to its size when the font
// does. And every menu item's key stands apart from its text at any font.
#include "../companions/CompanionFixture.h"
#include "CutCaptions.h"
#include "DesktopFont.h"
#include "WaitUntil.h"
#include "companions/launcher/LauncherController.h"
#include "companions/launcher/PasswordWindow.h"
#include "companions/menu/MenuAboutWindow.h"
#include "companions/menu/PasswordPrompt.h"
#include "companions/menu/PrefsPanel.h"
#include "companions/menu/ThumbSettings.h"
#include "core/DataDumpWindow.h"
#include "core/Menu.h"
#include "core/WarningDlg.h"
#include "framework/FolderItem.h"
#include "framework/PromptedFileDialog.h"
#include "libinfo/InfoDrawer.h"
#include "locking/EnterNewPasswordDlg.h"
#include "locking/EnterPasswordDlg.h"
#include "mainwindow/ListWindow.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"
#include "search/LibSearchWindow.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr qreal largestPoints = 20;

using Window = std::shared_ptr<QWidget>;

// The points that take the desktop's font to the largest it is tried at.
qreal largerBy()
{
    return largestPoints - QApplication::font().pointSizeF();
}

// The main window as the program shows it, with its menu bar.
Window mainWindow()
{
    class ListWindow* main = ListWindow();
    if (!main->menuWidget())
        main->setMenuBar(Menu()->createMenuBar(main));
    return Window(main);
}

// What keeps a window from being whole and usable: cut captions, lines that touch, menu
// titles hidden behind the bar's overflow button.
QStringList faults(QWidget* window, const QStringList& cutByDesign)
{
    QStringList found = cutCaptions(window, cutByDesign);
    found << touchingCaptions(window, cutByDesign);
    if (const QStringList hidden = hiddenMenuTitles(window); !hidden.isEmpty())
        found << "menu titles hidden: " + hidden.join(", ");
    return found;
}

// The fonts of the window and of the widgets in it, by class and name.
using Fonts = QMap<QString, QSet<QString>>;

Fonts fontsOf(const QWidget* window)
{
    Fonts fonts{{QStringLiteral("the window"), {window->font().toString()}}};
    for (const QWidget* w : window->findChildren<QWidget*>())
        fonts[QString("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName())] << w->font().toString();
    return fonts;
}

// The widgets, by class and name, that both windows hold and draw in other fonts (a
// window may make some of its widgets later, a list's pop-up say).
QStringList unlike(const Fonts& lived, const Fonts& made)
{
    QStringList found;
    for (auto it = lived.cbegin(); it != lived.cend(); ++it) {
        if (made.contains(it.key()) && made.value(it.key()) != it.value())
            found << QString("%1: %2, made %3")
                         .arg(it.key(), QStringList(it.value().values()).join(" "),
                              QStringList(made.value(it.key()).values()).join(" "));
    }
    return found;
}

// The colour most of a picture is.
QRgb groundOf(const QImage& picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(ground))
            ground = it.key();
    }
    return ground;
}

// The blank columns between an item's text and its key in a picture of the item's row:
// the last blank run at least a space wide (the key holds no space). Only the middle of
// the row is looked at, where the text is, and the frame's lines at its ends are left out.
int gapBeforeKey(const QImage& row, int spaceWidth)
{
    const QRgb ground = groundOf(row);
    std::vector<bool> ink(size_t(row.width()), false);
    for (int x = 0; x < row.width(); ++x) {
        for (int y = row.height() / 4; y < row.height() * 3 / 4; ++y)
            ink[size_t(x)] = ink[size_t(x)] || row.pixel(x, y) != ground;
    }
    const auto firstBlank = std::find(ink.cbegin(), ink.cend(), false);
    const auto lastBlank = std::find(ink.crbegin(), ink.crend(), false).base();
    int gap = 0, run = 0;
    bool inkMet = false;
    for (auto x = firstBlank; x < lastBlank; ++x) {
        if (!*x) {
            ++run;
            continue;
        }
        if (inkMet && run >= spaceWidth)
            gap = run;
        inkMet = true;
        run = 0;
    }
    return gap;
}

// A window that lives as long as what owns it.
template <class Owner>
Window ownedBy(std::shared_ptr<Owner> owner, QWidget* window)
{
    return Window(std::move(owner), window);
}

class CaptionsAtAnySize : public CompanionFixture {
protected:
    Window preferencesAt(int page)
    {
        auto sheet = std::make_shared<class PrefsWindow>();
        sheet->setPrefsControls(-1);
        sheet->whichPrefsRB[size_t(page)]->setChecked(true);
        return sheet;
    }

    // A launcher whose library has gone: it shows "Library Not Found".
    Window libraryNotFound()
    {
        QDir(home() + "/Launchers").removeRecursively();
        const QString resources = makeDir("Launchers/Gone.app/Contents/Resources");
        FolderItem alias(aliasTo(makeDir("Pictures/Gone"), resources));
        alias.rename("Library");
        QDir(home() + "/Pictures/Gone").removeRecursively();
        auto controller = std::make_shared<LauncherController>(LauncherBundle(home() + "/Launchers/Gone.app"));
        controller->applicationDidFinishLaunching();
        return ownedBy(controller, controller->libraryNotFoundWindow());
    }

    static Window unlockLibrary(const QString& message)
    {
        auto window = std::make_shared<PasswordWindow>();
        window->setMessage(message);
        window->present();
        return window;
    }

    static Window libraryLocked(bool tried)
    {
        auto prompt = std::make_shared<PasswordPrompt>(
            QStringLiteral("A Library With A Name Of Some Length"), [](const QString&) { return false; }, [] {});
        if (tried)
            prompt->pwUnlock();
        prompt->window()->present();
        return ownedBy(prompt, prompt->window());
    }

    ThumbSettings menuSettings{true, 36};
};

} // namespace

TEST_F(CaptionsAtAnySize, NoCaptionIsCutInAnyWindow)
{
    const QString menuResources = QStringLiteral(SHV_MENU_RESOURCES);
    // The appeal's box shows its first lines only; "Donate Today!" below it stands in for its last.
    const QString appealOverDonateToday = QStringLiteral("StaticText7");
    const struct {
        const char* what;
        std::function<Window()> make;
        QStringList cutByDesign;
    } windows[] = {
        {"the main window", [] { return mainWindow(); }},
        {"the main window with its drawer",
         [] {
             Window main = mainWindow();
             InfoDrawer()->ShowWithin(main.get());
             return main;
         }},
        {"Preferences, General", [this] { return preferencesAt(0); }},
        {"Preferences, Startup", [this] { return preferencesAt(1); }},
        {"Preferences, Startup, checking",
         [this] {
             Window sheet = preferencesAt(1);
             static_cast<class PrefsWindow*>(sheet.get())->showVersionCheckRunning(true);
             return sheet;
         }},
        {"Preferences, Launch", [this] { return preferencesAt(2); }},
        {"Preferences, Dock Menu", [this] { return preferencesAt(3); }},
        {"Preferences, iLife Apps", [this] { return preferencesAt(4); }},
        {"Preferences, Shv Menu", [this] { return preferencesAt(5); }},
        {"About Shelvana", [] { return std::make_shared<class AboutWindow>(); }, {appealOverDonateToday}},
        {"About Shelvana, donating by mail",
         [] {
             auto about = std::make_shared<class AboutWindow>();
             about->SnailMailBB->click();
             return about;
         },
         {appealOverDonateToday}},
        {"the warning dialog",
         [] {
             auto dialog = std::make_shared<class WarningDlg>();
             dialog->setControls(QStringLiteral("Delete,Cancel,,Help;Don't Ask Me Again"));
             dialog->fitToMessage(QStringLiteral("Delete the Library \"Trip\" from the list?"));
             return dialog;
         }},
        {"the unlock sheet", [] { return std::make_shared<EnterPasswordDlg>(); }},
        {"the unlock sheet for several libraries", [] { return std::make_shared<EnterPasswordDlg2>(); }},
        {"the new-password sheet", [] { return std::make_shared<EnterNewPasswordDlg>(); }},
        {"the search window", [] { return std::make_shared<class LibSearchWindow>(); }},
        {"the search window's results",
         [] {
             auto search = std::make_shared<class LibSearchWindow>();
             search->TabPanel1->setCurrentIndex(1);
             return search;
         }},
        {"the data dump", [] { return std::make_shared<class DataDumpWindow>(); }},
        {"a folder chooser",
         [] {
             auto chooser = std::make_shared<PromptedFileDialog>(
                 QStringLiteral("Locate iPhoto"), QStringLiteral("Where is iPhoto? Choose the application."), nullptr);
             chooser->show();
             return chooser;
         }},
        {"Shelvana Menu's About",
         [menuResources] {
             auto about = std::make_shared<MenuAboutWindow>(menuResources);
             about->showAboutWindow(QStringLiteral("138"));
             return about;
         }},
        {"Shelvana Menu's Preferences",
         [this, menuResources] {
             auto panel = std::make_shared<PrefsPanel>(&menuSettings, menuResources);
             panel->showPrefsPanel();
             return panel;
         }},
        {"Shelvana Menu's Library Locked", [] { return libraryLocked(false); }},
        {"Shelvana Menu's Library Locked, a wrong password", [] { return libraryLocked(true); }},
        {"the launcher's Unlock Library", [] { return unlockLibrary(LauncherController::lockedMessage); }},
        {"the launcher's Unlock Library, a wrong password",
         [] { return unlockLibrary(LauncherController::invalidMessage); }},
        {"the launcher's Library Not Found", [this] { return libraryNotFound(); }},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.what);
        Fonts livedFonts;
        {
            const Window window = c.make();
            window->show();
            EXPECT_TRUE(waitUntil([&] { return faults(window.get(), c.cutByDesign).isEmpty(); }))
                << "at the desktop's font: " << qPrintable(faults(window.get(), c.cutByDesign).join("; "));
            const QSize designed = window->size();
            {
                const DesktopFont larger(largerBy());
                EXPECT_TRUE(waitUntil([&] { return faults(window.get(), c.cutByDesign).isEmpty(); }))
                    << "changed while the window lives: " << qPrintable(faults(window.get(), c.cutByDesign).join("; "));
                livedFonts = fontsOf(window.get());
            }
            EXPECT_TRUE(waitUntil([&] { return window->size() == designed; }))
                << "back at the desktop's font: " << window->width() << "x" << window->height() << ", made "
                << designed.width() << "x" << designed.height();
        }
        const DesktopFont larger(largerBy());
        const Window window = c.make();
        window->show();
        EXPECT_TRUE(waitUntil([&] { return faults(window.get(), c.cutByDesign).isEmpty(); }))
            << "made under the larger font: " << qPrintable(faults(window.get(), c.cutByDesign).join("; "));
        const QStringList unlikeFonts = unlike(livedFonts, fontsOf(window.get()));
        EXPECT_TRUE(unlikeFonts.isEmpty())
            << "the fonts of the window that lived through the change: " << qPrintable(unlikeFonts.join("; "));
    }
}

// Every item of the main program's menus that has a key shows it an em of the menu's
// font or more apart from its text, at the desktop's font and at the largest.
TEST_F(CaptionsAtAnySize, EveryMenuKeyStandsApartFromItsItem)
{
    for (const qreal points : {qreal(0), largerBy()}) {
        const DesktopFont font(points);
        QMainWindow window;
        window.setMenuBar(Menu()->createMenuBar(&window));
        for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
            menu->popup(QPoint(0, 0));
            ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
            const QImage picture = menu->grab().toImage();
            const QFontMetrics metrics(menu->font());
            for (QAction* item : menu->actions()) {
                if (!item->isVisible() || item->shortcut().isEmpty())
                    continue;
                const int gap = gapBeforeKey(picture.copy(menu->actionGeometry(item)), metrics.horizontalAdvance(' '));
                EXPECT_GE(gap, metrics.horizontalAdvance('M'))
                    << qPrintable(item->text()) << " " << qPrintable(item->shortcut().toString()) << " at "
                    << menu->font().pointSizeF() << " points";
            }
            menu->hide();
        }
    }
}
