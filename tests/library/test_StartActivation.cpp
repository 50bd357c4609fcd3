// The activation that follows the start: it rebuilds the list only when something
// the start's refresh read has changed since, and asks which applications run from
// the start's look at the processes.
#include "LibraryFixture.h"
#include "StubBundles.h"
#include "core/App.h"
#include "core/AppEvents.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleProcesses.h"
#include "framework/Clock.h"
#include "framework/FileStamp.h"
#include "framework/FolderItem.h"
#include "framework/OnceDrawn.h"
#include "framework/ResourceFork.h"
#include "library/AppPreferences.h"
#include "library/RegistrationValues.h"
#include "library/ThumbnailLoader.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "platform/Bundle.h"
#include "platform/ProcessList.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QScopeGuard>
#include <QString>
#include <functional>

namespace {

// When the start's refresh began, for a file system that stamps changes: an hour
// after the fixture was made, every stamp it read is settled; just now, none is.
qint64 refreshBegan(bool settled)
{
    return FileStamp::clockNs() + (settled ? qint64(3600) * 1000000000 : 0);
}

// As the start watches the list folder before its refresh, notes what the refresh
// read, and its look at the processes.
void noteStartRefreshBegins()
{
    ListWindow()->startReadings.noteRefreshBegins();
}
void noteStartRefresh(qint64 began)
{
    ListWindow()->startReadings.noteRefresh(ListWindow()->shownInputs, began);
}
void noteStartProcesses(const ProcessList::Look& look)
{
    ListWindow()->startReadings.noteProcesses(look);
}

// Runs the event loop until everything posted so far has run, at any priority.
bool waitForEverythingPosted()
{
    class Last : public QObject {
    public:
        bool ran = false;

    protected:
        bool event(QEvent* event) override
        {
            if (event->type() != QEvent::User)
                return QObject::event(event);
            ran = true;
            return true;
        }
    } last;
    QCoreApplication::postEvent(&last, new QEvent(QEvent::User), Qt::LowEventPriority);
    return waitUntil([&last] { return last.ran; });
}

// A change made round the start, and whether the activation must build the list again.
struct ActivationCase {
    const char* what;
    std::function<void()> change;
    bool rebuilt;
};

} // namespace

