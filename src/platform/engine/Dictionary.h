#pragma once
// The keyed collection of the engine's objects: insertion-ordered, keys compared
// ignoring letter case (callers key by the lower-cased name).
#include "platform/engine/EngineErrors.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace lvengine {

template <typename T>
class Dictionary {
public:
    // 457 for a key already present.
    void Add(const QString& key, T item) {
        if (Exists(key))
            err::raise(err::KeyExists, QStringLiteral("Dictionary.Add"),
                       QStringLiteral("This key is already associated with an element of this collection"));
        m_entries.emplace_back(key, std::move(item));
    }
    bool Exists(const QString& key) const { return indexOf(key) >= 0; }
    // 9 for a missing key.
    const T& Item(const QString& key) const { return m_entries[checked(key)].second; }
    T& Item(const QString& key) { return m_entries[checked(key)].second; }
    void Remove(const QString& key) { m_entries.erase(m_entries.begin() + checked(key)); }
    void RemoveAll() { m_entries.clear(); }
    int Count() const { return static_cast<int>(m_entries.size()); }
    QStringList Keys() const {
        QStringList keys;
        for (const auto& e : m_entries) keys << e.first;
        return keys;
    }
    std::vector<T> Items() const {
        std::vector<T> items;
        for (const auto& e : m_entries) items.push_back(e.second);
        return items;
    }
    // Replaces the key of an entry, keeping its place.
    void Rekey(const QString& oldKey, const QString& newKey) { m_entries[checked(oldKey)].first = newKey; }

private:
    int indexOf(const QString& key) const {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].first.compare(key, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
        return -1;
    }
    int checked(const QString& key) const {
        const int i = indexOf(key);
        if (i < 0) err::raise(err::SubscriptOutOfRange, QStringLiteral("Dictionary.Item"), QStringLiteral("Subscript out of range"));
        return i;
    }
    std::vector<std::pair<QString, T>> m_entries;
};

}  // namespace lvengine
