#include "platform/dao/NoCaseCollation.h"

#include "platform/dao/ByteSearch.h"

#include <sqlite3.h>

#include <QChar>
#include <QDateTime>
#include <QVariant>
#include <cstring>
#include <string>

namespace dao {

namespace {

QString foldCase(const QString& text) {
    // Simple case folding, one code point at a time.
    QString out;
    out.reserve(text.size());
    for (const char32_t cp : text.toUcs4()) {
        const char32_t folded = QChar::toCaseFolded(cp);
        if (QChar::requiresSurrogates(folded)) {
            out.append(QChar(QChar::highSurrogate(folded)));
            out.append(QChar(QChar::lowSurrogate(folded)));
        } else {
            out.append(QChar(char16_t(folded)));
        }
    }
    return out;
}

int compareFolded(const QString& a, const QString& b) {
    const QList<uint> ua = foldCase(a).toUcs4(), ub = foldCase(b).toUcs4();
    const qsizetype n = std::min(ua.size(), ub.size());
    for (qsizetype i = 0; i < n; ++i)
        if (ua[i] != ub[i]) return ua[i] < ub[i] ? -1 : 1;
    return ua.size() == ub.size() ? 0 : (ua.size() < ub.size() ? -1 : 1);
}

int collate(void*, int la, const void* a, int lb, const void* b) {
    return NoCaseCollation::compareUtf8(static_cast<const char*>(a), la, static_cast<const char*>(b), lb);
}

QString textArg(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// Jet's text functions: Null in, Null out.
template <QString (*F)(int, sqlite3_value**)>
void textFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, F(argc, argv));
}

QString fnLeft(int, sqlite3_value** a) { return textArg(a[0]).left(std::max(0, sqlite3_value_int(a[1]))); }
QString fnRight(int, sqlite3_value** a) { return textArg(a[0]).right(std::max(0, sqlite3_value_int(a[1]))); }
QString fnMid(int argc, sqlite3_value** a) {
    const int start = std::max(1, sqlite3_value_int(a[1])) - 1;
    return argc > 2 ? textArg(a[0]).mid(start, std::max(0, sqlite3_value_int(a[2]))) : textArg(a[0]).mid(start);
}
QString fnUCase(int, sqlite3_value** a) { return textArg(a[0]).toUpper(); }
QString fnLCase(int, sqlite3_value** a) { return textArg(a[0]).toLower(); }

void fnLen(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(textArg(a[0]).size()));
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, a[0]);
    if (argc > 1) return sqlite3_result_value(ctx, a[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (anyNull(argc, a)) return sqlite3_result_null(ctx);
    const int start = argc == 3 ? std::max(1, sqlite3_value_int(a[0])) : 1;
    const QString hay = foldCase(textArg(a[argc - 2])), needle = foldCase(textArg(a[argc - 1]));
    sqlite3_result_int(ctx, int(hay.indexOf(needle, start - 1) + 1));
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
}

// LIKE with SQLite's patterns ("%", "_", an ESCAPE character) under the collation's folding.
bool likeMatch(const QList<uint>& p, qsizetype pi, const QList<uint>& s, qsizetype si, uint escape) {
    while (pi < p.size()) {
        const uint c = p[pi];
        if (c == escape && pi + 1 < p.size()) {
            if (si >= s.size() || s[si] != p[pi + 1]) return false;
            pi += 2;
            ++si;
        } else if (c == '%') {
            while (pi < p.size() && p[pi] == '%') ++pi;
            if (pi == p.size()) return true;
            for (qsizetype k = si; k <= s.size(); ++k)
                if (likeMatch(p, pi, s, k, escape)) return true;
            return false;
        } else if (c == '_') {
            if (si >= s.size()) return false;
            ++pi;
            ++si;
        } else {
            if (si >= s.size() || s[si] != c) return false;
            ++pi;
            ++si;
        }
    }
    return si == s.size();
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (anyNull(argc, a)) return sqlite3_result_null(ctx);
    uint escape = 0xFFFFFFFFu;
    if (argc == 3) {
        const QList<uint> e = textArg(a[2]).toUcs4();
        if (e.size() != 1) return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e[0];
    }
    // like(pattern, text [, escape]) is how SQLite calls "text LIKE pattern".
    const QList<uint> pattern = foldCase(textArg(a[0])).toUcs4(), text = foldCase(textArg(a[1])).toUcs4();
    sqlite3_result_int(ctx, likeMatch(pattern, 0, text, 0, escape) ? 1 : 0);
}

// MayHoldFolded(text, needle [, whole]): 1 when the text may hold the needle as the collation
// compares (simple case folding), 0 when it certainly does not; a search over stored texts
// tests this first and looks closer only at the rows it lets through. With whole not 0 the
// needle counts only where it does not run on into more of a name (letters, digits,
// underscores, characters beyond ASCII) on either side. The answer is exact for a needle of
// ASCII characters, except that a text holding U+017F or U+212A (which fold to "s" and "k")
// is let through for a needle with that letter; any other needle lets every text through.
// A Null text holds nothing.
void fnMayHoldFolded(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_int(ctx, 0);
    const auto* needleBytes = reinterpret_cast<const char*>(sqlite3_value_text(a[1]));
    const size_t m = size_t(sqlite3_value_bytes(a[1]));
    std::string needle(needleBytes ? needleBytes : "", m);
    for (char& c : needle) {
        if (static_cast<unsigned char>(c) & 0x80) return sqlite3_result_int(ctx, 1);
        c = char(AsciiLower(static_cast<unsigned char>(c)));
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(a[0]));
    const size_t n = size_t(sqlite3_value_bytes(a[0]));
    if (!text) return sqlite3_result_int(ctx, m == 0 ? 1 : 0);
    // The lead byte is rare in most code, and memchr finds it far faster than memmem finds
    // a short sequence.
    const auto holdsBytes = [&](const char* bytes) {
        const size_t k = std::strlen(bytes);
        const char* const end = text + n;
        for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, bytes[0], size_t(end - p)))); ++p)
            if (size_t(end - p) >= k && std::memcmp(p, bytes, k) == 0) return true;
        return false;
    };
    const bool whole = argc > 2 && sqlite3_value_int(a[2]) != 0;
    const bool held = HoldsAsciiFolded(text, n, needle.data(), m, whole) ||
                      (needle.find('s') != std::string::npos && holdsBytes("\xC5\xBF")) ||
                      (needle.find('k') != std::string::npos && holdsBytes("\xE2\x84\xAA"));
    sqlite3_result_int(ctx, held ? 1 : 0);
}

