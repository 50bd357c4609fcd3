#include "formats/SvPrefsLines.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace SvPrefsLines {

std::optional<QString> decodeStrict(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QStringList split(const QString& text, LineEnds ends)
{
    if (ends == LineEnds::CarriageReturn)
        return text.split(u'\r');
    static const QRegularExpression anyLineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(anyLineEnd);
}

} // namespace SvPrefsLines
