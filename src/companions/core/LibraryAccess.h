#pragma once

#include <QString>

class AppleDouble;

// A library entry as the companions see it: an alias file (in "SVList", or the
// "Library" copy inside a launcher) that points at a library folder and may carry
// the library's password record (resource ShvK 1500).

// The target of the alias at path, following a chain of aliases; the path itself
// when it is no alias; "" for no path, an alias that does not resolve, or a chain
// that does not end.
QString resolveAliasForPath(const QString& path);

// The password of one library entry, read whole once. The record is kept, never
// the password it stands for.
class LibraryPassword {
public:
    LibraryPassword() = default;

    // A missing file, or one without a record, has no password. A record that
    // cannot be read (a damaged sidecar, an oversized record) still protects.
    static LibraryPassword read(const QString& aliasPath);
    // The same from the entry's sidecar as already read (Sidecar::read).
    static LibraryPassword fromSidecar(const QString& aliasPath, const AppleDouble& sidecar);

    // Protected exactly when the entry carries a non-empty record.
    bool isProtected() const { return m_protected; }

    // Whether typed is the password: exact, letter case included. An unprotected
    // entry matches nothing, nor does a record that cannot be read or is of an
    // unknown version, nor an empty text.
    bool matches(const QString& typed) const;

private:
    bool m_protected = false;
    QString m_record;
};

// What the menu shows of one entry, from a single read of its sidecar: its target
// as resolveAliasForPath gives it and its password as LibraryPassword::read does.
struct LibraryEntryFile {
    QString target;
    LibraryPassword password;

    static LibraryEntryFile read(const QString& aliasPath);
};
