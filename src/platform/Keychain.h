#pragma once

#include <QString>
#include <optional>

// Generic passwords in the user's keychain, named by service and account. The
// desktop's keychain is the Secret Service (no plain-text fallback); tests put the
// in-memory MemoryKeychain (tests/support) in its place.
class Keychain {
public:
    virtual ~Keychain() = default;

    // The password of the item, or nullopt when there is none (or the keychain
    // cannot be reached).
    virtual std::optional<QString> findPassword(const QString& service, const QString& account) = 0;
    // Adds the item, replacing one of the same service and account; answers success.
    virtual bool addPassword(const QString& service, const QString& account, const QString& password) = 0;
    // Deletes the item; answers whether one was deleted.
    virtual bool deletePassword(const QString& service, const QString& account) = 0;

    static Keychain& instance();
    static void setInstance(Keychain* keychain); // nullptr restores the desktop's
};

// The Secret Service keychain. Each call runs its job to completion in a local
// event loop, so timers and redraws go on while the service answers.
class SecretServiceKeychain : public Keychain {
public:
    std::optional<QString> findPassword(const QString& service, const QString& account) override;
    bool addPassword(const QString& service, const QString& account, const QString& password) override;
    bool deletePassword(const QString& service, const QString& account) override;
};
