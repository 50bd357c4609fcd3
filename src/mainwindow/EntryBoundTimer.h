#pragma once

#include "framework/Timer.h"

#include <QString>
#include <functional>

// A repeating timer that waits for a condition on behalf of one library entry: it
// remembers the selected entry when it is armed and gives up (turns itself off
// without acting) as soon as that entry is no longer the selection. Entries are
// told apart by their exact names: "Trip" and "TRIP" are two entries.
class EntryBoundTimer : public Timer {
public:
    // `selectedEntry` answers the name of the selected entry ("" for none).
    EntryBoundTimer(std::function<QString()> selectedEntry, QObject* parent = nullptr);

    QString armedFor() const { return m_entry; }

protected:
    void armed() override;
    bool shouldFire() override;

private:
    std::function<QString()> m_selectedEntry;
    QString m_entry;
};
