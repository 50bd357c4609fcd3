#pragma once

#include <QByteArray>
#include <QString>

// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the target, and the folder is flushed too, so the
// new file is on disk when the call returns. A new file is made with mode
// 0600; a replaced file keeps its mode.
namespace AtomicFile {
bool write(const QString& path, const QByteArray& data, QString* error = nullptr);
// Whether write could replace the file now, asked before a step that cannot be
// taken back: no folder is in its place and a file can be made beside it (it is
// removed at once). A disk that fills up meanwhile still fails the write.
bool mayReplace(const QString& path, QString* error = nullptr);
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
