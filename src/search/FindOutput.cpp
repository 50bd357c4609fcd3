/*
 * Splits NUL-ended paths out of output that arrives in pieces, holding an unfinished tail in
 * m_pending between calls.
 */
#include "search/FindOutput.h"

QList<QByteArray> FindOutput::take(const QByteArray& more)
{
    m_pending += more;
    QList<QByteArray> paths;
    qsizetype start = 0;
    // Pending "a\0\0b" yields only "a": the empty run between two NULs is skipped, and "b" waits.
    for (qsizetype end = m_pending.indexOf('\0'); end >= 0; end = m_pending.indexOf('\0', start)) {
        if (end > start)
            paths.append(m_pending.mid(start, end - start));
        start = end + 1;
    }
    m_pending.remove(0, start);
    return paths;
}

QList<QByteArray> FindOutput::finish()
{
    QList<QByteArray> paths;
    if (!m_pending.isEmpty())
        paths.append(m_pending);
    m_pending.clear();
    return paths;
}
