// A program that ends while the desktop keychain still holds its work: work for later
// about the account given as the argument that never ends, as a call the keychain
// never answers. Prints "asked" once the work runs, then ends its event loop.
#include "platform/Keychain.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    SecretServiceKeychain keychain;
    keychain.later(QString::fromLocal8Bit(argv[1]), [](Keychain&) {
        std::puts("asked");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(3600);
    });
    keychain.later(QStringLiteral("0003534000010"), [](Keychain&) {});
    return 0;
}
