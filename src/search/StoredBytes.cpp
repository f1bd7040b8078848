#include "search/StoredBytes.h"

#include "platform/dao/ByteSearch.h"
#include "platform/vellumkit/VellumUtility.h"

#include <cstdint>
#include <vector>

namespace search {

namespace {

using vellumkit::VellumUtility;

// The characters outside ASCII that the engine's upper case turns into an ASCII character,
// each as UTF-8 with the character it becomes.
struct OutsideFold {
    QByteArray utf8;
    char16_t upper;
};

const std::vector<OutsideFold>& outsideFolds() {
    static const std::vector<OutsideFold> folds = [] {
        QString all;
        all.reserve(0x110000 * 2);
        for (char32_t c = 0x80; c < 0x110000; ++c)
            if (!QChar::isSurrogate(c)) all += QStringView(QChar::fromUcs4(c));
        const QString upper = VellumUtility::UpperCaseText(all);
        std::vector<OutsideFold> found;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const qsizetype width = all[i].isHighSurrogate() ? 2 : 1;
            if (width == 1 && upper[i].unicode() < 0x80) found.push_back({all.mid(i, 1).toUtf8(), upper[i].unicode()});
            i += width - 1;
        }
        return found;
    }();
    return folds;
}

}  // namespace

StoredBytesFilter::StoredBytesFilter(const QString& searchText, bool caseSensitive)
    : m_text(searchText), m_caseSensitive(caseSensitive) {
    m_upper = caseSensitive ? searchText : VellumUtility::UpperCaseText(searchText);
    if (caseSensitive) {
        // Decoding a field shows bytes it cannot read as the replacement character, and a lone
        // surrogate has no UTF-8 form: such a text is compared after decoding.
        const QByteArray utf8 = searchText.toUtf8();
        if (searchText.isEmpty() || searchText.contains(QChar::ReplacementCharacter) || QString::fromUtf8(utf8) != searchText)
            return;
        m_mode = Mode::Exact;
        m_piece = utf8;
    } else {
        // The longest run of ASCII in the upper-cased text: a field holding the text holds
        // that run in ASCII of either case (or in the few characters that become ASCII).
        qsizetype best = 0, bestLength = 0;
        for (qsizetype i = 0; i < m_upper.size();) {
            qsizetype j = i;
            while (j < m_upper.size() && m_upper[j].unicode() < 0x80) ++j;
            if (j - i > bestLength) {
                best = i;
                bestLength = j - i;
            }
            i = j + 1;
        }
        if (bestLength == 0) return;
        m_mode = Mode::Folded;
        m_piece = m_upper.mid(best, bestLength).toLatin1().toLower();
        for (const OutsideFold& f : outsideFolds())
            if (m_piece.contains(char(dao::AsciiLower(std::uint8_t(f.upper))))) m_foldsFromOutside = true;
    }
}

bool StoredBytesFilter::MayHold(QByteArrayView stored) const {
    if (m_mode == Mode::Decoded) {
        if (m_text.isEmpty()) return true;
        QString text = QString::fromUtf8(stored);
        if (!m_caseSensitive) text = VellumUtility::UpperCaseText(text);
        return text.contains(m_upper);
    }
    const auto holds = [&](const QByteArray& bytes) {
        return dao::HoldsBytes(stored.data(), size_t(stored.size()), bytes.constData(), size_t(bytes.size()));
    };
    if (m_mode == Mode::Exact) return holds(m_piece);
    if (dao::HoldsAsciiFolded(stored.data(), size_t(stored.size()), m_piece.constData(), size_t(m_piece.size()), false))
        return true;
    if (m_foldsFromOutside)
        for (const OutsideFold& f : outsideFolds())
            if (m_piece.contains(char(dao::AsciiLower(std::uint8_t(f.upper)))) && holds(f.utf8)) return true;
    return false;
}

}  // namespace search
