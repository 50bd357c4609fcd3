#pragma once

#include <QByteArray>
#include <QList>

// The paths in find's output ("-print0": each path ended by a NUL byte), taken as
// the output arrives in pieces. A path cut between two pieces waits for the rest.
class FindOutput {
public:
    // The paths completed by more, in order.
    QList<QByteArray> take(const QByteArray& more);
    // At the end of the output: a last path that lacks its NUL, if any.
    QList<QByteArray> finish();
    void reset() { m_pending.clear(); }

private:
    QByteArray m_pending;
};
