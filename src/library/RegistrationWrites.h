#pragma once

#include "framework/FolderItem.h"
#include "library/RegistrationValues.h"
#include "platform/PreparedDomain.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

// The domain writes of one registration, made the way all three programs make
// them: every domain is prepared (PreparedDomain) before anything is quit or
// written, and the user's text for a write that fails is worded here only.
namespace RegistrationWrites {

// One domain a registration writes, and the value in it that names the library.
struct DomainWrite {
    PreparedDomain::Request request;
    QString value;
};

// The write that makes a library the target's current one: the target's key in its
// domain, holding the value as the target keeps it (iApps: a list of one).
DomainWrite libraryWrite(RegistrationValues::Target target, const QString& value,
                         PreparedDomain::Lock lock = PreparedDomain::Lock::Refuses);
// A string under another key of the target's domain.
DomainWrite stringWrite(RegistrationValues::Target target, const QString& key, const QString& value);

// What the user is told when the application cannot be given the library because
// the write's preparation or its own commit failed: the library's path holds what
// the form of the file it was applied to cannot store (form: as the write read it,
// none when it read no file), or the file could not be written, and why (the
// system's reason when a file call failed under the watch, else the write's own).
QString notGiven(const QString& application, const FolderItem& library, const DomainWrite& write, const QString& reason,
                 std::optional<PropertyList::Format> form = std::nullopt);

// Prepares one domain under a failure watch of its own: nothing, with the reason
// (as commit gives it) in reason, when it cannot take the values now.
std::optional<PreparedDomain> prepare(const PreparedDomain::Request& request, QString* reason,
                                      std::optional<PropertyList::Format>* form = nullptr);

// Prepares every write, in order. On the first that fails nothing stays prepared,
// and refusal holds what the user is told.
std::optional<std::vector<PreparedDomain>> prepareAll(const QString& application, const FolderItem& library,
                                                      const QList<DomainWrite>& writes, QString* refusal);

// Puts a prepared write in place; "" when it reached the disk, else the reason
// (RegistrationValues::reasonOf).
QString commit(PreparedDomain& prepared);

// Prepares and commits one write at once; "" or what the user is told.
QString write(const QString& application, const FolderItem& library, const DomainWrite& write);

}
