#pragma once

#include "framework/FileStamp.h"
#include "library/RefreshInputs.h"
#include "platform/ProcessList.h"

#include <QElapsedTimer>

#include <optional>

// What the start read, handed over to the activation that the start's showing of
// the window brings: taken once, and only that soon after the start. A first
// activation later than this is the user coming back, and looks afresh as any
// other does. The main window keeps it, so it lives no longer than the window.
class StartReadings {
public:
    // The start's refresh, right after it ran: what it built the rows from, and
    // FileStamp::clockNs() as it was when it began.
    void noteRefresh(const std::optional<RefreshInputs>& shown, qint64 refreshBeganNs);
    // The start's look at the processes, as the start ends.
    void noteProcesses(const ProcessList::Look& look);
    // Whether this is the start's activation and nothing the start's refresh read has
    // changed since: a refresh now would build the rows that are there.
    bool takeShowsTheStartsList(class ListWindow& window);
    // The start's look at the processes for the start's activation; an empty look
    // for any other.
    ProcessList::Look takeProcesses();

private:
    template <typename T>
    class Once {
    public:
        void keep(const T& value);
        void drop() { m_value.reset(); }
        std::optional<T> take();

    private:
        std::optional<T> m_value;
        QElapsedTimer m_age;
    };
    // The start's refresh: what it built the rows from (nothing while the list shows
    // no row), the list folder as it was after it, and when it began.
    struct List {
        std::optional<RefreshInputs> inputs;
        FileStamp listFolder;
        qint64 beganNs = 0;
    };

    Once<List> m_list;
    Once<ProcessList::Look> m_processes;
};
