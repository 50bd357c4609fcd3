// The Exec line of a desktop entry in the autostart folder: read, written and
// read again to the same arguments.
#include "FuzzInput.h"
#include "platform/LoginItems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList arguments = LoginItems::execArguments(QString::fromUtf8(fuzzBytes(data, size)));
    if (!arguments.isEmpty())
        require(LoginItems::execArguments(LoginItems::execValue(arguments)) == arguments);
    return 0;
}
