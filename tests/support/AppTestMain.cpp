// Test entry for the program's subsystems: the real application object, not opened.
#include "TestMain.h"
#include "core/App.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    prepareTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    class App app(argc, argv);
    useTestPalette();
    return RUN_ALL_TESTS();
}
