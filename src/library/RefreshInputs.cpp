/*
 * Gathers the settings a library-list refresh depends on into one comparable value, and checks
 * whether the files behind the shown rows are unchanged. A caller can use both to tell when a
 * refresh would show nothing new. The row height is derived from the same value.
 */
#include "library/RefreshInputs.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/FileCalls.h"
#include "framework/ParallelMap.h"
#include "library/ThumbnailLoader.h"
#include "mainwindow/ListWindow.h"

namespace {

QString pathOf(const FolderItem& item)
{
    return item.isNil() ? QString() : item.posixPath();
}

} // namespace

// The aperture library counts only while Aperture is at hand, the register-on-quit
// library only while it is kept.
RefreshInputs RefreshInputs::of(class ListWindow& window)
{
    using namespace MainModule;
    RefreshInputs inputs;
    inputs.rows.iPhotoLibrary = pathOf(window.GetCurrentLibrary(iPhotoCreatorCode));
    inputs.rows.iAppsLibrary = pathOf(window.GetCurrentLibrary(iMovieCreatorCode));
    if (App()->validFolder(apertureApp))
        inputs.rows.apertureLibrary = pathOf(window.GetCurrentLibrary(apertureCreatorCode));
    if (ResetDefault)
        inputs.rows.registerOnQuitLib = MainModule::registerOnQuitLib;
    inputs.rows.defaultLibrary = pathOf(window.defaultLibrary);
    inputs.rows.pictures = window.thumbNailMode;
    inputs.thumbNailMode = window.thumbNailMode;
    inputs.libListRowHeight = window.libListRowHeight;
    inputs.pathMode = MainModule::pathMode;
    return inputs;
}

int RefreshInputs::rowHeight() const
{
    if (thumbNailMode)
        return libListRowHeight;
    return pathMode > 0 ? 36 : 21;
}

bool RefreshInputs::rowsHold(class ListWindow& window, qint64 statBeganNs)
{
    // Each shown library is checked in parallel: it must still be at its recorded path, have a
    // stamp settled before statBeganNs, have its link entry (if any) resolve to that path, and
    // have an unchanged stamp now.
    const QList<bool> held = parallelMapped(window.shownLibraries, [&](const LibraryRows::FoundLibrary& library) {
        return library.atRecordedPath && library.stamp.isSettled(statBeganNs)
            && (library.link.isEmpty() || FileCalls::realPath(library.link) == library.path)
            && FileStamp::of(library.path) == library.stamp;
    });
    if (held.contains(false))
        return false;
    const auto* loader = window.findChild<ThumbnailLoader*>(QString(), Qt::FindDirectChildrenOnly);
    // Only a direct-child ThumbnailLoader is consulted; with none, the libraries alone decide.
    return !loader || loader->readsHold(statBeganNs);
}
