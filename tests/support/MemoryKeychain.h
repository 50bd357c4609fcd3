#pragma once

#include "KeychainAnswers.h"
#include "platform/Keychain.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>

// A keychain held in memory, for tests. It answers at once, as an unlocked keyring
// does, unless told to answer as a locked or an absent one.
class MemoryKeychain : public Keychain {
public:
    enum class Keyring {
        Unlocked, // answers at once; work for later runs at once
        // Answers once its unlock prompt is answered: a call lets the event loop run
        // first, and work for later waits for a turn of the event loop.
        Locked,
        Absent, // as Locked, but every call then fails: no Secret Service on the bus
        // As Locked, with its unlock prompt dismissed: reads answer not known, adds and
        // deletes fail.
        Dismissed,
    };

    // Not before the calls in progress have answered: another thread may be making one.
    ~MemoryKeychain() override { release(); }

    Answer findPassword(const QString& service, const QString& account) override
    {
        const Call call(*this);
        if (!call.answered)
            return keyring == Keyring::Absent ? Answer::withoutService(failure()) : Answer::notKnown(failure());
        const std::optional<QString> kept = copy(service, account);
        return kept ? Answer::copy(*kept) : Answer::noCopy();
    }
    bool addPassword(const QString& service, const QString& account, const QString& password) override
    {
        const Call call(*this);
        if (failAdds || !call.answered)
            return false;
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_items.insert({service, account}, password);
        return true;
    }
    Removal deletePassword(const QString& service, const QString& account) override
    {
        const Call call(*this);
        if (!call.answered)
            return keyring == Keyring::Absent ? Removal::noService(failure()) : Removal::refused(failure());
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_items.remove({service, account}) > 0 ? Removal::removed() : Removal::noCopy();
    }
    void later(const QString&, std::function<void(Keychain&)> work) override
    {
        if (keyring == Keyring::Unlocked)
            return work(*this);
        ++m_pending;
        QTimer::singleShot(0, [this, work = std::move(work)] {
            m_inLater = true;
            work(*this);
            m_inLater = false;
            --m_pending;
        });
    }

    // Holds every answer, as a keychain that does not answer: a call waits until
    // release(), or a minute at most, so that a caller that waits without a bound
    // gets its answer late instead of never.
    void hold()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_held = true;
    }
    // Lets the held calls answer, and waits until every call in progress has answered.
    void release()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = false;
        m_wake.notify_all();
        m_wake.wait(lock, [this] { return m_calls == 0; });
    }

    // Empty and unlocked again.
    void clear()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_items.clear();
        failAdds = false;
        keyring = Keyring::Unlocked;
    }

    // The item's password as held now, without waiting: what a test looks at.
    std::optional<QString> copy(const QString& service, const QString& account) const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_items.constFind({service, account});
        return it == m_items.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    int count() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_items.size());
    }
    int pending() const { return m_pending; } // work for later not run yet

    bool failAdds = false; // makes every add fail, as a refusing keychain would
    Keyring keyring = Keyring::Unlocked;

private:
    // One call, from its start to its answer. It is answered once the keychain is not
    // held; a call made outside work for later waits as the keyring makes it wait.
    struct Call {
        explicit Call(MemoryKeychain& keychain) : keychain(keychain)
        {
            {
                std::unique_lock<std::mutex> lock(keychain.m_mutex);
                ++keychain.m_calls;
                keychain.m_wake.wait_for(lock, std::chrono::minutes(1), [&keychain] { return !keychain.m_held; });
            }
            const bool onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            if (keychain.keyring != Keyring::Unlocked && !keychain.m_inLater && onMainThread)
                QCoreApplication::processEvents();
            answered = keychain.keyring != Keyring::Absent && keychain.keyring != Keyring::Dismissed;
        }
        ~Call()
        {
            const std::lock_guard<std::mutex> lock(keychain.m_mutex);
            --keychain.m_calls;
            keychain.m_wake.notify_all();
        }
        MemoryKeychain& keychain;
        bool answered = false;
    };

    QString failure() const
    {
        return keyring == Keyring::Dismissed ? QStringLiteral("The unlock prompt was dismissed")
                                             : QStringLiteral("No keychain service available");
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_held = false;
    int m_calls = 0; // in progress
    QHash<QPair<QString, QString>, QString> m_items;
    int m_pending = 0;
    bool m_inLater = false;
};
