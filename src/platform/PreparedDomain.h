#pragma once

#include "framework/AtomicFile.h"
#include "platform/PropertyList.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

// A write of a preference domain (CFPreferencesMBS) in two steps, for a caller
// that must know the write will succeed before it does what cannot be taken back,
// such as asking an application to quit:
//
//   prepare reads the domain, applies the values, refuses what the file's form or
//   its lock cannot take, and writes the whole new file beside the domain. A full
//   disk, a folder that takes no new file, a locked file, a file that is no property
//   list and a value in any key that the form cannot carry all fail here.
//
//   commit reads the domain again (the application may have written it as it
//   quit), applies the values again and puts the new file in place. When the
//   domain is byte for byte as prepared, the prepared file is put in place as it is.
//
// The file written is the one the system opens for the domain's name, through every
// link and linked folder (FileCalls::openedPath); a link stays a link, and the file it
// leads to is replaced in its own folder. A refusal carries the system's reason and
// names the path concerned. A preparation dropped without a commit leaves nothing
// beside the domain; each preparation removes from the folder it writes in the work
// files that writes killed before their end left there (Unfinished::sweep). A value
// that is an invalid QVariant removes its key.
class PreparedDomain {
public:
    // What the file's Finder lock (no user-write permission) means to the write.
    enum class Lock {
        Refuses, // "the file is locked": nothing is written
        Lifted,  // written, and left unlocked
        PutBack, // written, and locked again
    };
    struct Request {
        QString applicationID;
        QVariantMap values;
        // The property list the values are applied to in place of the domain's own
        // file, which it then replaces ("" for the domain's own file).
        QString basedOn = {};
        Lock lock = Lock::Refuses;
    };

    // Nothing, with the reason in why, when the domain cannot take the values now;
    // form, when given, is the form of the file the values were applied to, once it
    // was read (a value the form cannot carry fails after that).
    static std::optional<PreparedDomain> prepare(const Request& request, QString* why = nullptr,
                                                 std::optional<PropertyList::Format>* form = nullptr);
    // False, with the reason in why, when the new file could not be put in place;
    // the domain is then as it was. Once only.
    bool commit(QString* why = nullptr);

    // The domain's file as its name gives it (a link stays a link).
    const QString& file() const { return m_file; }
    // The form of the file the values were last applied to, read again by a commit.
    PropertyList::Format form() const { return m_form; }

private:
    // The bytes the values were applied to (none for a missing file; nothing when
    // unreadable), and the mode of the file they replace.
    struct Source {
        std::optional<QByteArray> bytes;
        uint mode = 0;
        bool operator==(const Source&) const = default;
    };
    struct Made;
    PreparedDomain(const Request& request, const QString& file, Source source, AtomicFile::Staged staged,
                   PropertyList::Format form);
    static std::optional<Made> make(const Request& request, const QString& file, QString* why,
                                    std::optional<PropertyList::Format>* form);

    Request m_request;
    QString m_file;
    Source m_source;
    std::optional<AtomicFile::Staged> m_staged;
    PropertyList::Format m_form;
};
