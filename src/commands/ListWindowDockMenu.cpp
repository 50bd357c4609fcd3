// The tray (Dock tile) menu: built at each opening, each item bound to its action.
#include "mainwindow/ListWindow.h"

#include "commands/DockMenuModel.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleProcesses.h"
#include "core/MainModuleUtilities.h"
#include "core/excetptionTracker.h"
#include "framework/MessageBox.h"
#include "mainwindow/LibraryRowGeometry.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"
#include "platform/Bundle.h"

#include <QFontMetrics>
#include <QMenu>
#include <QScopedValueRollback>

namespace {
constexpr double pushSeconds = 0.15;
constexpr double quitLimit = 5000000.0; // microseconds

FolderItem& locationOf(LaunchApp app)
{
    switch (app) {
    case LaunchApp::iPhoto: return MainModule::iPhotoApp;
    case LaunchApp::iMovie: return MainModule::iMovieApp;
    case LaunchApp::iDVD: return MainModule::iDVDApp;
    case LaunchApp::iWeb: return MainModule::iWebApp;
    case LaunchApp::Aperture: return MainModule::apertureApp;
    }
    return MainModule::iPhotoApp;
}

// An application item: to the front when it runs, else found (asking) and launched.
void openApplication(LaunchApp app)
{
    const QString code = creatorCodeOf(app);
    if (MainModule::isAppRunning(code)) {
        MainModule::BringAppToFront(code);
        return;
    }
    FolderItem& location = locationOf(app);
    location = App()->validateApp(location, code, true);
    if (location && location.exists())
        Bundle::launch(location.absolutePath());
    else
        MessageBox::show(applicationName(app) + QStringLiteral(" Not Found."));
}

// Presses the launch button for the selected row (or the default library), even while
// it is disabled, quitting a running target with another library without asking.
void pressLaunch(class ListWindow* w, bool useDefaultLibrary)
{
    QScopedValueRollback<bool> enabled(w->SelectMB()->disabled, false);
    QScopedValueRollback<bool> defaultLibrary(w->useDefaultLibrary, useDefaultLibrary);
    QScopedValueRollback<int> onSelect(MainModule::OnSelect, 2);
    w->SelectMB()->Push(pushSeconds);
}

void runAction(class ListWindow* w, const DockMenu::Action& action)
{
    switch (action.kind) {
    case DockMenu::Action::Application: openApplication(action.app); break;
    case DockMenu::Action::Quit: MainModule::quitApp(creatorCodeOf(action.app), quitLimit); break;
    case DockMenu::Action::DefaultLibrary: pressLaunch(w, true); break;
    case DockMenu::Action::Library: {
        // A library gone from the list since the menu was built does nothing.
        ListBox3* list = w->LibraryList();
        for (int row = 0; row < list->ListCount(); ++row) {
            if (list->Cell(row, 0) == action.entryName) {
                list->setListIndex(row);
                pressLaunch(w, false);
                break;
            }
        }
        break;
    }
    case DockMenu::Action::None: break;
    }
}

DockMenu::State dockState(class ListWindow* w)
{
    ListBox3* list = w->LibraryList();
    DockMenu::State s;
    s.prefs = MainModule::DockMenuPrefs;
    if (w->libraryCount() > 0) {
        for (int row = 0; row < list->ListCount(); ++row)
            s.rows << DockMenu::Row{list->Cell(row, 0), list->Cell(row, 1) != QLatin1String("n/a")};
    }
    s.defaultLibraryExists = bool(w->defaultLibrary);
    const int selected = list->ListIndex();
    if (MainModule::isInRange(selected, 0, list->ListCount() - 1))
        s.selected = DockMenu::SelectedRow{list->Cell(selected, 1) != QLatin1String("n/a"),
                                           w->pictureCode(selected) == QLatin1String("1")};
    s.frontApp = [] { return MainModule::GetFrontApp(); };
    s.running = [](LaunchApp app) { return MainModule::isAppRunning(creatorCodeOf(app)); };
    s.apertureFound = apertureFound;
    return s;
}
} // namespace

QMenu* ListWindow::CarbonEvents1_ApplicationGetDockTileMenu()
{
    const DockMenu::Model model = DockMenu::build(dockState(this));
    libCount = model.libCount;
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("Dockmenu"));
    for (const DockMenu::Item& item : model.items) {
        if (item.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QFont font;
        font.setItalic(item.italic);
        // A title no wider than the main list gives a name, shortened in its middle.
        const QString title = QFontMetrics(font.resolve(menu->font()))
                                  .elidedText(item.text, Qt::ElideMiddle, LibraryRowGeometry::defaultNameWidth);
        QAction* action = menu->addAction(DockMenu::shownText(title));
        action->setEnabled(item.enabled);
        action->setFont(font);
        if (title != item.text)
            action->setToolTip(item.text);
        connect(action, &QAction::triggered, this, [this, bound = item.action] {
            try {
                runAction(this, bound);
            } catch (RuntimeException& e) {
                excetptionTracker::escalate(e, "ListWindow.doDockMenuItem");
            }
        });
    }
    if (App()->dockMenu)
        App()->dockMenu->deleteLater();
    App()->dockMenu = menu;
    return menu;
}

// Items carry their actions, so no command is looked up by number.
bool ListWindow::CarbonEvents1_ProcessCommand(int, int, int, int)
{
    return false;
}
