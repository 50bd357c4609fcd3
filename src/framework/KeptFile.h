#pragma once

#include "framework/AtomicFile.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The files the program keeps for itself ("SV Prefs", its log, the kept sidecars, the
// records beside the list folder) and a user who links one into a folder of their own
// (a dotfiles folder): a kept file that is a link to a regular file the user owns is
// read and written through the link, which stays; a link to anything else (another's
// file, a folder, nothing) is told with a line and replaced by a file of the program's
// own. Written whole as AtomicFile writes.
namespace KeptFile {
// Where a kept file's bytes are read from: the path itself, or the file a link there
// leads to when the user owns that file (every link resolved as the kernel resolves
// them). The writes below go there too.
QString pathOf(const QString& path);
bool write(const QString& path, const QByteArray& data, QString* error = nullptr);
std::optional<AtomicFile::Staged> stage(const QString& path, const QByteArray& data,
                                        std::optional<uint> mode = std::nullopt, QString* error = nullptr);
// Adds the bytes at the end; a new file is made with mode 0600.
bool append(const QString& path, const QByteArray& data, QString* error = nullptr);
}
