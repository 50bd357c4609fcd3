// A hold ends only when the last of its holders lets go, in whatever order they do.
#include "framework/Hold.h"

#include <gtest/gtest.h>
#include <optional>

TEST(HoldTest, HeldUntilTheLastHolderLetsGo)
{
    Hold mode;
    EXPECT_FALSE(mode);
    {
        const Hold::Holder outer(mode);
        {
            Hold::Holder inner(mode);
            inner.release();
            inner.release(); // a second release gives back nothing more
            EXPECT_TRUE(mode) << "an inner hold that ends leaves the outer one";
        }
        EXPECT_TRUE(mode) << "nor does a released holder give back again when it goes";
    }
    EXPECT_FALSE(mode);

    // Holders need not let go in the order they took hold.
    std::optional<Hold::Holder> first(std::in_place, mode);
    std::optional<Hold::Holder> second(std::in_place, mode);
    first.reset();
    EXPECT_TRUE(mode.held());
    second.reset();
    EXPECT_FALSE(mode.held());
}
