#pragma once
// The step history of a wizard: the keys of the pages left by Next, oldest first.
#include <QString>
#include <vector>

namespace wizardframe {

class classStackWizard {
public:
    int Size() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    void Push(const QString& vValue) { m_entries.push_back(vValue); }
    // Removes the top, or with bUserIntervention everything from the oldest entry equal to key
    // upward (only the top when none is equal); returns the old top. 66000 when empty.
    QString Pop(bool bUserIntervention, const QString& key);
    // Entry Size - lOffset (offset 0 is the top); 66001 below the oldest.
    QString Peek(int lOffset) const;
    void Reset() { m_entries.clear(); }
    // Oldest first.
    const std::vector<QString>& entries() const { return m_entries; }

private:
    std::vector<QString> m_entries;
};

}  // namespace wizardframe
