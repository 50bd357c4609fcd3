#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Files and folders still being built: the ".shv-XXXXXX" working file of an
// atomic write and the ".shv-copy-<name>" folder of a copy. Their builder holds an
// exclusive flock on them until they are renamed into place, so what a killed
// builder left can be told from what a live one is building.
namespace Unfinished {

// Whether a name is one a builder gives its work.
bool isWorkName(const QString& name);
QString copyFolderName(const QString& itemName); // ".shv-copy-" + name

// The builder's claim on its work: an exclusive flock on an open file or folder,
// for the object's life. Work made under its name before it is claimed may be swept
// in between as work nobody claims: a claim by the name then finds the name gone
// (isSwept), and its builder makes the work again.
class Claim {
public:
    // A file the caller keeps open, by the name it was made under ("" for a file
    // that has no name yet).
    explicit Claim(int fd, const QString& name = {});
    explicit Claim(const QString& folder); // opens the folder itself
    ~Claim();
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    bool isClaimed() const { return m_claimed && !m_swept; }
    bool isSwept() const { return m_swept; }

private:
    int m_ownFd = -1;
    bool m_claimed = false;
    bool m_swept = false;
};

// Work made under its name and claimed by `make` (nullptr, with errno set, when it
// cannot be made), made again while a sweep takes it before its claim.
std::unique_ptr<Claim> claimedAsMade(const std::function<std::unique_ptr<Claim>()>& make);

// Removes from a folder the unfinished work no builder claims any more, and answers
// the names removed; work still claimed by a builder stays.
QStringList sweep(const QString& folder);
// The same from a listing of the folder the caller already has (FileCalls::names),
// which keeps it up to date: the names removed are taken out of it.
QStringList sweep(const QString& folder, QStringList& names);

}
