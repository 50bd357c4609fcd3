// A program that ends while the desktop keychain still holds its work: work for later
// about the account given as the argument that never ends, as a call the keychain
// never answers. Prints "asked" once the work runs, then ends its event loop; once the
// application has ended, asks the keychain once more and prints what it answered.
#include "platform/Keychain.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    SecretServiceKeychain keychain;
    const QString account = QString::fromLocal8Bit(argv[1]);
    {
        QCoreApplication app(argc, argv);
        keychain.later(account, [](Keychain&) {
            std::puts("asked");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(3600);
        });
        keychain.later(QStringLiteral("0003534000010"), [](Keychain&) {});
    }
    const Keychain::Answer after = keychain.findPassword(QStringLiteral("Shelvana Library Password"), account);
    std::puts(after.kind == Keychain::Answer::NotKnown ? qPrintable(after.why) : "known");
    return 0;
}
