#include "core/StartReadings.h"

#include "core/App.h"
#include "framework/Clock.h"
#include "mainwindow/ListWindow.h"

#include <utility>

namespace {

// How soon after the start its activation may still trust the start's look at the
// processes.
constexpr qint64 startActivationUs = 1000000;

FileStamp listFolderStamp()
{
    const FolderItem& folder = App()->ListFolder;
    return FileStamp::of(folder.isNil() ? QString() : folder.posixPath());
}

} // namespace

void StartReadings::noteRefresh(const std::optional<RefreshInputs>& shown, qint64 refreshBeganNs)
{
    m_list.reset();
    const FileStamp listFolder = listFolderStamp();
    if (listFolder.isSettled(refreshBeganNs))
        m_list = List{shown, listFolder, refreshBeganNs};
}

void StartReadings::noteProcesses(const ProcessList::Look& look)
{
    m_processes = look;
    m_processesNotedUs = Clock::microseconds();
}

bool StartReadings::takeShowsTheStartsList(class ListWindow& window)
{
    const std::optional<List> start = std::exchange(m_list, std::nullopt);
    return start && start->listFolder == listFolderStamp()
        && (!start->inputs || *start->inputs == RefreshInputs::of(window))
        && RefreshInputs::rowsHold(window, start->beganNs);
}

ProcessList::Look StartReadings::takeProcesses()
{
    const std::optional<ProcessList::Look> look = std::exchange(m_processes, std::nullopt);
    return look && Clock::microseconds() - m_processesNotedUs < startActivationUs ? *look : ProcessList::Look();
}
