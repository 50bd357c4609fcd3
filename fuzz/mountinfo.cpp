// The kernel's mount table as the volume lookup reads it.
#include "FuzzInput.h"
#include "platform/Volumes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QHash<QString, QString> uuids{{QStringLiteral("/dev/sda1"), QStringLiteral("UUID-1")}};
    const QHash<QString, QString> labels{{QStringLiteral("/dev/sda1"), QStringLiteral("Photos")}};
    Volumes::parseMountInfo(
        fuzzBytes(data, size), [](const QString& device) { return device; }, uuids, labels);
    return 0;
}
