// File names: any bytes come back from the name they are held as, and the name
// shows as whole text, with no surrogate standing alone.
#include "FuzzInput.h"
#include "framework/FileName.h"

#include <QString>

namespace {

bool hasLoneSurrogate(const QString& text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        else if (text[at].isSurrogate())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString name = FileName::decode(bytes);
    require(FileName::encode(name) == bytes);
    require(!hasLoneSurrogate(FileName::shown(name)));
    return 0;
}
