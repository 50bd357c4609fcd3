#pragma once

#include <QString>

class ListBox3;

// The library of one row of the library list, held across a modal sheet, a question
// or a wait. While one is up the event loop runs on, and the list may be rebuilt (a
// library added, a refresh) with its rows numbered anew. Afterwards the row is
// looked up again by its entry name, and only while that entry still leads where
// it led before.
class ChosenEntry {
public:
    ChosenEntry(const ListBox3& list, int row);

    const QString& name() const { return m_name; }

    // The row that holds the entry now, selected; -1, after a beep, when the entry
    // is gone or leads to another library.
    int findAgain(ListBox3& list) const;

private:
    QString m_name;
    QString m_target; // the library the entry's alias names; "" for none
};
