/*
 * Decodes the file's bytes as strict UTF-8 and splits text into lines, either at carriage returns
 * alone or at any line end.
 */
#include "formats/SvPrefsLines.h"

#include <QStringDecoder>

namespace SvPrefsLines {

std::optional<QString> decodeStrict(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error rather than one held back.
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
    QStringList pieces;
    qsizetype begin = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c != u'\r' && c != u'\n')
            continue;
        pieces << text.sliced(begin, at - begin);
        // CR LF ends one line, not two with an empty line between.
        if (c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n')
            ++at;
        begin = at + 1;
    }
    pieces << text.sliced(begin);
    return pieces;
}

} // namespace SvPrefsLines
