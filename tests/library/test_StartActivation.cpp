// The activation that follows the start: it rebuilds the list only when something
// the start's refresh read has changed since.
#include "LibraryFixture.h"
#include "core/App.h"
#include "core/AppEvents.h"
#include "core/MainModulePrefs.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <QFile>
#include <QString>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>

using StartActivation = LibraryFixture;

namespace {

// Dates the list folder's last change: an hour ago its stamp can be trusted, just now not.
void changedAgo(const QString& folder, int seconds)
{
    const timespec when[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), when, 0);
}

} // namespace

TEST_F(StartActivation, RebuildsOnlyWhatTheStartsRefreshDidNotSee)
{
    using namespace MainModule;
    const struct {
        const char* what;
        std::function<void()> change;
        bool settled;
        bool rebuilt;
    } cases[] = {
        {"nothing changed", [] {}, true, false},
        {"a list folder changed just before the start", [] {}, false, true},
        {"an entry added", [this] { entry(library("Later")); }, true, true},
        {"a register-on-quit library chosen",
         [this] {
             ResetDefault = true;
             registerOnQuitLib = listFolder() + "/First";
         },
         true, true},
        {"another row height", [] { pathMode = 1; }, true, true},
    };
    for (const auto& c : cases) {
        QFile::remove(listFolder() + "/Later");
        QFile::remove(listFolder() + "/._Later");
        if (!exists("First"))
            entry(library("First"));
        ResetDefault = false;
        registerOnQuitLib.clear();
        pathMode = 0;
        changedAgo(listFolder(), c.settled ? 3600 : 0);
        refresh("First");
        noteStartRefresh();
        ListBox3* list = ListWindow()->LibraryList();
        list->setCell(0, 1, "as the start left it");
        c.change();
        App()->Activate();
        EXPECT_EQ(list->Cell(0, 1) != "as the start left it", c.rebuilt) << c.what;
        EXPECT_EQ(list->ListCount(), exists("Later") ? 2 : 1) << c.what;
    }
}

TEST_F(StartActivation, OnlyTheFirstActivationTakesTheStartsList)
{
    entry(library("First"));
    changedAgo(listFolder(), 3600);
    refresh("First");
    noteStartRefresh();
    ListBox3* list = ListWindow()->LibraryList();
    App()->Activate();
    list->setCell(0, 1, "changed since");
    App()->Activate();
    EXPECT_NE(list->Cell(0, 1), "changed since");
}
