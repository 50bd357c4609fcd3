/*
 * Splits the records into those with a fingerprint this run, compared with the typed password's
 * fingerprint at once, and the rest, verified in parallel by QtConcurrent::map while a local event
 * loop runs without user input. Records that open are remembered, so a later call compares them
 * directly.
 */
#include "locking/PasswordMatching.h"

#include "locking/PasswordFingerprints.h"
#include "locking/PasswordRecord.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent>

namespace {

struct Check {
    QString record;
    bool opens = false;
};

} // namespace

QSet<QString> recordsOpenedBy(const QStringList& records, const QString& typed)
{
    PasswordFingerprints& known = PasswordFingerprints::instance();
    const QByteArray typedPrint = known.fingerprint(typed);
    QSet<QString> opened;
    QList<Check> unknown;
    // The set drops duplicate records, so each is checked once; empty records are skipped.
    for (const QString& record : QSet<QString>(records.cbegin(), records.cend())) {
        if (record.isEmpty())
            continue;
        if (const auto print = known.fingerprintOf(record)) {
            if (*print == typedPrint)
                opened.insert(record);
        } else {
            unknown.append({record});
        }
    }
    if (!unknown.isEmpty()) {
        QFutureWatcher<void> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(QtConcurrent::map(unknown, [&typed](Check& check) {
            check.opens = PasswordRecord::verifyPassword(check.record, typed);
        }));
        // The loop is entered only while work remains; the finished signal then quits it.
        if (!watcher.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        for (const Check& check : unknown) {
            if (check.opens) {
                opened.insert(check.record);
                known.remember(check.record, typed);
            }
        }
    }
    return opened;
}
