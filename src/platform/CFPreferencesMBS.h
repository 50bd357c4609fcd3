// The name is kept as the design gives it.
#pragma once

#include "platform/PropertyList.h"

#include <QString>
#include <QVariant>

// Other applications' preference domains, each a property list (DomainFile). The
// file is the only truth, read afresh by every lookup.
//
// SetAppValue keeps a change pending in this process; AppSynchronize writes the
// pending changes of a domain and answers true only once they are on disk (else
// error, when given, holds why, and the changes are dropped). The write is
// PreparedDomain's, which a caller uses itself to know first that it will succeed. A
// value is a QVariant of the PropertyList value model; an invalid QVariant
// removes the key.
class CFPreferencesMBS {
public:
    static void SetAppValue(const QString& key, const QVariant& value, const QString& applicationID);
    // The value under the key, or an invalid QVariant when there is none.
    static QVariant CopyAppValue(const QString& key, const QString& applicationID);
    static bool AppSynchronize(const QString& applicationID, QString* error = nullptr);

    // The form a write gives the domain's file: the form it has, binary for a new one.
    static PropertyList::Format formatOf(const QString& applicationID);

    // The domain's file (DomainFile::pathOf); "" for a name that cannot be a file name.
    static QString domainFile(const QString& applicationID);
};