struct FunctionSpec {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

}  // namespace

int NoCaseCollation::compareUtf8(const char* a, int la, const char* b, int lb) {
    // ASCII runs compare byte by byte with A-Z folded; the rest goes through full folding.
    int i = 0;
    const int n = std::min(la, lb);
    for (; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) & 0x80) break;
        if (ca >= 'A' && ca <= 'Z') ca = ca - 'A' + 'a';
        if (cb >= 'A' && cb <= 'Z') cb = cb - 'A' + 'a';
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (i == n) return la == lb ? 0 : (la < lb ? -1 : 1);
    // Start the slow path at the beginning of the current character.
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80) --i;
    return compareFolded(QString::fromUtf8(a + i, la - i), QString::fromUtf8(b + i, lb - i));
}

QString NoCaseCollation::fold(const QString& text) { return foldCase(text); }

int NoCaseCollation::compare(const QString& a, const QString& b) {
    return compareFolded(a, b);
}

QString NoCaseCollation::unicodeVersion() {
    return QString::number(int(QChar::currentUnicodeVersion()));
}

void NoCaseCollation::registerOn(sqlite3* db) {
    sqlite3_create_collation_v2(db, "LVNOCASE", SQLITE_UTF8, nullptr, &collate, nullptr);
    static const FunctionSpec functions[] = {
        {"Nz", 1, &fnNz, true},          {"Nz", 2, &fnNz, true},
        // LEFT and RIGHT are SQLite keywords: the dialect calls these two under other names.
        {"Len", 1, &fnLen, true},        {"jet_left", 2, &textFunction<fnLeft>, true},
        {"jet_right", 2, &textFunction<fnRight>, true}, {"Mid", 2, &textFunction<fnMid>, true},
        {"Mid", 3, &textFunction<fnMid>, true},     {"UCase", 1, &textFunction<fnUCase>, true},
        {"LCase", 1, &textFunction<fnLCase>, true}, {"InStr", 2, &fnInStr, true},
        {"InStr", 3, &fnInStr, true},    {"Now", 0, &fnNow, false},
        {"Date", 0, &fnDate, false},     {"like", 2, &fnLike, true},
        {"like", 3, &fnLike, true},      {"MayHoldFolded", 2, &fnMayHoldFolded, true},
        {"MayHoldFolded", 3, &fnMayHoldFolded, true},
    };
    for (const FunctionSpec& f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
    }
}

}  // namespace dao
