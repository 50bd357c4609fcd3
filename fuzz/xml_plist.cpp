// XML property lists: whatever reads and can be written reads back to what
// writes the same bytes.
#include "FuzzInput.h"
#include "formats/XmlPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariant value = XmlPlist::read(fuzzBytes(data, size));
    if (value.isValid()) {
        const QByteArray written = XmlPlist::write(value);
        if (!written.isEmpty())
            require(XmlPlist::write(XmlPlist::read(written)) == written);
    }
    return 0;
}
