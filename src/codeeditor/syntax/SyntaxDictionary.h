#pragma once
// The syntax model's keyed collection: entries in insertion order, keys compared ignoring
// letter case, found by hash so that large keyword sets stay fast to build.
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

template <typename T>
class SyntaxDictionary {
public:
    using Entry = std::pair<QString, T>;

    // False, and nothing changes, when the key is already there.
    bool Add(const QString& key, T item) {
        const QString folded = key.toCaseFolded();
        if (m_index.contains(folded)) return false;
        m_index.insert(folded, static_cast<int>(m_entries.size()));
        m_entries.emplace_back(key, std::move(item));
        return true;
    }
    bool Exists(const QString& key) const { return m_index.contains(key.toCaseFolded()); }
    // The item of the key, or nullptr.
    T* Find(const QString& key) {
        const auto it = m_index.constFind(key.toCaseFolded());
        return it == m_index.constEnd() ? nullptr : &m_entries[static_cast<std::size_t>(*it)].second;
    }
    const T* Find(const QString& key) const { return const_cast<SyntaxDictionary*>(this)->Find(key); }
    // The item of the key, or a default item.
    T Value(const QString& key) const {
        const T* item = Find(key);
        return item ? *item : T();
    }
    bool Remove(const QString& key) {
        const auto it = m_index.constFind(key.toCaseFolded());
        if (it == m_index.constEnd()) return false;
        m_entries.erase(m_entries.begin() + *it);
        reindex();
        return true;
    }
    void Clear() {
        m_entries.clear();
        m_index.clear();
    }
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    QStringList Keys() const {
        QStringList keys;
        for (const auto& e : m_entries) keys << e.first;
        return keys;
    }
    std::vector<T> Items() const {
        std::vector<T> items;
        items.reserve(m_entries.size());
        for (const auto& e : m_entries) items.push_back(e.second);
        return items;
    }
    // Position from 0, in insertion order.
    const T& At(int i) const { return m_entries[static_cast<std::size_t>(i)].second; }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    void reindex() {
        m_index.clear();
        for (std::size_t i = 0; i < m_entries.size(); ++i) m_index.insert(m_entries[i].first.toCaseFolded(), static_cast<int>(i));
    }
    std::vector<Entry> m_entries;
    QHash<QString, int> m_index;
};

// Position of the first entry equal to text ignoring case, or -1.
inline int IndexIgnoringCase(const QStringList& list, const QString& text) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(text, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}
