#include "platform/HeapSteps.h"

#include <malloc.h>

namespace HeapSteps {

void widen()
{
    constexpr int room = 4 * 1024 * 1024;
    mallopt(M_TOP_PAD, room);
}

} // namespace HeapSteps
