/*
 * Converts file names between bytes and QString. Valid UTF-8 decodes as text, and each byte
 * outside it becomes the one code point escapeBase plus that byte. encode() turns such a lone code
 * point back into its byte, shown() spells it as \x and hex for display, and ofUrl() passes a
 * URL's percent-decoded path bytes through decode().
 */
#include "framework/FileName.h"

#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace {

// Only bytes 0x80 to 0xFF can fail to start a sequence, since sequenceLength answers 1 for any
// byte below 0x80, so escapes lie between U+DC80 and U+DCFF.
constexpr char16_t escapeBase = 0xDC00;

bool isEscape(QChar c)
{
    return c.unicode() >= escapeBase + 0x80 && c.unicode() <= escapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at the start of bytes; 0 when there is none.
int sequenceLength(const uchar* bytes, qsizetype left)
{
    const uchar lead = bytes[0];
    int length = 0;
    char32_t lowest = 0;
    if (lead < 0x80)
        return 1;
    // Leads 0xC0, 0xC1, 0xF5 to 0xFF and stray continuation bytes 0x80 to 0xBF keep length 0 and
    // are rejected.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, lowest = 0x10000;
    if (length == 0 || left < length)
        return 0;
    // The lead keeps its low 7 - length bits: for length 3, 0x7F >> 3 is 0x0F, so lead 0xE2 starts
    // the code at 0x2.
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Rejects overlong forms (E0 80 80 yields 0, below 0x800), values past U+10FFFF and
    // surrogates.
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

namespace FileName {

// A byte-order mark is a character of the name like any other, wherever it stands.
// Plain ASCII, as most names are, reads as it is.
QString decode(QByteArrayView bytes)
{
    const auto isAscii = [](char c) { return uchar(c) < 0x80; };
    if (std::all_of(bytes.begin(), bytes.end(), isAscii))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString name = utf8(bytes);
    // Only a name that fails as a whole is rebuilt sequence by sequence, so most names decode in
    // one pass.
    if (!utf8.hasError())
        return name;
    name.clear();
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = sequenceLength(data + at, bytes.size() - at);
        if (length == 0) {
            name += QChar(char16_t(escapeBase + data[at]));
            ++at;
        } else {
            // Each slice is one whole valid sequence, so the stateless decoder turns it into its
            // character with no error.
            name += utf8(bytes.sliced(at, length));
            at += length;
        }
    }
    return name;
}

QByteArray encode(const QString& name)
{
    const auto isAscii = [](QChar c) { return c.unicode() < 0x80; };
    if (std::all_of(name.begin(), name.end(), isAscii))
        return name.toLatin1();
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype at = 0; at <= name.size(); ++at) {
        const bool end = at == name.size();
        // An escape code point after a high surrogate is the low half of a real pair and is left
        // to toUtf8. A lone one ends the run before it and adds its own byte, so U+DCFF gives
        // 0xFF.
        const bool lone = !end && isEscape(name[at]) && !(at > 0 && name[at - 1].isHighSurrogate());
        if (end || lone) {
            bytes += QStringView(name).mid(runStart, at - runStart).toUtf8();
            if (lone)
                bytes += char(name[at].unicode() - escapeBase);
            runStart = at + 1;
        }
    }
    return bytes;
}

QString shown(const QString& name)
{
    QString text;
    for (qsizetype at = 0; at < name.size(); ++at) {
        const QChar c = name[at];
        if (isEscape(c) && !(at > 0 && name[at - 1].isHighSurrogate()))
            text += QStringLiteral("\\x") + QString::number(c.unicode() - escapeBase, 16).toUpper();
        else
            text += c;
    }
    return text;
}

QString ofUrl(const QUrl& url)
{
    return decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace FileName
