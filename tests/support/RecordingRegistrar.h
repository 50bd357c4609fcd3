#pragma once

#include "core/QuitRegistration.h"

#include <QMap>
#include <QStringList>

// Records the registrations the quit makes, in place of the main window's.
class RecordingRegistrar : public LibraryRegistrar {
public:
    QMap<QString, FolderItem> current; // creator code -> library in use
    QStringList calls;                 // "<library name or default> <code>"
    QString unwritable;                // the creator code whose domain cannot be written

    RegistrationOutcome registerLibrary(const FolderItem& library, const QString& code) override
    {
        calls << (library ? library.name() : QStringLiteral("default")) + " " + code;
        if (code == unwritable)
            return {false, code + " not written"};
        current[code] = library;
        return {};
    }
    FolderItem currentLibrary(const QString& code) override { return current.value(code); }
};
