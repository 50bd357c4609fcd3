#pragma once

#include <QString>

// Where the list folder's strays go: files that belong to no entry are moved, never
// deleted, into the dated folder "Kept Aside <date> <time>" in the program's
// folder (made with mode 0700 at the first file kept, taken back while empty when
// that file could not be moved). Each move, or why it could not be made, goes to
// the warning log.
class KeptAside {
public:
    explicit KeptAside(const QString& listFolder);

    // Moves the list folder's item of that name with its sidecar, or the sidecar
    // alone of an item that is not there.
    bool keep(const QString& name);
    // The same for a file of the program's folder.
    bool keepFromProgramFolder(const QString& name);
    // Gives a file of the program's folder a second name in the dated folder, where it
    // stays as well until something is put in its place: a file whose replacement is
    // not on disk yet is never gone from its place. A folder, which cannot be linked,
    // is moved.
    bool linkFromProgramFolder(const QString& name);
    // Keeps what a new entry name would inherit: companions under that name, and
    // sidecars under it or its companions' names whose items are not there. Another
    // entry's file at a companion's name is no companion, and stays.
    void keepLeftoversOf(const QString& entryName);

private:
    enum class How { Move, Link };
    bool move(const QString& fromFolder, const QString& name, How how = How::Move);
    QString folder();
    void dropIfUnused();
    QString m_listFolder;
    QString m_folder;
    bool m_used = false; // something was kept in m_folder
};
