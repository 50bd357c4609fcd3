// Alias records as stored in "alis" 0 of an alias file.
#include "FuzzInput.h"
#include "platform/AliasRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const auto record = AliasRecord::decode(fuzzBytes(data, size)))
        AliasRecord::decode(record->encode());
    return 0;
}
