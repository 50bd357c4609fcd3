// AppleDouble sidecars and the resource maps inside them, and resource maps on
// their own: what reads writes, and reads back the same; a sidecar's layout tells
// whether it is its own encoding.
#include "FuzzInput.h"
#include "formats/AppleDouble.h"
#include "formats/ResourceMap.h"

namespace {

void checkFork(const QByteArray& fork)
{
    const auto map = ResourceMap::read(fork);
    if (!map)
        return;
    const auto again = ResourceMap::read(map->encode());
    require(again && again->resources().size() == map->resources().size());
    for (const ResourceMap::Resource& r : map->resources()) {
        const ResourceMap::Resource* found = again->find(r.type, r.id);
        require(found && found->data == r.data && found->name == r.name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    AppleDouble sidecar = AppleDouble::decode(bytes);
    require(AppleDouble::isCanonical(bytes) == (sidecar.encode() == bytes));
    sidecar.setFinderFlags(sidecar.finderFlags() | 0x8000);
    const AppleDouble back = AppleDouble::decode(sidecar.encode());
    require(back.finderInfo() == sidecar.finderInfo() && back.resourceFork() == sidecar.resourceFork());
    checkFork(sidecar.resourceFork());
    checkFork(bytes);
    return 0;
}
