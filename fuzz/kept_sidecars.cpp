// The sidecars a run keeps for the next, restored from bytes that are borrowed and
// gone once the restore returns: what is restored refers to them no more, and what it
// saves is restored whole again.
#include "FuzzInput.h"
#include "framework/SidecarCache.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {
// Every record's item is on the list.
std::optional<QString> anyItem(const QString& path)
{
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto borrowed = std::make_unique<char[]>(size);
    std::copy(data, data + size, borrowed.get());
    SidecarCache cache;
    cache.restore(QByteArrayView(borrowed.get(), qsizetype(size)), anyItem);
    borrowed.reset();
    const QByteArray saved = cache.saved();
    SidecarCache again;
    require(again.restore(saved, anyItem).isEmpty());
    require(again.saved().size() == saved.size());
    return 0;
}
