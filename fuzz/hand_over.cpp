// The message a second start hands the running instance, as the receiver reads it:
// a read never yields more names than the bytes can hold and gives back the very
// message when written again; paths made of any bytes read back as written.
#include "FuzzInput.h"
#include "framework/FileName.h"
#include "platform/handover/HandOverMessage.h"

namespace {

// The input as paths: split at NUL bytes (which no path holds), each made absolute.
QStringList pathsFrom(const QByteArray& bytes)
{
    QStringList paths;
    for (const QByteArray& part : bytes.split('\0'))
        paths << FileName::decode("/" + part);
    return paths;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    if (const std::optional<QStringList> read = HandOverMessage::read(input)) {
        require(read->size() <= input.size() / 5);
        require(HandOverMessage::write(*read) == input);
    }
    const QStringList paths = pathsFrom(input);
    require(HandOverMessage::read(HandOverMessage::write(paths)) == paths);
    return 0;
}