class StartActivation : public LibraryFixture {
protected:
    // Bytes written over a file in place, as a backup is restored: the file stays the
    // same one, and the folder's stamp stays as it was.
    static void writeOver(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The entry's sidecar as a copy made elsewhere holds it once a resource is added.
    QByteArray sidecarWith(const QString& name, int id, const QByteArray& text) const
    {
        const QString copy = makeDir("Backup") + "/" + name;
        QFile::remove(copy);
        QFile::remove(makeDir("Backup") + "/._" + name);
        writeFile("Backup/" + name, {});
        writeFile("Backup/._" + name, bytesOf(listFolder() + "/._" + name));
        EXPECT_TRUE(ResourceFork(copy).addResource(text, "ShvK", id));
        return bytesOf(makeDir("Backup") + "/._" + name);
    }

    // The list as each case finds it: the entry "First" with its thumbnail, nothing of "Later".
    void listFirstAlone()
    {
        QFile::remove(listFolder() + "/Later");
        QFile::remove(listFolder() + "/._Later");
        if (!exists("First"))
            entry(library("First"));
        writeJpeg(listFolder() + "/TB_First.jpg", {30, 30});
    }
    // As the start refreshes the list, its refresh begun at `began`, and notes what it
    // read; the rows it leaves are marked, so that a rebuild shows.
    ListBox3* startsWithFirst(qint64 began)
    {
        noteStartRefreshBegins();
        refresh("First");
        auto* loader = ListWindow()->findChild<ThumbnailLoader*>();
        EXPECT_TRUE(waitUntil([loader] { return !loader->isLoading(); }));
        noteStartRefresh(began);
        ListBox3* list = ListWindow()->LibraryList();
        list->setCell(0, 1, "as the start left it");
        return list;
    }
};

TEST_F(StartActivation, RebuildsOnlyWhatTheStartsRefreshDidNotSee)
{
    using namespace MainModule;
    const struct {
        const char* what;
        std::function<void()> change;
        bool settled;
        bool rebuilt;
        bool thumbnailsShown = false;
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
        {"a library's items changed", [this] { writeFile("Libraries/First/Later", {}); }, true, true},
        // Hidden, a thumbnail gives its row nothing the start read: its header is read
        // once thumbnails are shown.
        {"a thumbnail written over in place, thumbnails hidden",
         [this] {
             writeJpeg(listFolder() + "/TB_First.jpg", {40, 30}, Qt::red);
         },
         true, false},
        {"a thumbnail written over in place, thumbnails shown",
         [this] {
             writeJpeg(listFolder() + "/TB_First.jpg", {40, 30}, Qt::red);
         },
         true, true, true},
    };
    for (const auto& c : cases) {
        listFirstAlone();
        ResetDefault = false;
        registerOnQuitLib.clear();
        pathMode = 0;
        window->thumbNailMode = c.thumbnailsShown;
        const qint64 began = refreshBegan(c.settled);
        ListBox3* list = startsWithFirst(began);
        c.change();
        App()->Activate();
        EXPECT_EQ(list->Cell(0, 1) != "as the start left it", c.rebuilt) << c.what;
        EXPECT_EQ(list->ListCount(), exists("Later") ? 2 : 1) << c.what;
    }
}

// Every input the start's refresh built the rows or their height from, changed once
// that refresh had read it (before the start noted its list, or after), has the
// activation rebuild; unchanged, the activation keeps the start's rows.
TEST_F(StartActivation, AnyInputChangedSinceTheStartsRefreshReadItRebuilds)
{
    using namespace MainModule;
    using RegistrationValues::Target;
    const auto restore = qScopeGuard(
        [iPhoto = iPhotoCreatorCode, iMovie = iMovieCreatorCode, aperture = apertureCreatorCode, app = apertureApp] {
            iPhotoCreatorCode = iPhoto;
            iMovieCreatorCode = iMovie;
            apertureCreatorCode = aperture;
            apertureApp = app;
        });
    iPhotoCreatorCode = "iPho";
    iMovieCreatorCode = "hook";
    apertureCreatorCode = "ApEx";
    const QString first = library("First");
    const QString other = library("Other");
    const QString aperture = makeDir("Applications/Aperture.app");
    const auto makeCurrent = [](Target target, const QString& path) {
        const QString value = RegistrationValues::registerLibraryString(FolderItem(path), target);
        const QString domain = RegistrationValues::domainOf(target);
        const QString key = RegistrationValues::keyOf(target);
        ASSERT_TRUE(target == Target::IApps ? AppPreferences::setArray(domain, key, {value})
                                            : AppPreferences::setString(domain, key, value));
    };
    const ActivationCase cases[] = {
        {"nothing changed", [] {}, false},
        {"iPhoto uses another library", [&] { makeCurrent(Target::IPhoto, other); }, true},
        {"iMovie uses another library", [&] { makeCurrent(Target::IApps, other); }, true},
        {"Aperture uses another library", [&] { makeCurrent(Target::Aperture, other); }, true},
        {"Aperture is gone", [] { apertureApp = FolderItem(); }, true},
        {"another default library", [&] { window->defaultLibrary = FolderItem(other); }, true},
        {"the register-on-quit library is no longer kept", [] { ResetDefault = false; }, true},
        {"another register-on-quit library", [this] { registerOnQuitLib = listFolder() + "/Other"; }, true},
        {"thumbnails shown", [this] { window->thumbNailMode = true; }, true},
        {"another thumbnail height", [this] { window->libListRowHeight = 64; }, true},
        {"another path mode", [] { pathMode = 1; }, true},
    };
    entry(first);
    for (const bool beforeNote : {true, false}) {
        for (const auto& c : cases) {
            for (const Target target : {Target::IPhoto, Target::IApps, Target::Aperture})
                makeCurrent(target, first);
            apertureApp = FolderItem(aperture);
            window->defaultLibrary = FolderItem(first);
            ResetDefault = true;
            registerOnQuitLib = listFolder() + "/First";
            window->thumbNailMode = false;
            window->libListRowHeight = 48;
            pathMode = 0;
            const qint64 began = refreshBegan(true);
            noteStartRefreshBegins();
            refresh("First");
            if (beforeNote)
                c.change();
            noteStartRefresh(began);
            ListBox3* list = window->LibraryList();
            list->setCell(0, 1, "as the start left it");
            if (!beforeNote)
                c.change();
            App()->Activate();
            EXPECT_EQ(list->Cell(0, 1) != "as the start left it", c.rebuilt)
                << c.what << (beforeNote ? ", before the start noted its list" : "");
        }
    }
}

// The start's activation may come long after the start (a slow window system, a
// user who looks elsewhere): the start's rows still serve it while nothing they were
// built from has changed, and any change made meanwhile is seen.
TEST_F(StartActivation, ALateActivationRebuildsOnlyWhatChangedSinceTheStart)
{
    const ActivationCase cases[] = {
        {"nothing changed", [] {}, false},
        {"an entry added", [this] { entry(library("Later")); }, true},
        {"the library's items changed", [this] { writeFile("Libraries/First/Later", {}); }, true},
        {"the list folder touched", [this] { QFile::remove(listFolder() + "/TB_First.jpg"); }, true},
        {"the entry's sidecar written over in place (a backup restored)",
         [this] { writeOver(listFolder() + "/._First", sidecarWith("First", 1502, "1;2")); }, true},
    };
    for (const auto& c : cases) {
        listFirstAlone();
        ListBox3* list = startsWithFirst(refreshBegan(true));
        c.change();
        // Later than any window system brings the activation of a window it shows.
        Clock::setFakeMicroseconds(Clock::microseconds() + 1500000);
        const auto clockRuns = qScopeGuard([] { Clock::setFakeMicroseconds(std::nullopt); });
        App()->Activate();
        EXPECT_EQ(list->Cell(0, 1) != "as the start left it", c.rebuilt) << c.what;
        EXPECT_EQ(list->ListCount(), exists("Later") ? 2 : 1) << c.what;
    }
}

// The start's activation comes before the window's first paint: the start's rows
// serve that paint, and a library changed since the start built them is caught right
// after it. Each change has the list rebuilt once, whoever rebuilds it.
TEST_F(StartActivation, TheStartsActivationChecksItsRowsRightAfterTheFirstPaint)
{
    const struct {
        const char* what;
        bool libraryChanged;
        bool activatedAgainBeforeThePaint;
        int rebuildsBeforeThePaint;
        int rebuildsInAll;
    } cases[] = {
        {"nothing changed", false, false, 0, 0},
        {"a library changed", true, false, 0, 1},
        {"a library changed, and activated again before the paint", true, true, 1, 1},
        {"nothing changed, and activated again before the paint", false, true, 1, 1},
    };
    // Whether the rows were rebuilt since they were last marked; marks them again.
    const auto rebuilt = [this] {
        ListBox3* list = window->LibraryList();
        const bool was = list->Cell(0, 1) != "as the start left it";
        list->setCell(0, 1, "as the start left it");
        return int(was);
    };
    for (const auto& c : cases) {
        listFirstAlone();
        startsWithFirst(refreshBegan(true));
        if (c.libraryChanged)
            writeFile("Libraries/First/Later", {});
        window->show();
        ASSERT_TRUE(OnceDrawn::waits(window)) << c.what;
        App()->Activate();
        if (c.activatedAgainBeforeThePaint)
            App()->Activate();
        int rebuilds = rebuilt();
        EXPECT_EQ(rebuilds, c.rebuildsBeforeThePaint) << c.what;
        ASSERT_TRUE(waitUntilExposed(window)) << c.what;
        ASSERT_TRUE(waitForEverythingPosted()) << c.what;
        rebuilds += rebuilt();
        EXPECT_EQ(rebuilds, c.rebuildsInAll) << c.what;
        window->hide();
    }
}

TEST_F(StartActivation, OnlyTheFirstActivationTakesTheStartsList)
{
    entry(library("First"));
    const qint64 began = refreshBegan(true);
    noteStartRefreshBegins();
    refresh("First");
    noteStartRefresh(began);
    ListBox3* list = ListWindow()->LibraryList();
    App()->Activate();
    list->setCell(0, 1, "changed since");
    App()->Activate();
    EXPECT_NE(list->Cell(0, 1), "changed since");
}

TEST_F(StartActivation, OnlyTheStartsActivationAsksFromTheStartsLookAtTheProcesses)
{
    using namespace MainModule;
    const auto restore = qScopeGuard([code = iPhotoCreatorCode, feedback = ColorFeedback] {
        iPhotoCreatorCode = code;
        ColorFeedback = feedback;
    });
    iPhotoCreatorCode = uniqueCreatorCode(); // no stub of a test beside this one counts
    ColorFeedback = true;                    // the button's colour says whether iPhoto runs
    const QString iPhoto = makeStubBundle(home() + "/Applications", {"iPhoto", iPhotoCreatorCode, "com.apple.iPhoto"});
    const QString other = makeStubBundle(home() + "/Applications", {"iMovie", "hook", "com.apple.iMovie"});
    entry(library("First"));
    refresh("First");
    // The start sees no iPhoto; one starts behind the program's back before the activation.
    const auto startsActivation = [&](const std::function<void()>& between) {
        killStubs(iPhoto);
        {
            const ProcessList::Snapshot start; // as the start holds one
            EXPECT_FALSE(isAppRunning(iPhotoCreatorCode));
            noteStartProcesses(start.look());
        }
        EXPECT_TRUE(startStubUnseen(iPhoto));
        between();
        ListWindow()->Event_Activate();
        return ListWindow()->iphotoNow;
    };
    EXPECT_FALSE(startsActivation([] {})) << "answered from the start's look";
    ListWindow()->Event_Activate();
    EXPECT_TRUE(ListWindow()->iphotoNow) << "a later activation looks again";
    EXPECT_TRUE(startsActivation([&] { Bundle::launch(other, {"x"}, false); })) << "the program launched meanwhile";
    const auto clockRuns = qScopeGuard([] { Clock::setFakeMicroseconds(std::nullopt); });
    EXPECT_TRUE(startsActivation([] { Clock::setFakeMicroseconds(Clock::microseconds() + 1500000); }))
        << "an activation long after the start looks again";
    killStubs(iPhoto);
    killStubs(other);
}

// Whatever happened to the list folder's files or a link entry's way between the
// start's refresh and its activation, the rows the activation leaves are those a
// full read builds.
TEST_F(StartActivation, TheActivationLeavesTheRowsOfAFullRead)
{
    const QString list = listFolder();
    const QString ways = home() + "/Ways";
    const auto relink = [ways](const QString& library) {
        QFile::remove(ways + "/Linked");
        ASSERT_TRUE(QFile::link(library, ways + "/Linked"));
    };
    // An entry with its thumbnail; a link entry reached through a link outside the
    // list; an empty file whose sidecar holds a resource but no alias, which is no
    // entry. (A damaged entry, whose library is none, has every activation rebuild.)
    const auto listOfEveryKind = [&] {
        ASSERT_TRUE(QDir(list).removeRecursively() && QDir(home() + "/Libraries").removeRecursively());
        QDir(ways).removeRecursively();
        makeDir("Library/Preferences/Shelvana/SVList");
        makeDir("Ways");
        entry(library("First"));
        writeJpeg(list + "/TB_First.jpg", {30, 30});
        library("Near");
        library("Far", {"a", "b", "c"});
        relink(home() + "/Libraries/Near");
        ASSERT_TRUE(QFile::link(ways + "/Linked", list + "/Linked"));
        writeFile("Library/Preferences/Shelvana/SVList/Notes", {});
        ASSERT_TRUE(ResourceFork(list + "/Notes").addResource("text", "TEXT", 128));
    };
    const ActivationCase cases[] = {
        {"nothing changed", [] {}, false},
        {"an entry's sidecar written over with a backup's",
         [&] { writeOver(list + "/._First", sidecarWith("First", 1500, "secret")); }, true},
        {"an entry's sidecar cut short in place (a damaged entry)",
         [&] { writeOver(list + "/._First", bytesOf(list + "/._First").left(40)); }, true},
        {"a file's sidecar cut short in place (a damaged entry)",
         [&] { writeOver(list + "/._Notes", bytesOf(list + "/._Notes").left(40)); }, true},
        {"a file's sidecar written over with an entry's",
         [&] { writeOver(list + "/._Notes", bytesOf(list + "/._First")); }, true},
        {"an entry's own file written in place", [&] { writeOver(list + "/First", "bytes"); }, false},
        {"a file that is no entry written in place", [&] { writeOver(list + "/Notes", "bytes"); }, false},
        {"the thumbnail written over in place",
         [&] {
             writeJpeg(list + "/TB_First.jpg", {40, 30}, Qt::red);
         },
         true},
        {"the thumbnail cut in place",
         [&] { writeOver(list + "/TB_First.jpg", bytesOf(list + "/TB_First.jpg").left(90)); }, true},
        {"the link entry's way led to another library", [&] { relink(home() + "/Libraries/Far"); }, true},
        {"the link entry's library moved away and another put in its place",
         [this] {
             ASSERT_TRUE(QDir().rename(home() + "/Libraries/Near", home() + "/Libraries/Gone"));
             ASSERT_TRUE(QDir().rename(home() + "/Libraries/Far", home() + "/Libraries/Near"));
         },
         true},
    };
    // Every cell of every row, in list order.
    const auto rowsShown = [this] {
        ListBox3* shown = window->LibraryList();
        QStringList rows;
        for (int row = 0; row < shown->ListCount(); ++row) {
            QStringList cells;
            for (int cell = 0; cell < 7; ++cell)
                cells << shown->Cell(row, cell);
            rows << cells.join(u'|');
        }
        return rows;
    };
    window->thumbNailMode = true;
    for (const auto& c : cases) {
        listOfEveryKind();
        noteStartRefreshBegins();
        refresh();
        noteStartRefresh(refreshBegan(true));
        auto* loader = window->findChild<ThumbnailLoader*>();
        ListBox3* shown = window->LibraryList();
        const QString date = shown->Cell(0, 1);
        shown->setCell(0, 1, "as the start left it");
        c.change();
        App()->Activate();
        ASSERT_TRUE(waitUntil([loader] { return !loader->isLoading(); }));
        const bool rebuilt = shown->Cell(0, 1) != "as the start left it";
        EXPECT_EQ(rebuilt, c.rebuilt) << c.what;
        if (!rebuilt)
            shown->setCell(0, 1, date);
        const QStringList activated = rowsShown();
        refresh({}, true);
        EXPECT_EQ(activated, rowsShown()) << c.what;
    }
}
