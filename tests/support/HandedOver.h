#pragma once

#include "core/App.h"
#include "core/AppEvents.h"
#include "platform/handover/HandOverMessage.h"
#include "platform/handover/HandOverRecords.h"
#include "platform/handover/ProcessIdentity.h"

#include <QStringList>
#include <unistd.h>

// A second start's items as the running program takes them: kept in a record and
// promised, then announced to the application (see HandOverQueue).
namespace HandedOver {

inline bool writePromised(const QStringList& paths)
{
    HandOverRecords records(handOverFolderPath());
    const std::optional<QString> pending = records.writePending(HandOverMessage::write(paths),
                                                                ProcessIdentity::of(::getpid()));
    return pending && records.promise(*pending);
}

inline void take(const QStringList& paths)
{
    if (writePromised(paths))
        openHandedOverItems(*App());
}

} // namespace HandedOver
