// Binary property lists: whatever reads must write, and read back to what writes
// the same bytes (bytes, not values, are compared: a NaN is unequal to itself).
#include "FuzzInput.h"
#include "formats/BinaryPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariant value = BinaryPlist::read(fuzzBytes(data, size));
    if (value.isValid()) {
        const QByteArray written = BinaryPlist::write(value);
        require(!written.isEmpty());
        require(BinaryPlist::write(BinaryPlist::read(written)) == written);
    }
    return 0;
}
