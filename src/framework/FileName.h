#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QUrl;

// File names as the program holds them. A name's bytes are UTF-8 as a rule; a byte
// that is not part of valid UTF-8 is kept as the one code point U+DC00 + byte
// (U+DC80 to U+DCFF, which valid UTF-8 never yields), so a name read from a folder
// turns back into its own bytes, and a file of any name can be found, renamed and
// deleted. Shown to the user, such a byte reads "\xFF". Every file call on a
// stored name goes through encode() or FileCalls, never QFile, QFileInfo or QDir on
// the name.
//
// scripts/check-format holds to this: a line in src that names a Qt path class
// (QFile, QFileInfo, QDir, QSaveFile, QImageReader, QImageWriter, QTemporaryFile,
// QLockFile, QFileSystemWatcher, QDirIterator, QStorageInfo, QTemporaryDir) fails
// it unless the class is used in one of these forms:
//   - QDir's string-only calls cleanPath, currentPath, homePath, tempPath, rootPath,
//     isAbsolutePath, isRelativePath, and its flags (QDir::Files …);
//   - QFile or QFileInfo on a literal path ("/proc/self/mountinfo", ":/…");
//   - a QFile made without a name, to be opened on a descriptor (of a RegularFile);
//   - a QImageReader or QImageWriter on an open device (&file, &buffer);
//   - #include lines and forward declarations;
//   - a line marked "// fixed path": a path the program fixes itself (a system
//     folder, a mount point, the temporary folder, a built-in resource ":/…"),
//     never a name a user, a list or a folder listing gave.
// The artwork generator (src/artwork/generator), which runs at build time on the
// build tree's own paths, is not checked.
namespace FileName {
QString decode(QByteArrayView bytes);
QByteArray encode(const QString& name);
QString shown(const QString& name);
// The path of a file URL, by the bytes its percent-encoding names: QUrl's own
// toLocalFile() reads them as text and loses every byte that is not UTF-8.
QString ofUrl(const QUrl& url);
}
