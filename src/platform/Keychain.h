#pragma once

#include <QString>
#include <chrono>
#include <functional>

// Generic passwords in the user's keychain, named by service and account. The
// desktop's keychain is the Secret Service on every desktop, whichever wallet the
// desktop has besides (on KDE Plasma the wallet serves it itself where it is set up to),
// so that a copy is read, counted and deleted where it was added; there is no plain-text
// fallback. Tests put the in-memory MemoryKeychain (tests/support) in its place.
//
// The three calls wait for the keychain's answer however long it takes (the Secret
// Service gives a call up after D-Bus's 25 s): they are for work for later and for
// callers nobody watches. Where the user waits, findPasswordWithin keeps the wait short.
class Keychain {
public:
    // How long a caller the user waits on waits for the keychain.
    static constexpr std::chrono::milliseconds answerBound{3000};

    // What a read answers: the item's password, no item, or not known. Not known (no
    // answer in time, a refused or dismissed unlock, no keychain service) is never
    // taken for no item: nothing is deleted, replaced or forgotten on it. No service is
    // told from the rest, as a removal tells it.
    struct Answer {
        enum Kind { Copy, NoCopy, NotKnown };
        Kind kind = NotKnown;
        QString password;       // of a Copy
        QString why;            // of NotKnown
        bool noService = false; // of NotKnown: no keychain service is there to ask

        static Answer copy(const QString& password) { return {Copy, password, {}}; }
        static Answer noCopy() { return {NoCopy, {}, {}}; }
        static Answer notKnown(const QString& why) { return {NotKnown, {}, why}; }
        static Answer withoutService(const QString& why) { return {NotKnown, {}, why, true}; }
        bool operator==(const Answer&) const = default;
    };

    // What a removal answers: the item removed, no item to remove, or not removed, and
    // why. No service (none on the session bus or to be started there, or no bus) is
    // told from a keychain that is there and did not remove it (its unlock refused or
    // dismissed, an error, no answer).
    struct Removal {
        enum Kind { Removed, NoCopy, Refused, NoService };
        Kind kind = Refused;
        QString why; // of Refused and NoService

        static Removal removed() { return {Removed, {}}; }
        static Removal noCopy() { return {NoCopy, {}}; }
        static Removal refused(const QString& why) { return {Refused, why}; }
        static Removal noService(const QString& why) { return {NoService, why}; }
        // The keychain keeps no such item now.
        bool isGone() const { return kind == Removed || kind == NoCopy; }
        bool operator==(const Removal&) const = default;
    };

    virtual ~Keychain() = default;

    // The item's password, no item, or why that is not known.
    virtual Answer findPassword(const QString& service, const QString& account) = 0;
    // Adds the item, replacing one of the same service and account; answers success.
    virtual bool addPassword(const QString& service, const QString& account, const QString& password) = 0;
    // Deletes the item.
    virtual Removal deletePassword(const QString& service, const QString& account) = 0;
    // Runs `work`, which calls the keychain about `account`, after every call asked for
    // before it, and never inside the caller's step: the caller neither waits for it nor
    // runs an event loop meanwhile. `work` is given the keychain to call and may run on
    // another thread. This one runs it at once, as a keychain that answers at once may.
    virtual void later(const QString& /*account*/, std::function<void(Keychain&)> work) { work(*this); }
    // findPassword for a caller the user waits on: answered after the work for later on
    // the same account, and within `bound`. Past it the answer is not known, and the call
    // goes on unheard: its late answer is dropped, never given to anyone. It is asked on
    // the one thread the desktop's keychain is asked on, as any keychain's call is.
    Answer findPasswordWithin(const QString& service, const QString& account,
                              std::chrono::milliseconds bound = answerBound);

    static Keychain& instance();
    static void setInstance(Keychain* keychain); // nullptr restores the desktop's
};

// The Secret Service keychain. Every call runs on one thread of its own, one at a time:
// the service's answer is awaited there, so the thread that asks runs no event loop
// (nothing else runs inside its step) and `later` does not hold it up. Work for later
// runs in the order asked; a findPasswordWithin goes ahead of it, but not ahead of work
// on its own account. The work still pending when the application ends is given a
// few seconds; what is left then is logged by account. A call made after that is not
// made: it answers at once that it failed (a read: not known).
class SecretServiceKeychain : public Keychain {
public:
    // How long the end of the application waits for the work for later.
    static constexpr std::chrono::milliseconds quitBound{3000};

    Answer findPassword(const QString& service, const QString& account) override;
    bool addPassword(const QString& service, const QString& account, const QString& password) override;
    Removal deletePassword(const QString& service, const QString& account) override;
    void later(const QString& account, std::function<void(Keychain&)> work) override;
};
