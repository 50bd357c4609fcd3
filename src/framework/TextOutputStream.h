#pragma once

#include <QString>

// Writes a text file the program keeps (its log) in UTF-8, links as KeptFile takes
// them. A created file is written whole, atomically, when the stream is closed (or
// destroyed); an appending stream adds its text to the end of the file at close.
// Lines end with a carriage return unless another delimiter is set.
class TextOutputStream {
public:
    enum class Mode { Replace, Append };
    TextOutputStream(const QString& path, Mode mode);
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    void write(const QString& text) { m_buffer += text; }
    void writeLine(const QString& text) { m_buffer += text + m_delimiter; }
    QString delimiter() const { return m_delimiter; }
    void setDelimiter(const QString& delimiter) { m_delimiter = delimiter; }

    bool close(); // answers whether the text reached the file
    QString lastError() const { return m_error; }

private:
    QString m_path;
    Mode m_mode;
    QString m_buffer;
    QString m_delimiter = QStringLiteral("\r");
    QString m_error;
    bool m_closed = false;
};
