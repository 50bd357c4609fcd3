// Binary property lists: whatever reads must write, and read back the same.
#include "FuzzInput.h"
#include "formats/BinaryPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariant value = BinaryPlist::read(fuzzBytes(data, size));
    if (value.isValid()) {
        const QByteArray written = BinaryPlist::write(value);
        require(!written.isEmpty());
        require(BinaryPlist::read(written) == value);
    }
    return 0;
}
