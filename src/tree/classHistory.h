#pragma once
// A back-and-forward list of visited node keys with their names and show-in-browser flags
// and a current position (from 1; 0 while empty). Its dump: entries joined by the character
// of code 0, each entry key, name and position joined by tabs.
#include <QString>
#include <cstdint>
#include <vector>

namespace tree {

class classHistory {
public:
    // While True, AddKey does nothing.
    bool bIgnoreAdds = false;

    std::int32_t NumKeys() const { return static_cast<std::int32_t>(m_entries.size()); }
    // A visit: the current key again only updates its flag; otherwise the entries after the
    // current one are dropped and the visit is appended as the current one.
    void AddKey(const QString& sKey, const QString& sName, bool bShowInBrowser);
    // From the current entry (bIncludeCurrent) or the one before it, down to the first.
    QString GetBackDump(bool bIncludeCurrent) const;
    QString GetNextDump() const;
    QString CurrentKey() const;
    QString GetCurrentName() const;
    // One older entry (the first stays the first); "" when empty.
    QString Back();
    QString GetLastKey() const;
    bool GetLastShowInBrowser() const;
    void SetCurrent(std::int32_t lIndex);
    // One newer entry (the last stays the last); "" when empty.
    QString Forward();
    bool ForwardPossible() const { return m_current < NumKeys(); }
    bool BackPossible() const { return m_current > 1; }

    // Key and position of a dump entry (the position read from its last field, so a name
    // holding a tab does not move it).
    static QString EntryKey(const QString& sEntry);
    static std::int32_t EntryPosition(const QString& sEntry);

private:
    struct Entry {
        QString key;
        QString name;
        bool showInBrowser = false;
    };
    QString entryText(std::int32_t i) const;
    std::vector<Entry> m_entries;
    std::int32_t m_current = 0;
};

}  // namespace tree
