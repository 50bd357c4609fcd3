#pragma once

#include <QByteArray>
#include <QString>

// An "01" record of `password` with `layers` Base64 layers, as the older program wrote them.
inline QString version1Record(const QString& password, int layers)
{
    QByteArray text = password.toUtf8();
    for (int i = 0; i < layers; ++i)
        text = text.toBase64();
    return QStringLiteral("01%1").arg(48 + layers) + QString::fromLatin1(text);
}
