#include "search/StoredBytes.h"

#include "platform/vellumkit/VellumUtility.h"

#include <cstring>
#include <vector>

namespace search {

namespace {

using vellumkit::VellumUtility;

bool isAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// How often a byte turns up in code and text, roughly (higher: more often): the scan looks
// first for the least common byte of what it seeks.
int commonness(std::uint8_t b) {
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        for (int c = 0x80; c < 0x100; ++c) t[size_t(c)] = 6;
        for (int c = 0x21; c < 0x7f; ++c) t[size_t(c)] = 2;
        for (char c : {'<', '>', '/', '=', '"'}) t[size_t(c)] = 30;
        for (char c : {'(', ')', ';', '.', ',', '-', '_', ':', '\'', '{', '}', '&', '#', '[', ']'}) t[size_t(c)] = 15;
        for (char c = '0'; c <= '9'; ++c) t[size_t(c)] = 12;
        t[' '] = 200;
        t['\n'] = t['\r'] = 60;
        t['\t'] = 30;
        // Letters by their share of English text, in thousandths.
        static const int letters[26] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2, 8, 40, 24,
                                        67, 75, 19, 1,  60, 63, 91, 28, 10, 24, 2, 20, 1};
        for (int i = 0; i < 26; ++i) {
            t[size_t('a' + i)] = letters[i];
            t[size_t('A' + i)] = letters[i] / 6 + 1;
        }
        return t;
    }();
    return table[b];
}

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

bool holds(QByteArrayView stored, const QByteArray& bytes) {
    const char* p = stored.data();
    const char* end = p + stored.size();
    const auto size = size_t(bytes.size());
    while ((p = static_cast<const char*>(std::memchr(p, bytes[0], size_t(end - p))))) {
        if (size_t(end - p) < size) return false;
        if (std::memcmp(p, bytes.constData(), size) == 0) return true;
        ++p;
    }
    return false;
}

// The first byte from p on (before end) that equals byte in the bits mask keeps.
const char* findMasked(const char* p, const char* end, std::uint8_t byte, std::uint8_t mask) {
    if (mask == 0xff) return static_cast<const char*>(std::memchr(p, byte, size_t(end - p)));
    typedef std::uint8_t Lanes __attribute__((vector_size(16)));
    const Lanes want = Lanes{} + byte;
    const Lanes keep = Lanes{} + mask;
    for (; end - p >= 16; p += 16) {
        Lanes lanes;
        std::memcpy(&lanes, p, sizeof lanes);
        const Lanes hit = (Lanes)((lanes & keep) == want);
        std::uint64_t halves[2];
        std::memcpy(halves, &hit, sizeof halves);
        if (halves[0]) return p + __builtin_ctzll(halves[0]) / 8;
        if (halves[1]) return p + 8 + __builtin_ctzll(halves[1]) / 8;
    }
    for (; p < end; ++p)
        if ((std::uint8_t(*p) & mask) == byte) return p;
    return nullptr;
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
        m_piece = m_upper.mid(best, bestLength).toLatin1();
        for (const OutsideFold& f : outsideFolds())
            if (m_piece.contains(char(f.upper))) m_foldsFromOutside = true;
    }
    int least = -1;
    for (qsizetype i = 0; i < m_piece.size(); ++i) {
        const auto b = std::uint8_t(m_piece[i]);
        const bool letter = !caseSensitive && isAsciiLetter(b);
        const int often = letter ? commonness(b) + commonness(b | 0x20) : commonness(b);
        if (least < 0 || often < least) {
            least = often;
            m_anchorAt = int(i);
            m_anchor = b;
            m_anchorMask = letter ? 0xdf : 0xff;
        }
    }
}

bool StoredBytesFilter::MayHold(QByteArrayView stored) const {
    if (m_mode == Mode::Decoded) {
        if (m_text.isEmpty()) return true;
        QString text = QString::fromUtf8(stored);
        if (!m_caseSensitive) text = VellumUtility::UpperCaseText(text);
        return text.contains(m_upper);
    }
    const char* begin = stored.data();
    const char* end = begin + stored.size();
    const qsizetype length = m_piece.size();
    if (stored.size() >= length) {
        const char* piece = m_piece.constData();
        const char* last = end - (length - m_anchorAt);
        for (const char* p = begin + m_anchorAt; p <= last; ++p) {
            p = findMasked(p, last + 1, m_anchor, m_anchorMask);
            if (!p) break;
            const char* from = p - m_anchorAt;
            if (m_mode == Mode::Exact) {
                if (std::memcmp(from, piece, size_t(length)) == 0) return true;
                continue;
            }
            qsizetype k = 0;
            for (; k < length; ++k) {
                const auto b = std::uint8_t(from[k]);
                const auto want = std::uint8_t(piece[k]);
                if (b != want && !(isAsciiLetter(want) && (b & 0xdf) == want)) break;
            }
            if (k == length) return true;
        }
    }
    if (m_foldsFromOutside) {
        for (const OutsideFold& f : outsideFolds())
            if (m_piece.contains(char(f.upper)) && holds(stored, f.utf8)) return true;
    }
    return false;
}

}  // namespace search
