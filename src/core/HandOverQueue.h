#pragma once

class App;

// What second starts handed over, from the moment it was taken until its items are in
// the list: kept on disk, one record a hand-over, in the program folder's records
// (see HandOverRecords and handOverFolderPath()). The items are added only once the
// start-up has the list in place and no sheet, box or edit is up (see AfterModal),
// oldest hand-over first. A record is marked begun before its items are added and
// removed after: a run that ends in between (killed) leaves it to the next start,
// which adds only the items of it that no entry lists yet, so each item is listed once.
class HandOverQueue {
public:
    explicit HandOverQueue(class App& app) : m_app(app) {}

    // Adds what the records hold once nothing modal is up; at once when nothing is.
    void addWaiting();

private:
    void addNow();

    class App& m_app;
    bool m_scheduled = false; // an addNow waits for a modal window
};
