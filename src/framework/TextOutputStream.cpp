#include "framework/TextOutputStream.h"

#include "framework/AtomicFile.h"
#include "framework/FailureLog.h"
#include "framework/FileName.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
    // Opened by the name's own bytes; a new file is made with mode 0600.
    const int fd = ::open(FileName::encode(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = FailureLog::reasonAt(m_path, errno);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
        ::close(fd);
    if (!file.isOpen() || file.write(bytes) != bytes.size() || !file.flush()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}
