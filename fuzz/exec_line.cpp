// The Exec line of a desktop entry: read, written and read again to the same
// arguments.
#include "FuzzInput.h"
#include "formats/DesktopEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList arguments = DesktopEntry::execArguments(QString::fromUtf8(fuzzBytes(data, size)));
    if (!arguments.isEmpty())
        require(DesktopEntry::execArguments(DesktopEntry::execValue(arguments)) == arguments);
    return 0;
}
