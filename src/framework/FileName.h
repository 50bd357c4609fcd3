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
namespace FileName {
QString decode(QByteArrayView bytes);
QByteArray encode(const QString& name);
QString shown(const QString& name);
// The path of a file URL, by the bytes its percent-encoding names: QUrl's own
// toLocalFile() reads them as text and loses every byte that is not UTF-8.
QString ofUrl(const QUrl& url);
}
