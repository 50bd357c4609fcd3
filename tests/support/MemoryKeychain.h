#pragma once

#include "platform/Keychain.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QTimer>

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
    };

    std::optional<QString> findPassword(const QString& service, const QString& account) override
    {
        if (!answer())
            return std::nullopt;
        const auto it = m_items.constFind({service, account});
        return it == m_items.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    bool addPassword(const QString& service, const QString& account, const QString& password) override
    {
        if (failAdds || !answer())
            return false;
        m_items.insert({service, account}, password);
        return true;
    }
    bool deletePassword(const QString& service, const QString& account, QString* error = nullptr) override
    {
        if (!answer()) {
            if (error)
                *error = QStringLiteral("No keychain service available");
            return false;
        }
        return m_items.remove({service, account}) > 0;
    }
    void later(std::function<void(Keychain&)> work) override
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

    int count() const { return int(m_items.size()); }
    int pending() const { return m_pending; } // work for later not run yet

    bool failAdds = false; // makes every add fail, as a refusing keychain would
    Keyring keyring = Keyring::Unlocked;

private:
    // Whether the call is answered; a call made outside work for later waits as the
    // keyring makes it wait.
    bool answer()
    {
        if (keyring != Keyring::Unlocked && !m_inLater)
            QCoreApplication::processEvents();
        return keyring != Keyring::Absent;
    }

    QHash<QPair<QString, QString>, QString> m_items;
    int m_pending = 0;
    bool m_inLater = false;
};
