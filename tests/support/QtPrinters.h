#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable failures for the Qt texts tests compare (GoogleTest would print bytes).
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '[' << texts.join(", ").toStdString() << ']';
}
