#include "core/StartReadings.h"

#include "core/App.h"
#include "mainwindow/ListWindow.h"

#include <utility>

namespace {

constexpr qint64 startActivationMs = 1000;

FileStamp listFolderStamp()
{
    const FolderItem& folder = App()->ListFolder;
    return FileStamp::of(folder.isNil() ? QString() : folder.posixPath());
}

} // namespace

template <typename T>
void StartReadings::Once<T>::keep(const T& value)
{
    m_value = value;
    m_age.start();
}

template <typename T>
std::optional<T> StartReadings::Once<T>::take()
{
    const std::optional<T> value = std::exchange(m_value, std::nullopt);
    return value && m_age.elapsed() < startActivationMs ? value : std::nullopt;
}

void StartReadings::noteRefresh(const std::optional<RefreshInputs>& shown, qint64 refreshBeganNs)
{
    m_list.drop();
    const FileStamp listFolder = listFolderStamp();
    if (listFolder.isSettled(refreshBeganNs))
        m_list.keep({shown, listFolder, refreshBeganNs});
}

void StartReadings::noteProcesses(const ProcessList::Look& look)
{
    m_processes.keep(look);
}

bool StartReadings::takeShowsTheStartsList(class ListWindow& window)
{
    const std::optional<List> start = m_list.take();
    return start && start->listFolder == listFolderStamp()
        && (!start->inputs || *start->inputs == RefreshInputs::of(window))
        && RefreshInputs::rowsHold(window, start->beganNs);
}

ProcessList::Look StartReadings::takeProcesses()
{
    return m_processes.take().value_or(ProcessList::Look());
}
