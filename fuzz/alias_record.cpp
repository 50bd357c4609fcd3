// Alias records as stored in "alis" 0 of an alias file: read as the whole property list
// reads them, value by value, and for the target alone as the whole record has it.
#include "FuzzInput.h"
#include "WholeReadAlias.h"
#include "platform/AliasRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const auto record = AliasRecord::decode(bytes);
    require(sameRecord(record, aliasRecordOfWholeRead(bytes)));
    require(sameRecord(AliasRecord::decodeTarget(bytes), record, true));
    if (record)
        AliasRecord::decode(record->encode());
    return 0;
}
