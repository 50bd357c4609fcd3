/*
 * Decodes the whole buffer as UTF-8 once, then reads it by a position that only moves forward.
 */
#include "framework/TextInputStream.h"

TextInputStream::TextInputStream(const QByteArray& bytes) : m_text(QString::fromUtf8(bytes)) {}

QString TextInputStream::readLine()
{
    qsizetype end = m_position;
    while (end < m_text.size() && m_text[end] != u'\r' && m_text[end] != u'\n')
        ++end;
    const QString line = m_text.mid(m_position, end - m_position);
    // CR LF counts as one line end: the CR is stepped over so the LF is not read as an empty line.
    if (end < m_text.size() && m_text[end] == u'\r' && end + 1 < m_text.size() && m_text[end + 1] == u'\n')
        ++end;
    // Clamped, so at the end further reads answer empty.
    m_position = qMin(end + 1, m_text.size());
    return line;
}

QString TextInputStream::readAll()
{
    const QString rest = m_text.mid(m_position);
    m_position = m_text.size();
    return rest;
}
