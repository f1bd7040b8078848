/*
 * Keeps the visits in one vector with a position counted from 1. Adding a visit cuts off what lies
 * after the position, while moving back or forward changes only the position. The dumps write the
 * entries on either side of it as text, and the position stored in each dump entry is the number
 * SetCurrent takes to jump there.
 */
#include "tree/classHistory.h"

namespace tree {

namespace {
const QChar kEntrySeparator(0);
const QChar kFieldSeparator(u'\t');
}  // namespace

void classHistory::AddKey(const QString& sKey, const QString& sName, bool bShowInBrowser) {
    if (bIgnoreAdds) return;
    if (m_current > 0 && m_entries[static_cast<std::size_t>(m_current - 1)].key == sKey) {
        // Positions count from 1 and the vector from 0, hence the - 1 at each access.
        m_entries[static_cast<std::size_t>(m_current - 1)].showInBrowser = bShowInBrowser;
        return;
    }
    // With five entries and the position at 3, entries 4 and 5 go and the new visit becomes 4 of
    // 4.
    m_entries.resize(static_cast<std::size_t>(m_current));
    m_entries.push_back({sKey, sName, bShowInBrowser});
    m_current = NumKeys();
}

QString classHistory::entryText(std::int32_t i) const {
    const Entry& e = m_entries[static_cast<std::size_t>(i - 1)];
    return e.key + kFieldSeparator + e.name + kFieldSeparator + QString::number(i);
}

QString classHistory::GetBackDump(bool bIncludeCurrent) const {
    QString dump;
    // Nearest entry first: at position 3 without the current one, the dump holds 2, then 1. While
    // empty the loop doesn't run.
    for (std::int32_t i = bIncludeCurrent ? m_current : m_current - 1; i >= 1; --i) {
        if (!dump.isEmpty()) dump += kEntrySeparator;
        dump += entryText(i);
    }
    return dump;
}

QString classHistory::GetNextDump() const {
    QString dump;
    for (std::int32_t i = m_current + 1; i <= NumKeys(); ++i) {
        if (!dump.isEmpty()) dump += kEntrySeparator;
        dump += entryText(i);
    }
    return dump;
}

QString classHistory::CurrentKey() const {
    return m_current > 0 ? m_entries[static_cast<std::size_t>(m_current - 1)].key : QString();
}

QString classHistory::GetCurrentName() const {
    return m_current > 0 ? m_entries[static_cast<std::size_t>(m_current - 1)].name : QString();
}

QString classHistory::Back() {
    if (m_current == 0) return QString();
    // On the first entry the same key comes back, so the result alone doesn't show whether the
    // position moved.
    if (m_current > 1) --m_current;
    return CurrentKey();
}

QString classHistory::Forward() {
    if (m_current == 0) return QString();
    if (m_current < NumKeys()) ++m_current;
    return CurrentKey();
}

QString classHistory::GetLastKey() const { return m_entries.empty() ? QString() : m_entries.back().key; }

bool classHistory::GetLastShowInBrowser() const { return !m_entries.empty() && m_entries.back().showInBrowser; }

void classHistory::SetCurrent(std::int32_t lIndex) {
    if (lIndex >= 1 && lIndex <= NumKeys()) m_current = lIndex;
}

QString classHistory::EntryKey(const QString& sEntry) { return sEntry.section(kFieldSeparator, 0, 0); }

std::int32_t classHistory::EntryPosition(const QString& sEntry) {
    return sEntry.section(kFieldSeparator, -1, -1).toInt();
}

}  // namespace tree
