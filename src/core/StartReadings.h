#pragma once

#include "framework/FileStamp.h"
#include "framework/FolderWatch.h"
#include "library/RefreshInputs.h"
#include "platform/ProcessList.h"

#include <functional>
#include <optional>

// What the start read, handed over to the activation that the start's showing of
// the window brings, and taken once. The start's list serves that activation however
// late it comes, as long as nothing it was built from changed: no item of the list
// folder (an entry, a sidecar or a thumbnail, written over in place too, which no
// stamp of the folder shows), no link entry's way to its library, no library's stamp.
// The start's look at the processes serves it only that soon after the start: no
// stamp tells of a program started since, so a later first activation is the user
// coming back, and looks afresh as any other does. The main window keeps both, so
// they live no longer than the window.
// The start's activation comes round the window's first paint: the start's rows serve
// that paint, and whether they still hold is asked right after it.
class StartReadings {
public:
    // Right before the start's refresh: the list folder is watched from here on.
    void noteRefreshBegins();
    // The start's refresh, right after it ran: what it built the rows from, and
    // FileStamp::clockNs() as it was when it began.
    void noteRefresh(const std::optional<RefreshInputs>& shown, qint64 refreshBeganNs);
    // The start's look at the processes, as the start ends.
    void noteProcesses(const ProcessList::Look& look);
    // At the start's activation of the shown window: the start's rows serve its first
    // paint, and `rebuild` runs right after it (see OnceDrawn) unless they still hold
    // then, or an activation meanwhile rebuilt them. False for any other activation.
    bool checkOnceDrawn(class ListWindow& window, std::function<void()> rebuild);
    // Whether this is the start's activation and nothing the start's refresh read has
    // changed since: a refresh now would build the rows that are there. An activation
    // that comes while the start's waits for the first paint is not the start's.
    bool takeShowsTheStartsList(class ListWindow& window);
    // The start's look at the processes for the start's activation; an empty look
    // for any other.
    ProcessList::Look takeProcesses();

private:
    // The start's refresh: what it built the rows from (nothing while the list shows
    // no row), the list folder as it was after it, and when it began.
    struct List {
        std::optional<RefreshInputs> inputs;
        FileStamp listFolder;
        qint64 beganNs = 0;
        FolderWatch watch;
    };

    std::optional<FolderWatch> m_watch; // from the refresh's beginning to its note
    std::optional<List> m_list;
    bool m_checkWaits = false; // the start's activation came; its check waits for the first paint
    std::optional<ProcessList::Look> m_processes;
    qint64 m_processesNotedUs = 0; // Clock::microseconds() as the look was noted
};
