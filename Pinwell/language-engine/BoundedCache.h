#pragma once

#include <QHash>
#include <list>
#include <mutex>
#include <optional>
#include <utility>

namespace pinwell {

// A thread-safe map that holds at most `capacity` entries and drops the least recently used one
// when full. Values are copied out, so keep them cheap to copy (shared pointers, flags).
template <typename Key, typename Value> class BoundedCache {
public:
    explicit BoundedCache(qsizetype capacity) : m_capacity(capacity) {}

    std::optional<Value> value(const Key& key)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_index.find(key);
        if (it == m_index.end())
            return std::nullopt;
        m_order.splice(m_order.begin(), m_order, it.value());
        return it.value()->second;
    }

    void insert(const Key& key, Value value)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_index.find(key);
        if (it != m_index.end()) {
            it.value()->second = std::move(value);
            m_order.splice(m_order.begin(), m_order, it.value());
            return;
        }
        m_order.emplace_front(key, std::move(value));
        m_index.insert(key, m_order.begin());
        while (m_index.size() > m_capacity) {
            m_index.remove(m_order.back().first);
            m_order.pop_back();
        }
    }

    qsizetype size() const
    {
        std::lock_guard lock(m_mutex);
        return m_index.size();
    }

private:
    using Entries = std::list<std::pair<Key, Value>>;
    const qsizetype m_capacity;
    mutable std::mutex m_mutex;
    Entries m_order;
    QHash<Key, typename Entries::iterator> m_index;
};

} // namespace pinwell
