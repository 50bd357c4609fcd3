// A library's AlbumData.xml through the album dictionary and its queries.
#include "FuzzInput.h"
#include "formats/PlistXmlReader.h"
#include "libinfo/MainModuleAlbumData.h"

#include <algorithm>
#include <memory>

namespace {

// The way files are read: the node table in memory that still holds what an earlier
// parse left there. It must agree with a table in fresh memory.
void parseOverOldBytes(const QByteArray& input, bool parsedFresh)
{
    const qsizetype size = input.size();
    std::shared_ptr<char[]> bytes(new char[size_t(size + 1)]);
    std::copy(input.begin(), input.end(), bytes.get());
    const qsizetype tableSize = PlistXmlReader::tableSize(size);
    std::shared_ptr<char[]> table(new char[size_t(tableSize)]);
    std::fill(table.get(), table.get() + tableSize, '\xA5');
    const auto doc = PlistXmlReader::parse({bytes.get(), size, bytes}, {table.get(), tableSize, table});
    require((doc != nullptr) == parsedFresh);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    const PlistValue root = PlistValue::rootOf(PlistXmlReader::parse(input));
    parseOverOldBytes(input, !root.isNil());
    if (!root.is(PlistKind::Dictionary))
        return 0;
    const PlistDictionary dict = root.toDictionary();
    for (int id : {0, 1, 2, -1}) {
        MainModule::albumForAlbumID(dict, id);
        MainModule::valueForAlbumKey(dict, id, QStringLiteral("AlbumName"));
        MainModule::albumTypeCountForFolder(dict, id, {}, true);
        MainModule::albumTypeCountForFolder(dict, id, QStringLiteral("Regular"), false);
    }
    MainModule::valueForAlbumName(dict, QStringLiteral("Photos"), QStringLiteral("AlbumId"));
    MainModule::stringForKey(dict, QStringLiteral("Application Version"));
    MainModule::intForKey(dict, QStringLiteral("Major Version"));
    return 0;
}
