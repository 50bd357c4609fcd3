// A library's AlbumData.xml through the album dictionary and its queries.
#include "FuzzInput.h"
#include "formats/PlistXmlReader.h"
#include "libinfo/MainModuleAlbumData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PlistValue root = PlistValue::rootOf(PlistXmlReader::parse(fuzzBytes(data, size)));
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
