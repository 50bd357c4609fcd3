#pragma once

#include <QByteArray>
#include <QString>

// Reads a text file that was read whole when it was opened. Lines end at a
// carriage return, a line feed or both (CR LF); the text is UTF-8.
class TextInputStream {
public:
    explicit TextInputStream(const QByteArray& bytes);

    QString readLine(); // without its line end; "" at the end
    QString readAll();  // the rest, line ends kept
    bool eof() const { return m_position >= m_text.size(); }
    void close() {}

private:
    QString m_text;
    qsizetype m_position = 0;
};
