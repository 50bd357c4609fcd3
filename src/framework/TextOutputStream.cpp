#include "framework/TextOutputStream.h"

#include "framework/AtomicFile.h"

#include <QFile>

TextOutputStream::TextOutputStream(const QString& path, Mode mode) : m_path(path), m_mode(mode) {}

TextOutputStream::~TextOutputStream()
{
    close();
}

bool TextOutputStream::close()
{
    if (m_closed)
        return m_error.isEmpty();
    m_closed = true;
    const QByteArray bytes = m_buffer.toUtf8();
    if (m_mode == Mode::Replace)
        return AtomicFile::write(m_path, bytes, &m_error);
    // Appending only adds bytes after what is there, so the old text stays whole.
    QFile file(m_path);
    const bool isNew = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)
        || file.write(bytes) != bytes.size() || !file.flush()) {
        m_error = file.errorString();
        return false;
    }
    if (isNew)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}
