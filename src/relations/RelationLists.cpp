/*
 * Helpers for finding where names are used in a project's code and for gathering the results.
 * ForRowsThatMayHold walks a table in batches and hands over each row, with its code only where
 * the name may occur; IndexOfName finds the exact places in a text without regard to letter case.
 * CheckNesting stops code whose tags would nest too deeply, HoldsEntry and AddEntry keep separated
 * lists free of duplicates, and ParameterTypes looks up the sublist types of one object's
 * parameters.
 */
#include "relations/RelationLists.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineParser.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/ParameterDefinition.h"
#include "platform/ui/Error.h"

#include <QVarLengthArray>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <limits>
#include "store/MemoFields.h"

namespace relations {

namespace {

// Adds the nesting of this code to the depth it is reached at and throws when the sum passes the
// limit. Were the limit 50, depth 3 with nesting 47 would pass and 48 would throw. Depth 0 is
// exempt here.
void checkNesting(int nesting, int depth) {
    if (depth == 0 || depth + nesting <= lvengine::EngineParser::kMaxNesting) return;
    QString text = lvengine::EngineParser::TooDeeplyNestedText();
    text[0] = text[0].toUpper();
    throw platform::Error(platform::err::InvalidProcedureCall, QStringLiteral("Relations"), text);
}

}  // namespace

void CheckNesting(const lvengine::EngineParser& parser, int depth) {
    checkNesting(parser.NestingDepth(), depth);
}

// The cheap bound comes first: 40 characters with a two-character tagStart can hold at most 20
// open tags, so short code at a small depth is never walked.
void CheckNesting(const QString& code, const QString& tagStart, const QString& tagEnd, int depth) {
    // Every tag open at once has a TS of its own.
    if (depth == 0 || tagStart.isEmpty() || tagEnd.isEmpty() ||
        depth + code.size() / tagStart.size() <= lvengine::EngineParser::kMaxNesting)
        return;
    // The walk is run only for the depth it measures, so the tags themselves are dropped. It has
    // to stop at Unclosed as well as at End, and NestingDepth is read after that.
    lvengine::EngineTagWalk walk(code, tagStart, tagEnd);
    for (auto kind = walk.Next().kind; kind != lvengine::EngineTagWalk::Kind::End &&
                                      kind != lvengine::EngineTagWalk::Kind::Unclosed;
         kind = walk.Next().kind) {
    }
    checkNesting(walk.NestingDepth(), depth);
}

// Returns the first position at or after from, or -1. An empty name, a name with non-ASCII
// characters or a negative from goes to Qt's own search; the fast path handles the rest.
qsizetype IndexOfName(QStringView text, QStringView name, qsizetype from) {
    const qsizetype m = name.size();
    const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (m == 0 || !ascii || from < 0) return text.indexOf(name, from, Qt::CaseInsensitive);
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    QVarLengthArray<char16_t, 64> folded(m);
    for (qsizetype k = 0; k < m; ++k) folded[k] = lower(name[k].unicode());
    // c stands for the folded letter l.
    const auto same = [&](char16_t c, char16_t l) {
        if (c < 0x80) return lower(c) == l;
        // The long s (0x17F) and the Kelvin sign (0x212A) are the characters beyond ASCII that
        // fold to an ASCII letter. Without them this path would miss matches that a
        // case-insensitive Qt search finds.
        return (c == 0x17F && l == u's') || (c == 0x212A && l == u'k');
    };
    const char16_t* t = text.utf16();
    // When the text is shorter than the name, last is negative, so neither loop below runs and the
    // result is -1.
    const qsizetype size = text.size(), last = size - m;
    const auto matchesAt = [&](qsizetype i) {
        qsizetype k = 0;
        while (k < m && same(t[i + k], folded[k])) ++k;
        return k == m;
    };
    qsizetype i = from;
#if defined(__SSE2__)
    // Eight characters at a time, where the first letter may stand: an ASCII letter in
    // either case (bit 0x20 set), or the one character beyond ASCII folding to it.
    const char16_t head = folded[0];
    const bool letter = head >= u'a' && head <= u'z';
    const char16_t beyond = head == u's' ? char16_t(0x17F) : head == u'k' ? char16_t(0x212A) : head;
    const __m128i caseBit = _mm_set1_epi16(short(letter ? 0x20 : 0));
    const __m128i first = _mm_set1_epi16(short(head));
    const __m128i other = _mm_set1_epi16(short(beyond));
    // The first condition keeps the eight-character load inside the text; the second stops once
    // the name can no longer fit.
    for (; i + 8 <= size && i <= last; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i hits =
            _mm_or_si128(_mm_cmpeq_epi16(_mm_or_si128(v, caseBit), first), _mm_cmpeq_epi16(v, other));
        for (unsigned bits = unsigned(_mm_movemask_epi8(hits)); bits != 0; bits &= bits - 1) {
            // The mask holds one bit per byte, so a hit on the fourth character sets bits 6 and 7,
            // and 6 / 2 gives offset 3. Hits come in ascending order, which is why the first one
            // beyond last ends the search.
            const qsizetype at = i + qsizetype(__builtin_ctz(bits) / 2);
            bits &= bits - 1;  // each character gives two bits
            if (at > last) return -1;
            if (matchesAt(at)) return at;
        }
    }
#endif
    // Finishes the tail of fewer than eight characters, or does the whole search where SSE2 is not
    // available.
    for (; i <= last; ++i)
        if (same(t[i], folded[0]) && matchesAt(i)) return i;
    return -1;
}

// Rows are visited in Id order, including those that cannot hold the name: their Code arrives as
// Null, because the CASE has no ELSE. External rows always bring their Code column. Returning
// false from each ends the whole walk, not just the batch.
void ForRowsThatMayHold(lvengine::EngineProject& project, bool components, const QString& name,
                        const std::function<bool(dao::Recordset& row)>& each) {
    // A name counts whole unless a tag delimiter could run on into it.
    const auto nameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    const QString& start = project.TagStart();
    const QString& end = project.TagEnd();
    const bool whole = !(start.isEmpty() || nameChar(start.back()) || end.isEmpty() || nameChar(end.front()));
    const QString sql =
        QStringLiteral("SELECT Id, Name, %1IsExternal, CASE WHEN IsExternal <> 0 OR MayHoldFolded(Code, ?, ?) THEN Code "
                       "END AS Code FROM %2 WHERE Id > ? ORDER BY Id LIMIT ?")
            .arg(components ? QString() : QStringLiteral("Type, "),
                 components ? QStringLiteral("Components") : QStringLiteral("Templates"));
    // A batch of rows in memory at a time, however large the table (a few MB of code in
    // common projects); the file's pages read through a mapping of it.
    constexpr int kBatch = 256;
    const dao::MappedReads mapped(*project.Database());
    qint64 after = std::numeric_limits<qint64>::min();
    while (true) {
        // Read in full at the open: the walk may write the rows it is handed.
        const auto rows = project.Database()->OpenRecordset(sql, dao::dbOpenForwardOnly, dao::dbSQLPassThrough,
                                                            {name, whole ? 1 : 0, after, kBatch});
        int read = 0;
        for (; !rows->Eof(); rows->MoveNext(), ++read) {
            // Taken before the callback, so the next batch starts behind this row. Paging by Id
            // rather than by offset keeps the place even if the callback changes rows already
            // passed.
            after = rows->Fields("Id").Value().toLongLong();
            if (!each(*rows)) return;
        }
        // A short batch is the last one: 600 rows are read as 256, 256 and 88. A table of exactly
        // 256 rows costs one more, empty query.
        if (read < kBatch) return;
    }
}

// Matches whole entries only, with letter case. In "ab,b" the "b" at 1 is refused because "a"
// stands before it, and the one at 3 is accepted. The search resumes one character on, so
// overlapping finds are not skipped.
bool HoldsEntry(const QString& list, const QString& entry, const QString& separator) {
    if (list.isEmpty()) return false;
    if (separator.isEmpty()) return list == entry;
    for (qsizetype at = list.indexOf(entry); at >= 0; at = list.indexOf(entry, at + 1)) {
        const qsizetype end = at + entry.size();
        const bool starts = at == 0 || QStringView(list).sliced(0, at).endsWith(separator);
        const bool ends = end == list.size() || QStringView(list).sliced(end).startsWith(separator);
        if (starts && ends) return true;
    }
    return false;
}

void AddEntry(QString& list, const QString& entry, const QString& separator) {
    if (HoldsEntry(list, entry, separator)) return;
    if (!list.isEmpty()) list += separator;
    list += entry;
}

// Moves the given cursor and may switch its index to IndexName, so a caller must not count on its
// former row afterwards. An object that is not found leaves the map empty.
ParameterTypes::ParameterTypes(dao::Recordset& cursor, const QString& objectName) {
    try {
        if (cursor.Index() != QLatin1String("IndexName")) cursor.setIndex(QStringLiteral("IndexName"));
        cursor.Seek(QStringLiteral("="), {objectName});
        if (cursor.NoMatch()) return;
        const QString parameters = GlobalRoutines::ReadMemoField(cursor.Fields("Parameters"));
        for (const auto& definition : lvengine::ParameterDefinition::ListFromText(parameters)) {
            const QString key = definition->Name().toCaseFolded();
            // With names that differ only in letter case, the first definition counts.
            if (!m_types.contains(key)) m_types.insert(key, definition->SublistType());
        }
    } catch (...) {
        // A failure part way through drops what was gathered, so the types are either complete or
        // absent, and the error does not reach the caller.
        m_types.clear();
    }
}

// 0 is also the answer for an unknown parameter, so it cannot be told apart from a definition
// whose type is 0.
int ParameterTypes::SublistType(const QString& parameterName) const {
    return m_types.value(parameterName.toCaseFolded(), 0);
}

}  // namespace relations
