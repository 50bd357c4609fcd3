#include "framework/RuntimeException.h"

#include <gtest/gtest.h>

// A rethrown exception is the same object, so a trail written on the way out
// is still there at the outermost handler.
TEST(RuntimeException, RethrowKeepsIdentityAndTrail)
{
    const RuntimeException* inner = nullptr;
    try {
        try {
            throw NilObjectException("nil");
        } catch (RuntimeException& e) {
            inner = &e;
            e.trail += "\rInner";
            throw;
        }
    } catch (NilObjectException& e) {
        EXPECT_EQ(&e, inner);
        EXPECT_EQ(e.trail, "\rInner");
        EXPECT_EQ(e.message(), "nil");
    }
}
