// Binary property lists: whatever reads writes, unless it holds a string that is
// no Unicode text; what writes reads back to what writes the same bytes (bytes,
// not values, are compared: a NaN is unequal to itself), and a strict reader
// takes it: every ASCII string is ASCII and every UTF-16 string pairs its
// surrogates. Read field by field, a list is a dictionary where the whole read gives
// one, with the same value under each key.
#include "FuzzInput.h"
#include "PlistFields.h"
#include "formats/BinaryPlist.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace {

bool allText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString().isValidUtf16();
    case QMetaType::QVariantList:
        for (const QVariant& item : value.toList())
            if (!allText(item))
                return false;
        return true;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!it.key().isValidUtf16() || !allText(it.value()))
                return false;
        return true;
    }
    default: return true;
    }
}

quint64 bigEndian(const QByteArray& bytes, qsizetype at, int width)
{
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// The string objects of a well-formed list, read as a strict reader reads them;
// other objects are not looked at.
bool stringsAreStrict(const QByteArray& bytes)
{
    const qsizetype trailer = bytes.size() - 32;
    const int offsetWidth = quint8(bytes[trailer + 6]);
    const quint64 count = bigEndian(bytes, trailer + 8, 8);
    const qsizetype table = qsizetype(bigEndian(bytes, trailer + 24, 8));
    for (quint64 object = 0; object < count; ++object) {
        qsizetype at = qsizetype(bigEndian(bytes, table + qsizetype(object) * offsetWidth, offsetWidth));
        const quint8 marker = quint8(bytes[at++]);
        const quint8 kind = marker & 0xF0;
        if (kind != 0x50 && kind != 0x60)
            continue;
        quint64 size = marker & 0x0F;
        if (size == 0x0F) {
            const int width = 1 << (quint8(bytes[at]) & 0x0F);
            size = bigEndian(bytes, at + 1, width);
            at += 1 + width;
        }
        for (quint64 i = 0; i < size; ++i) {
            if (kind == 0x50) {
                if (quint8(bytes[at + qsizetype(i)]) >= 0x80)
                    return false;
                continue;
            }
            const quint64 unit = bigEndian(bytes, at + 2 * qsizetype(i), 2);
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return false;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const quint64 next = i + 1 < size ? bigEndian(bytes, at + 2 * qsizetype(i + 1), 2) : 0;
                if (next < 0xDC00 || next > 0xDFFF)
                    return false;
                ++i;
            }
        }
    }
    return true;
}

// The fields asked for are the whole read's keys that are Latin-1, or none: the
// values met are then decoded or only checked. They are read from borrowed bytes (as
// a mapping's are), gone once the check returns: the texts taken from them are
// compared once the bytes are gone.
void checkFields(const QByteArray& whole, const QVariant& value)
{
    auto borrowed = std::make_unique<char[]>(size_t(whole.size()));
    std::copy(whole.cbegin(), whole.cend(), borrowed.get());
    const QByteArrayView bytes(borrowed.get(), whole.size());
    const QVariantMap map = value.toMap();
    QList<QByteArray> latin1;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (QString::fromLatin1(it.key().toLatin1()) == it.key())
            latin1 << it.key().toLatin1();
    QList<QLatin1StringView> keys;
    for (const QByteArray& key : latin1)
        keys << QLatin1StringView(key);
    QStringList texts;
    for (const QList<QLatin1StringView>& asked : {keys, QList<QLatin1StringView>{}}) {
        const BinaryPlist::Fields fields(bytes, asked);
        require(fields.isDictionary() == (value.typeId() == QMetaType::QVariantMap));
        for (qsizetype i = 0; i < asked.size(); ++i) {
            require(agreesWithWholeRead(fields.value(i), map.value(asked[i])));
            texts << fields.value(i).toString();
        }
    }
    borrowed.reset();
    for (qsizetype i = 0; i < keys.size(); ++i)
        require(texts[i]
                == (PlistVariant::kindOf(map.value(keys[i])) == PlistVariant::Kind::String
                        ? map.value(keys[i]).toString()
                        : QString()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QVariant value = BinaryPlist::read(bytes);
    checkFields(bytes, value);
    if (value.isValid()) {
        const QByteArray written = BinaryPlist::write(value);
        require(written.isEmpty() != allText(value));
        if (!written.isEmpty()) {
            require(stringsAreStrict(written));
            require(BinaryPlist::write(BinaryPlist::read(written)) == written);
        }
    }
    return 0;
}
