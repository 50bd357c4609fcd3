// Every window of the three programs, at the desktop's font and at one seven points
// larger (a desktop at 16 points where the default is 9): no caption is cut, whether
// the window was made under the larger font or lived through the change.
#include "CutCaptions.h"
#include "DesktopFont.h"
#include "ProgramWindows.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

namespace {

constexpr qreal largerBy = 7;

class CaptionsAtAnySize : public ProgramWindows {};

} // namespace

TEST_F(CaptionsAtAnySize, NoCaptionIsCutInAnyWindow)
{
    for (const auto& c : everyWindow()) {
        SCOPED_TRACE(c.what);
        {
            const Window window = c.make();
            window->show();
            EXPECT_TRUE(cutCaptions(window.get(), c.cutByDesign).isEmpty())
                << "at the desktop's font: " << qPrintable(cutCaptions(window.get(), c.cutByDesign).join("; "));
            const DesktopFont larger(largerBy);
            EXPECT_TRUE(waitUntil([&] { return cutCaptions(window.get(), c.cutByDesign).isEmpty(); }))
                << "changed while the window lives: "
                << qPrintable(cutCaptions(window.get(), c.cutByDesign).join("; "));
        }
        const DesktopFont larger(largerBy);
        const Window window = c.make();
        window->show();
        EXPECT_TRUE(waitUntil([&] { return cutCaptions(window.get(), c.cutByDesign).isEmpty(); }))
            << "made under the larger font: " << qPrintable(cutCaptions(window.get(), c.cutByDesign).join("; "));
    }
}
