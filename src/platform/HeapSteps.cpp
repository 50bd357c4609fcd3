#include "platform/HeapSteps.h"

#include <malloc.h>

namespace HeapSteps {

void widen()
{
    constexpr int growthStep = 1024 * 1024;
    mallopt(M_TOP_PAD, growthStep);
}

} // namespace HeapSteps
