#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// Whole-file writes that never leave a half-written file behind: the bytes go
// to a working file in the same folder, are flushed to disk, and the
// working file is renamed over the target, and the folder is flushed too, so the
// new file is on disk when the call returns. The working file is held (see
// Unfinished) before it has its name, so no sweep of the folder takes it. A new
// file is made with mode 0600; a replaced file keeps its mode, and a replaced link
// gives none (the new file gets 0600).
namespace AtomicFile {
bool write(const QString& path, const QByteArray& data, QString* error = nullptr);

// A write short of its last step: the new file stands whole and flushed beside its
// target, under a working name, until place() renames it over the target. Everything
// but the rename (space, a folder that takes no new file, a folder in the target's
// place) has failed by then. Dropped unplaced, it leaves nothing beside the target.
class Staged {
public:
    Staged(Staged&&) noexcept;
    Staged& operator=(Staged&&) noexcept;
    ~Staged();

    const QString& target() const { return m_target; }
    // Renames the new file over the target and flushes the folder; once only. True
    // once the rename is made: a flush of the folder that fails is only logged.
    bool place(QString* error = nullptr);

private:
    struct Work;
    Staged(const QString& target, std::unique_ptr<Work> work);
    friend std::optional<Staged> stage(const QString&, const QByteArray&, std::optional<uint>, QString*);

    QString m_target;
    std::unique_ptr<Work> m_work;
};
// The mode is the new file's permission bits; by default those write gives it (a
// replaced file keeps its own; a new one, or one that replaces a link, gets 0600).
std::optional<Staged> stage(const QString& path, const QByteArray& data, std::optional<uint> mode = std::nullopt,
                            QString* error = nullptr);
// Copies a regular file's bytes and mode the same way (anything else is refused,
// never waited on); the target must not exist yet.
bool copy(const QString& from, const QString& to, QString* error = nullptr);
// An empty file has nothing to be cut short: it is made in place, mode 0600, only
// where the name is free. Its name is on disk with the folder's next flush.
bool createEmpty(const QString& path, QString* error = nullptr);
// A rename is on disk only once its folder is: without this, a power loss right
// after the call could bring back the old name.
bool syncFolder(const QString& folder);
}
