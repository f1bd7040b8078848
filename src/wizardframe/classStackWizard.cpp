/*
 * Takes keys off the end of m_entries, one at a time or back to a chosen page, and reads them by
 * distance from the top.
 */
#include "wizardframe/classStackWizard.h"

#include "platform/ui/Error.h"
#include "wizardframe/WizardErrors.h"

namespace wizardframe {

QString classStackWizard::Pop(bool bUserIntervention, const QString& key) {
    if (m_entries.empty())
        throw platform::Error(err::StackEmpty, QStringLiteral("classStackWizard.Pop"), QStringLiteral("Stack is empty"));
    const QString top = m_entries.back();
    std::size_t keep = m_entries.size() - 1;
    if (bUserIntervention) {
        // With page1, page2, page3 and key page2, keep becomes 1: page1 stays and page3 is
        // returned.
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i] == key) {
                keep = i;
                break;
            }
        }
    }
    m_entries.resize(keep);
    return top;
}

QString classStackWizard::Peek(int lOffset) const {
    // Signed and wide, so an offset beyond the size gives an entry below 1 instead of wrapping
    // round.
    const long long entry = static_cast<long long>(m_entries.size()) - lOffset;
    if (entry < 1 || entry > static_cast<long long>(m_entries.size()))
        throw platform::Error(err::OffsetTooFar, QStringLiteral("classStackWizard.Peek"), QStringLiteral("Offset too far"));
    return m_entries[static_cast<std::size_t>(entry - 1)];
}

}  // namespace wizardframe
