// Test entry for the framework and platform: a plain application object.
#include "TestMain.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    prepareTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    useTestPalette();
    return RUN_ALL_TESTS();
}
