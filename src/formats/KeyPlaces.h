#pragma once

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>

// The keys met so far, each at its place in the order met. They are looked through
// while there are as few as the files read hold, and hashed past that, so that a
// damaged file claiming thousands of entries is read in time linear in its length.
template <typename Key>
class KeyPlaces {
public:
    // The place of the key; -1 where it was not met.
    qsizetype placeOf(Key key) const
    {
        if (m_index.isEmpty()) {
            const auto at = std::find(m_keys.cbegin(), m_keys.cend(), key);
            return at == m_keys.cend() ? -1 : at - m_keys.cbegin();
        }
        return m_index.value(key, -1);
    }
    // Meets a key not met before, at the next place.
    void add(Key key)
    {
        m_keys.append(key);
        if (!m_index.isEmpty())
            m_index.insert(key, m_keys.size() - 1);
        else if (m_keys.size() > few)
            for (qsizetype place = 0; place < m_keys.size(); ++place)
                m_index.insert(m_keys[place], place);
    }

private:
    static constexpr qsizetype few = 16;
    QVarLengthArray<Key, few> m_keys;
    QHash<Key, qsizetype> m_index; // once there are more than a few
};
