// The desktop's keychain on sessions whose KDE wallet answers on the bus: a stand-in
// wallet (support/wallet_stand_in.py) beside the test environment's unlocked
// gnome-keyring, or, with the bus of its own that starts no service, alone. Every add,
// read, count and delete asks the one store, whatever the desktop: a copy never goes
// where a delete does not look.
#include "KeychainAnswers.h"
#include "Python.h"
#include "QtPrinters.h"
#include "WaitUntil.h"
#include "platform/Keychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString service = QStringLiteral("Shelvana Library Password");

// The stand-in wallet, up on the session bus while the object lives.
class StandInWallet {
public:
    StandInWallet()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(python3(), {QStringLiteral(WALLET_STAND_IN)});
        up = waitQuietlyUntil([] {
            return QDBusConnection::sessionBus()
                .interface()
                ->isServiceRegistered(QStringLiteral("org.kde.kwalletd6"))
                .value();
        });
    }
    ~StandInWallet()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }

    // The accounts the wallet keeps a password under in the service's folder, asked as
    // a wallet client asks, of either daemon's name.
    QStringList accounts(const char* version) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.kwalletd") + version,
                                                           QStringLiteral("/modules/kwalletd") + version,
                                                           QStringLiteral("org.kde.KWallet"),
                                                           QStringLiteral("entryList"));
        call << 1 << service << service;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        return reply.arguments().value(0).toStringList();
    }

    bool up = false;

private:
    QProcess m_process;
};

// The session's desktop, as a desktop session says it.
void setDesktop(const char* desktop, const char* version)
{
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    qputenv("KDE_SESSION_VERSION", version);
    qputenv("KDE_FULL_SESSION", *version ? "true" : "");
}

} // namespace

TEST(KeychainWallet, EveryCallAsksTheSecretServiceOnEveryDesktop)
{
    const StandInWallet wallet;
    ASSERT_TRUE(wallet.up) << "the stand-in wallet did not come up on the session bus";
    const struct {
        const char* desktop;
        const char* version;
    } desktops[] = {{"KDE", "5"}, {"KDE", "6"}, {"GNOME", ""}, {"XFCE", ""}, {"", ""}};
    SecretServiceKeychain keychain;
    const QString account = QStringLiteral("1234567890126");
    for (const auto& d : desktops) {
        setDesktop(d.desktop, d.version);
        const std::string on = std::string("on \"") + d.desktop + "\" " + d.version;
        keychain.deletePassword(service, account);

        ASSERT_TRUE(keychain.addPassword(service, account, QStringLiteral("abc123"))) << on;
        EXPECT_EQ(keychain.findPassword(service, account), Keychain::Answer::copy(QStringLiteral("abc123"))) << on;
        EXPECT_EQ(keychain.deletePassword(service, account), Keychain::Removal::removed()) << on;
        EXPECT_EQ(keychain.findPassword(service, account), Keychain::Answer::noCopy()) << on;
        for (const char* version : {"5", "6"})
            EXPECT_EQ(wallet.accounts(version), QStringList()) << on << ": a copy went to the wallet";
    }
}

// With the wallet alone on the bus, there is no keychain service: nothing is added, a
// read says so, and a removal is told apart from one the keychain refused.
TEST(KeychainWalletAlone, NoCopyIsKeptAndEveryCallSaysNoService)
{
    const StandInWallet wallet;
    ASSERT_TRUE(wallet.up) << "the stand-in wallet did not come up on the session bus";
    setDesktop("KDE", "5");
    SecretServiceKeychain keychain;
    const QString account = QStringLiteral("1234567890127");

    EXPECT_FALSE(keychain.addPassword(service, account, QStringLiteral("abc123")));
    const Keychain::Answer found = keychain.findPassword(service, account);
    EXPECT_EQ(found.kind, Keychain::Answer::NotKnown) << found.why.toStdString();
    EXPECT_TRUE(found.noService) << found.why.toStdString();
    EXPECT_EQ(keychain.deletePassword(service, account).kind, Keychain::Removal::NoService);
    EXPECT_EQ(wallet.accounts("5"), QStringList()) << "a copy went to the wallet";
}
