// The size in a JPEG file's header, read through windows as a thumbnail's is: the size
// the decoder reads in the same bytes, or none where it refuses them.
#include "FuzzInput.h"
#include "JpegDecoder.h"
#include "formats/JpegHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const std::optional<QSize> found = JpegHeader::size(bytes);
    require(!found || (found->width() > 0 && found->height() > 0));
    require(found == decodersJpegSize(bytes));
    // A reader that gives a byte at a time where it may, still a whole window at the end.
    const std::optional<QSize> again = JpegHeader::size([&bytes](qint64 offset, qint64 length) {
        return std::optional<QByteArray>(bytes.mid(qsizetype(offset), qsizetype(length)));
    });
    require(again == found);
    return 0;
}
