#pragma once

#include <QString>
#include <functional>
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
    // Deletes the item; answers whether one was deleted. When the keychain could not
    // be asked or would not delete it, *error says why; it stays empty for an item
    // that was not there.
    virtual bool deletePassword(const QString& service, const QString& account, QString* error = nullptr) = 0;
    // Runs `work` after every call asked for before it, and never inside the caller's
    // step: the caller neither waits for it nor runs an event loop meanwhile. `work` is
    // given the keychain to call and may run on another thread. This one runs it at
    // once, as a keychain that answers at once may.
    virtual void later(std::function<void(Keychain&)> work) { work(*this); }

    static Keychain& instance();
    static void setInstance(Keychain* keychain); // nullptr restores the desktop's
};

// The Secret Service keychain. Every call runs on one thread of its own, in the
// order asked: the service's answer is awaited there, so the thread that asks runs
// no event loop (nothing else runs inside its step) and `later` does not hold it up.
// The calls still pending when the application ends are finished first.
class SecretServiceKeychain : public Keychain {
public:
    std::optional<QString> findPassword(const QString& service, const QString& account) override;
    bool addPassword(const QString& service, const QString& account, const QString& password) override;
    bool deletePassword(const QString& service, const QString& account, QString* error = nullptr) override;
    void later(std::function<void(Keychain&)> work) override;
};
