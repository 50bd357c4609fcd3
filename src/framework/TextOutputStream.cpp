/*
 * Holds all text in memory and hands it, UTF-8 encoded, to KeptFile in one write or append at
 * close.
 */
#include "framework/TextOutputStream.h"

#include "framework/KeptFile.h"

TextOutputStream::TextOutputStream(const QString& path, Mode mode) : m_path(path), m_mode(mode) {}

TextOutputStream::~TextOutputStream()
{
    close();
}

bool TextOutputStream::close()
{
    // A second close, the destructor's included, writes nothing and repeats the first outcome.
    if (m_closed)
        return m_error.isEmpty();
    m_closed = true;
    const QByteArray bytes = m_buffer.toUtf8();
    return m_mode == Mode::Replace ? KeptFile::write(m_path, bytes, &m_error)
                                   : KeptFile::append(m_path, bytes, &m_error);
}
