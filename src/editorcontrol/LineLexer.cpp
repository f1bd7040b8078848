/*
 * Walks a line from left to right with a stack of open spans, records where spans and keywords
 * lie, and hands the stack left at the end to the next line. At a position that is not blank it
 * tries, in this order, the end of the current span, the end of a line span's parent, the start of
 * an allowed child, and a keyword. The mark buffer and the widened text are static and shared
 * between calls, so calls must not overlap.
 */
#include "editorcontrol/LineLexer.h"

#include "editorcontrol/CEditorStyles.h"
#include "editorcontrol/CharClass.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/CTextLine.h"

namespace quilltext {

bool LineLexer::Lex(CTextLine& line, bool keepMarks) {
    CEditorStyles& styles = line.styles();
    // Marks gather in one growing buffer; the line keeps an exact copy.
    static std::vector<CSpanMarker> marks;
    marks.clear();
    styles.startLexing();
    SpanStack stack = line.entryStack();
    int pos = 0;
    // Marks that are not kept need no keyword numbers; a keyword beyond the last number goes
    // without a mark until the numbers start again.
    const auto markKeyword = [&](CKeyword* keyword, int length) {
        const std::uint16_t number = keepMarks ? styles.markNumber(keyword) : 0;
        if (number != CEditorStyles::kNoNumber) marks.push_back(CSpanMarker::keywordMark(pos, length, number));
    };
    const CSpan* current = styles.spanAt(spanIndexOf(stack.top()));
    // The set bound to the last keyword found, where the words of an attribute value are looked
    // up. It starts as none on each line, so a value does not see a keyword of the line before.
    const CKeywordSet* bound = nullptr;

    // The lexer reads UTF-16: a narrow line is widened into one reused string.
    static QString scratch;
    const QChar* const text = line.m_text.view(line.pool(), scratch).data();
    const int n = line.length();
    for (;;) {
        while (pos < n && chars::isBlank(text[pos])) ++pos;
        if (pos >= n) break;
        const QStringView rest(text + pos, n - pos);

        if (const int len = current->MatchEnd(rest)) {
            // pos moves first, so the mark stands after the end text, which still counts as inside
            // the span: a two-character end at 10 is marked at 12.
            pos += len;
            marks.push_back(CSpanMarker::spanMark(pos, len, false, stack.top()));
            stack.pop();
            current = styles.spanAt(spanIndexOf(stack.top()));
            bound = nullptr;
            continue;
        }

        // The parent's end also closes a line span inside it. The line span's mark comes before
        // the end text with length 0 and the parent's after it, so that text belongs to the
        // parent.
        if (current->isLineSpan()) {
            const SpanStackEntry parentEntry = stack.parent();
            if (const int len = styles.spanAt(spanIndexOf(parentEntry))->MatchEnd(rest)) {
                marks.push_back(CSpanMarker::spanMark(pos, 0, false, stack.top()));
                pos += len;
                marks.push_back(CSpanMarker::spanMark(pos, len, false, parentEntry));
                // Has to be read before the first pop lowers the depth.
                const bool two = stack.depth > 1;
                stack.pop();
                if (two) stack.pop();
                current = styles.spanAt(spanIndexOf(stack.top()));
                bound = nullptr;
                continue;
            }
        }

        const CSpan* opened = nullptr;
        CKeyword* constraint = nullptr;
        int len = 0;
        // The first child that matches wins, so the order of allowedSpans decides between starts
        // that share a beginning.
        for (const CSpan* child : current->allowedSpans()) {
            if ((len = child->MatchStart(rest, constraint)) != 0) {
                opened = child;
                break;
            }
        }
        if (opened) {
            // No deeper than 32: the rest of the line goes without marks.
            if (stack.full()) {
                line.keepMarks(marks, keepMarks);
                return false;
            }
            // Ids beyond ten bits cannot travel in an entry; such a span opens without one.
            const int id = constraint && constraint->id() <= kMaxConstraintId ? constraint->id() : 0;
            // Six bits are left for the table index beside the ten of the id, so it runs from 0 to
            // 63.
            const SpanStackEntry entry = makeEntry(id, opened->tableIndex() & 63);
            stack.push(entry);
            current = opened;
            marks.push_back(CSpanMarker::spanMark(pos, len, true, entry));
            pos += len;
            if (constraint) {
                const int kl = static_cast<int>(constraint->Name().size());
                markKeyword(constraint, kl);
                pos += kl;
            }
            // An attribute value keeps the set of the keyword before it; any other span drops it.
            if (!opened->isAttrValueSpan()) bound = nullptr;
            continue;
        }

        if (!chars::isWordChar(text[pos])) {
            ++pos;
            continue;
        }
        CKeyword* keyword = nullptr;
        if (current->isAttrValueSpan()) {
            if (bound) keyword = bound->FindKeyword(rest);
        } else {
            keyword = current->LookupForLexer(rest, keywordIdOf(stack.top()));
        }
        if (keyword) {
            const int kl = static_cast<int>(keyword->Name().size());
            // markKeyword reads pos by reference, so it must run before pos moves on.
            markKeyword(keyword, kl);
            pos += kl;
            bound = keyword->boundSet();
        } else {
            // An unknown word is skipped whole, so no keyword is looked for in its middle, and
            // bound stays as it was.
            ++pos;
            while (pos < n && chars::isWordChar(text[pos])) ++pos;
        }
    }

    // Marks are stored before the line spans on top are popped, so a line span that ends with the
    // line has no end mark.
    line.keepMarks(marks, keepMarks);
    while (stack.depth > 0 && styles.spanAt(spanIndexOf(stack.top()))->isLineSpan()) stack.pop();
    CTextLine* next = line.next();
    // With an equal stack the next line is unaffected. True means it now begins from a different
    // one, so marks made from its old stack no longer hold.
    if (!next || stack.sameAs(next->entryStack())) return false;
    next->m_entry = styles.intern(stack);
    return true;
}

}  // namespace quilltext
