#include "WaitUntil.h"

#include <QProcess>
#include <gtest/gtest.h>

// A program that ends while the keychain has not answered its work gives the work a
// few seconds, then ends all the same, and logs the accounts of the work left. A call
// made after that answers at once that it could not be made.
TEST(KeychainQuit, HeldWorkIsGivenUpAndLogged)
{
    QProcess child;
    child.start(QStringLiteral(KEYCHAIN_QUIT_CHILD), {QStringLiteral("0003534000009")});
    const bool ended = child.waitForFinished(waitBoundMs);
    if (!ended)
        child.kill();
    ASSERT_TRUE(ended) << "the program waited for the keychain without a bound";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(child.readAllStandardOutput(), "asked\nthe program ends\n");
    const QString log = QString::fromUtf8(child.readAllStandardError());
    EXPECT_TRUE(log.contains("before the keychain has done its work for the accounts 0003534000009, 0003534000010"))
        << qPrintable(log);
}
