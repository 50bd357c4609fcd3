#pragma once

#include "platform/Keychain.h"

#include <QHash>
#include <QPair>

// A keychain held in memory, for tests.
class MemoryKeychain : public Keychain {
public:
    std::optional<QString> findPassword(const QString& service, const QString& account) override
    {
        const auto it = m_items.constFind({service, account});
        return it == m_items.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    bool addPassword(const QString& service, const QString& account, const QString& password) override
    {
        if (failAdds)
            return false;
        m_items.insert({service, account}, password);
        return true;
    }
    bool deletePassword(const QString& service, const QString& account) override
    {
        return m_items.remove({service, account}) > 0;
    }
    int count() const { return int(m_items.size()); }

    bool failAdds = false; // makes every add fail, as a refusing keychain would

private:
    QHash<QPair<QString, QString>, QString> m_items;
};
