#include "platform/dao/ByteSearch.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace dao {

unsigned char AsciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

namespace {

// How often a character stands in code and text, 0 for the rarest (both cases of a letter
// counted together): a search looks for the needle's rarest characters first.
int frequency(unsigned char c) {
    static const char letters[] = "zqxjkvbywgfmuhdclprsnioate";
    if (c >= '0' && c <= '9') return 10;  // about as often as "f"
    const char* at = c >= 'a' && c <= 'z' ? std::strchr(letters, c) : nullptr;
    return at ? int(at - letters) : 6;    // another sign: about as often as "b"
}

unsigned char asciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

// A byte that may stand inside a name: an ASCII letter, digit or underscore, or a byte of a
// character beyond ASCII.
bool nameByte(unsigned char c) {
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

#if defined(__x86_64__) && defined(__GNUC__)
// The 32-at-a-time form of the search below, for processors that have it: true at a match;
// otherwise `i` is where the rest of the text starts. Each character is looked for in its two
// forms (the same one twice for an exact search).
template <typename Matches>
__attribute__((target("avx2"))) bool holdsAvx2(const unsigned char* t, size_t& i, size_t last, unsigned char c1,
                                               unsigned char other1, size_t at1, unsigned char c2,
                                               unsigned char other2, size_t at2, const Matches& matchesAt) {
    const __m256i lower1 = _mm256_set1_epi8(char(c1)), upper1 = _mm256_set1_epi8(char(other1));
    const __m256i lower2 = _mm256_set1_epi8(char(c2)), upper2 = _mm256_set1_epi8(char(other2));
    for (; i + 32 <= last + 1; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + at1));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + at2));
        const __m256i both =
            _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, lower1), _mm256_cmpeq_epi8(a, upper1)),
                             _mm256_or_si256(_mm256_cmpeq_epi8(b, lower2), _mm256_cmpeq_epi8(b, upper2)));
        for (unsigned bits = unsigned(_mm256_movemask_epi8(both)); bits != 0; bits &= bits - 1)
            if (matchesAt(i + size_t(__builtin_ctz(bits)))) return true;
    }
    return false;
}
#endif

// The search of both: the places where the needle's two rarest characters stand as they would
// in a match are found 16 (or 32) at a time; each is then compared whole.
bool holds(const char* text, size_t n, const char* needle, size_t m, bool folded, bool whole) {
    if (m == 0) return true;
    if (m > n) return false;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    const auto* w = reinterpret_cast<const unsigned char*>(needle);
    const auto same = [folded](unsigned char c) { return folded ? AsciiLower(c) : c; };
    const auto other = [folded](unsigned char c) { return folded ? asciiUpper(c) : c; };
    size_t first = 0;
    for (size_t i = 1; i < m; ++i)
        if (frequency(w[i]) < frequency(w[first])) first = i;
    size_t second = first;
    for (size_t i = 0; i < m; ++i)
        if (i != first && (second == first || frequency(w[i]) < frequency(w[second]))) second = i;
    const bool wholeStart = whole && nameByte(w[0]);
    const bool wholeEnd = whole && nameByte(w[m - 1]);
    const auto matchesAt = [&](size_t start) {
        for (size_t k = 0; k < m; ++k)
            if (same(t[start + k]) != w[k]) return false;
        if (wholeStart && start > 0 && nameByte(t[start - 1])) return false;
        if (wholeEnd && start + m < n && nameByte(t[start + m])) return false;
        return true;
    };
    const size_t last = n - m;  // the last place a match can start
    size_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && holdsAvx2(t, i, last, w[first], other(w[first]), first, w[second], other(w[second]), second, matchesAt))
        return true;
#endif
#if defined(__SSE2__)
    const __m128i lower1 = _mm_set1_epi8(char(w[first])), upper1 = _mm_set1_epi8(char(other(w[first])));
    const __m128i lower2 = _mm_set1_epi8(char(w[second])), upper2 = _mm_set1_epi8(char(other(w[second])));
    for (; i + 16 <= last + 1; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + first));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + second));
        const __m128i both = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, lower1), _mm_cmpeq_epi8(a, upper1)),
                                           _mm_or_si128(_mm_cmpeq_epi8(b, lower2), _mm_cmpeq_epi8(b, upper2)));
        for (unsigned bits = unsigned(_mm_movemask_epi8(both)); bits != 0; bits &= bits - 1)
            if (matchesAt(i + size_t(__builtin_ctz(bits)))) return true;
    }
#endif
    for (; i <= last; ++i)
        if (same(t[i + first]) == w[first] && matchesAt(i)) return true;
    return false;
}

}  // namespace

bool HoldsBytes(const char* text, size_t n, const char* needle, size_t m) { return holds(text, n, needle, m, false, false); }

bool HoldsAsciiFolded(const char* text, size_t n, const char* needle, size_t m, bool whole) {
    return holds(text, n, needle, m, true, whole);
}

}  // namespace dao
