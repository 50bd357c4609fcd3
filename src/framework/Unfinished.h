#pragma once

#include <QString>
#include <QStringList>

// Files and folders still being built: the ".shv-XXXXXX" working file of an
// atomic write and the ".shv-copy-<name>" folder of a copy. Their builder holds an
// exclusive flock on them until they are renamed into place, so what a killed
// builder left can be told from what a live one is building.
namespace Unfinished {

// Whether a name is one a builder gives its work.
bool isWorkName(const QString& name);
QString copyFolderName(const QString& itemName); // ".shv-copy-" + name

// The builder's claim on its work: an exclusive flock on an open file or folder,
// for the object's life.
class Claim {
public:
    explicit Claim(int fd);                // a file the caller keeps open
    explicit Claim(const QString& folder); // opens the folder itself
    ~Claim();
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    bool isClaimed() const { return m_claimed; }

private:
    int m_ownFd = -1;
    bool m_claimed = false;
};

// Removes from a folder the unfinished work no builder claims any more, and answers
// the names removed; work still claimed by a builder stays.
QStringList sweep(const QString& folder);
// The same from a listing of the folder the caller already has (FileCalls::names),
// which keeps it up to date: the names removed are taken out of it.
QStringList sweep(const QString& folder, QStringList& names);

}
