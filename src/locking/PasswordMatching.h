#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Which of the records the typed password opens. Records already known to this
// run's fingerprints are compared at once; the others are checked in worker
// threads while the event loop goes on (without user input), and every record
// opened is remembered. Returns on the calling thread.
QSet<QString> recordsOpenedBy(const QStringList& records, const QString& typed);
