#include "core/StartReadings.h"

#include "core/App.h"
#include "framework/Clock.h"
#include "framework/OnceDrawn.h"
#include "framework/Sidecar.h"
#include "library/LibraryRows.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <utility>

namespace {

// How soon after the start its activation may still trust the start's look at the
// processes.
constexpr qint64 startActivationUs = 1000000;

QString listFolderPath()
{
    const FolderItem& folder = App()->ListFolder;
    return folder.isNil() ? QString() : folder.posixPath();
}

FileStamp listFolderStamp()
{
    return FileStamp::of(listFolderPath());
}

bool listsRowNamed(ListBox3& list, const QString& name)
{
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.Cell(row, LibraryRows::NameCell) == name)
            return true;
    return false;
}

// An item of the list folder written in place, or given other attributes, changes
// what the rows show only through its sidecar, or when it is the file whose size
// tells a damaged entry: when it is an entry now but shows no row, or the reverse.
std::function<bool(const QString&)> entryKindMayHaveChanged(class ListWindow& window)
{
    return [&window, folder = listFolderPath()](const QString& name) {
        return Sidecar::isSidecarName(name)
            || LibraryRows::isEntry(folder, name) != listsRowNamed(*window.LibraryList(), name);
    };
}

} // namespace

void StartReadings::noteRefreshBegins()
{
    m_watch.emplace(listFolderPath());
}

void StartReadings::noteRefresh(const std::optional<RefreshInputs>& shown, qint64 refreshBeganNs)
{
    m_list.reset();
    m_checkWaits = false;
    std::optional<FolderWatch> watch = std::exchange(m_watch, std::nullopt);
    const FileStamp listFolder = listFolderStamp();
    if (watch && listFolder.isSettled(refreshBeganNs))
        m_list = List{shown, listFolder, refreshBeganNs, std::move(*watch)};
}

void StartReadings::noteProcesses(const ProcessList::Look& look)
{
    m_processes = look;
    m_processesNotedUs = Clock::microseconds();
}

bool StartReadings::checkOnceDrawn(class ListWindow& window, std::function<void()> rebuild)
{
    if (!m_list || m_checkWaits || !OnceDrawn::waits(&window))
        return false;
    m_checkWaits = true;
    OnceDrawn::run(&window, [this, &window, rebuild = std::move(rebuild)] {
        if (std::exchange(m_checkWaits, false) && !takeShowsTheStartsList(window))
            rebuild();
    });
    return true;
}

bool StartReadings::takeShowsTheStartsList(class ListWindow& window)
{
    std::optional<List> start = std::exchange(m_list, std::nullopt);
    if (std::exchange(m_checkWaits, false))
        return false;
    return start && !start->watch.sawChange(entryKindMayHaveChanged(window)) && start->listFolder == listFolderStamp()
        && (!start->inputs || *start->inputs == RefreshInputs::of(window))
        && RefreshInputs::rowsHold(window, start->beganNs);
}

ProcessList::Look StartReadings::takeProcesses()
{
    const std::optional<ProcessList::Look> look = std::exchange(m_processes, std::nullopt);
    return look && Clock::microseconds() - m_processesNotedUs < startActivationUs ? *look : ProcessList::Look();
}
