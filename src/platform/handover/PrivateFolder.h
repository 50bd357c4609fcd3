#pragma once

#include <QByteArray>
#include <QString>

// The folder where the programs of a family keep their sockets (and, where needed,
// their locks): one that only this user owns and can enter, checked without following
// a link. $XDG_RUNTIME_DIR when it is such a folder; else "<temporary
// folder>/<family>-<uid>", made if missing; else, when that name is another user's, a
// link, a file or open to others, "~/.cache/<family>-<host>", which no other user can
// make first. The folder stays open while the object lives, so that a path too long
// for a socket address can be reached through its descriptor.
class PrivateFolder {
public:
    explicit PrivateFolder(const QByteArray& family);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }                   // opened O_PATH; -1 when none could be had
    const QByteArray& path() const { return m_path; } // the last place tried when none could be had
    QString failure() const { return m_failure; }     // why the last place could not be had

    // The path of the file named name in the folder.
    QByteArray pathOf(const QByteArray& name) const { return m_path + '/' + name; }
    // The socket address of the file named name: its path, or where that is too long
    // for an address, the same file reached through the folder's descriptor.
    QByteArray addressOf(const QByteArray& name) const;

private:
    QByteArray m_path;
    QString m_failure;
    int m_fd = -1;
};
