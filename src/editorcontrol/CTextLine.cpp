/*
 * Stores one line of text compactly: leading tabs as a count, the rest as pooled text, and the
 * lexer's result as a block of marks in the same pool. Offsets and mark positions count from after
 * the leading tabs. Text edits measure the size, change the text, clear the lexed flag and report
 * the size difference to the owning buffer. State queries lex the line if needed, then replay its
 * marks onto the stack it was entered with; keyword lookup, span searches and completion start
 * from that replayed state.
 */
#include "editorcontrol/CTextLine.h"

#include "editorcontrol/CCompletionList.h"
#include "editorcontrol/CEditorStyles.h"
#include "editorcontrol/CharClass.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/LineLexer.h"
#include "editorcontrol/LinePainter.h"
#include "editorcontrol/TextBuffer.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace quilltext {

namespace {
const QChar kTab = QLatin1Char('\t');

// Replays one mark onto a stack as the state queries do.
void replay(SpanStack& stack, const CSpanMarker& m) {
    // A mark with entry 0 neither opens nor closes a span, so the stack stays as it is.
    if (m.entry() == 0) return;
    if (m.start()) stack.push(m.entry());
    else stack.pop();
}
}  // namespace

// What a lexed line keeps: when it was lexed and its marks, which follow in the same run.
struct CTextLine::LexState {
    // The three stamps are compared in lexed(): the count of destroyed keywords, the styles'
    // keyword epoch and their relex epoch.
    std::uint32_t keywordEpoch;
    std::uint32_t wordEpoch;
    std::uint32_t lexEpoch;
    // Count and flag share one 32-bit word, which keeps the header at 16 bytes.
    std::uint32_t count : 31;
    std::uint32_t lexed : 1;
    CSpanMarker* marks() { return reinterpret_cast<CSpanMarker*>(this + 1); }
};

// Marks are copied as bytes into the line's run.
static_assert(std::is_trivially_copyable_v<CSpanMarker> && std::is_trivially_destructible_v<CSpanMarker>);
// Every lexed line holds its marks.
static_assert(sizeof(CSpanMarker) == 8);
// Every line of the text has a record.
static_assert(sizeof(CTextLine) <= 32);

namespace {
constexpr std::size_t kLexHeader = 4 * sizeof(std::uint32_t);
// Three marks need 16 + 3 * 8 = 40 bytes. The block must be given back with the same size it was
// taken with.
std::size_t lexBytes(std::size_t marks) { return kLexHeader + marks * sizeof(CSpanMarker); }
}  // namespace

// The lowest bit of m_owner tells a styles pointer (1) from a buffer pointer (0), which relies on
// both objects being aligned to at least two bytes. A new line belongs to no buffer. The text
// "\t\tif" is stored as two tabs and "if".
CTextLine::CTextLine(QStringView text, CEditorStyles* styles) : m_owner(reinterpret_cast<std::uintptr_t>(styles) | 1) {
    qsizetype n = 0;
    while (n < text.size() && text[n] == kTab) ++n;
    m_tabs = static_cast<std::uint32_t>(n) & kTabMask;
    m_text.assign(pool(), text.mid(n));
}

CTextLine* CTextLine::create(QStringView text, CEditorStyles* styles) {
    void* record = styles->linePool().takeRecord();
    try {
        return ::new (record) CTextLine(text, styles);
    } catch (...) {
        // Placement new does not return the pooled record when the constructor throws, so it is
        // handed back here.
        styles->linePool().giveRecord(record);
        throw;
    }
}

void CTextLine::operator delete(CTextLine* line, std::destroying_delete_t) {
    if (!line) return;
    // With a destroying delete the destructor is run by hand. The pool must be fetched before
    // that, as it is reached through the line.
    LinePool& pool = line->pool();
    line->~CTextLine();
    pool.giveRecord(line);
}

// Marks and text go back to the pool by hand, so the styles that own the pool must outlive the
// line.
CTextLine::~CTextLine() {
    dropMarks();
    m_text.release(pool());
}

void CTextLine::setOwner(TextBuffer* buffer) {
    // The styles are read before m_owner is overwritten, because they are found through the old
    // owner. A null buffer puts the tagged styles pointer back.
    CEditorStyles& s = styles();
    m_owner = buffer ? reinterpret_cast<std::uintptr_t>(buffer) : (reinterpret_cast<std::uintptr_t>(&s) | 1);
}

CTextLine* CTextLine::next() const {
    const TextBuffer* buffer = owner();
    return buffer ? buffer->after(*this) : nullptr;
}

CTextLine* CTextLine::previous() const {
    const TextBuffer* buffer = owner();
    return buffer ? buffer->before(*this) : nullptr;
}

void CTextLine::changed(int sizeBefore) {
    if (TextBuffer* buffer = owner()) buffer->lineChanged(*this, size() - sizeBefore);
}

// The lexed flag stays set: marks count from after the tabs, so a new tab count does not move
// them.
void CTextLine::setTabCount(int n) {
    const int before = size();
    storeTabCount(n);
    changed(before);
}

CTextLine::LexState* CTextLine::lexState() const {
    return m_lex ? static_cast<LexState*>(pool().at(m_lex)) : nullptr;
}

// The view points into the pooled block and ends when the marks are dropped or the line is lexed
// again.
std::span<const CSpanMarker> CTextLine::markers() const {
    LexState* s = lexState();
    if (!s) return {};
    return {s->marks(), s->count};
}

// Lowers the flag only; the old marks stay readable until the next lexing replaces them.
void CTextLine::clearLexed() {
    if (LexState* s = lexState()) s->lexed = 0;
}

void CTextLine::dropMarks() {
    // The block's size follows from its count, which has to be read before the block is given up.
    if (LexState* s = lexState()) pool().give(m_lex, lexBytes(s->count));
    m_lex = 0;
}

// Moves tabs that an edit has brought to the front into the count: deleting "a" from "a\tb" leaves
// one more tab and the text "b".
void CTextLine::takeLeadingTabs() {
    const int n = m_text.leadingTabs(pool());
    if (n == 0) return;
    storeTabCount(tabCount() + n);
    m_text.remove(pool(), 0, n);
}

QString CTextLine::GetFullText() const {
    QString out(tabCount(), kTab);
    appendTextTo(out);
    return out;
}

QString CTextLine::GetRangeText(int start, int end, int omitTabs) const {
    if (start >= end) return QString();
    const int from = std::max(start, 0);
    QString out = textMid(from, std::max(0, std::min(end, length()) - from));
    // Tabs belong to the range only when it starts at or before 0. With three tabs and omitTabs 1,
    // two are put in front. A range from -1 to 0 gives just the tabs, while 0 to 0 is empty and
    // gives nothing.
    if (start <= 0 && omitTabs < tabCount()) out.prepend(QString(tabCount() - std::max(omitTabs, 0), kTab));
    return out;
}

void CTextLine::AppendText(const QString& text) {
    const int before = size();
    m_text.insert(pool(), length(), text);
    clearLexed();
    changed(before);
}

void CTextLine::InsertAt(int offset, const QString& text) {
    const int before = size();
    m_text.insert(pool(), std::max(offset, 0), text);
    clearLexed();
    changed(before);
}

// Cuts "abcd" at 2 into "ab" here and "cd" in the returned line, which starts with the same tab
// count. The tail belongs to no buffer yet, and the caller has to place or delete it. An offset at
// or past the end gives an empty tail.
CTextLine* CTextLine::Split(int offset) {
    const int before = size();
    offset = std::max(offset, 0);
    // The tail's own leading tabs give way to the line's tab count.
    CTextLine* tail = create(offset < length() ? textMid(offset, length() - offset) : QString(), &styles());
    tail->storeTabCount(tabCount());
    // The tail must hold its copy before the text is cut here.
    if (offset < length()) m_text.remove(pool(), offset, length() - offset);
    clearLexed();
    changed(before);
    return tail;
}

// A line with text keeps its own tabs and drops those of the other line. An empty one takes over
// the other's tabs and text. The other line is left untouched.
void CTextLine::Join(const CTextLine& other) {
    const int before = size();
    if (!m_text.empty()) {
        m_text.insert(pool(), length(), QStringView(other.text()));
    } else {
        storeTabCount(other.tabCount());
        m_text.assign(pool(), QStringView(other.text()));
    }
    clearLexed();
    changed(before);
}

void CTextLine::DeleteChar(int offset) {
    if (offset < 0 || offset >= length()) return;
    const int before = size();
    m_text.remove(pool(), offset, 1);
    if (offset == 0) takeLeadingTabs();
    clearLexed();
    changed(before);
}

void CTextLine::DeleteRange(int start, int end) {
    const int before = size();
    const int from = std::max(start, 0);
    // The end is never taken below the start, so a reversed range removes nothing.
    const int to = std::max(std::min(end, length()), from);
    m_text.remove(pool(), from, to - from);
    if (start == 0) takeLeadingTabs();
    clearLexed();
    changed(before);
}

// A tab runs to the next multiple of the tab width: at x 40 with a width of 32 it is 32 - 8 = 24
// wide and ends at 64. The lower bound of 1 keeps the modulo from dividing by zero.
int CTextLine::charWidthAt(int x, QChar c) const {
    if (c != kTab) return styles().charWidth();
    const int t = std::max(styles().tabWidth(), 1);
    return t - x % t;
}

// Tells whether cell arithmetic holds for the line. ASCII text passes at once; otherwise each
// character is asked for, and one that does not fit a cell sends both x conversions to measured
// widths.
bool CTextLine::isPlain() const {
    if (m_text.isAscii(pool())) return true;
    const int n = length();
    for (int i = 0; i < n; ++i)
        if (!styles().fitsCell(charAt(i))) return false;
    return true;
}

int CTextLine::XFromOffset(int n) const {
    if (!isPlain()) return tabCount() * styles().tabWidth() + styles().MeasuredX(text(), std::min(n, length()));
    int x = tabCount() * styles().tabWidth();
    const int count = std::min(n, length());
    for (int i = 0; i < count; ++i) x += charWidthAt(x, charAt(i));
    return x;
}

int CTextLine::OffsetFromX(int x) const {
    if (!isPlain()) return styles().MeasuredOffset(text(), x - tabCount() * styles().tabWidth());
    const int w = styles().charWidth();
    int width = tabCount() * styles().tabWidth();
    for (int i = 1; i <= length(); ++i) {
        width += charWidthAt(width, charAt(i - 1));
        // Half a cell is added to round to the nearer boundary. With cells of 8 and no tabs, x 10
        // needs a width of 14 and gives offset 1, while x 13 needs 17 and gives offset 2.
        if (width >= x + w / 2) return i - 1;
    }
    return length();
}

// Steps back over non-word characters, then to the start of the word before them: offset 3 in "ab
// cd" gives 0. An offset at the end of the line is pulled onto the last character, and an empty
// line gives 0.
int CTextLine::WordStartAt(int offset) const {
    int i = std::min(offset, length() - 1);
    while (i >= 1 && !chars::isWordChar(charAt(i))) --i;
    if (i < 1) return 0;
    while (i >= 1 && chars::isWordChar(charAt(i - 1))) --i;
    return i;
}

int CTextLine::WordEndAt(int offset) const {
    int i = std::max(offset, 0);
    while (i < length() && chars::isWordChar(charAt(i))) ++i;
    return i;
}

// Leaves the current word and skips what separates it from the next: from 0 in "ab, cd" the result
// is 4. Without a further word it is the line's length.
int CTextLine::NextWordStart(int offset) const {
    int i = WordEndAt(offset);
    while (i < length() && !chars::isWordChar(charAt(i))) ++i;
    return i;
}

// Marks at the offset itself count as passed. lastKeyword may have ended well before the offset,
// so callers check its length if that matters. Both mark pointers refer to this line's block and
// do not outlive the next lexing.
CTextLine::State CTextLine::GetStateAt(int offset) {
    ensureLexed();
    State s;
    s.stack = entryStack();
    for (const CSpanMarker& m : markers()) {
        if (m.position > offset) {
            s.nextMark = &m;
            break;
        }
        if (m.isKeyword()) s.lastKeyword = &m;
        replay(s.stack, m);
    }
    return s;
}

CKeyword* CTextLine::KeywordAt(int offset, SpanStack* stack) {
    const State s = GetStateAt(offset);
    if (stack) *stack = s.stack;
    const CSpanMarker* k = s.lastKeyword;
    // The keyword covers a half-open range: one at 4 with length 3 is found at 4, 5 and 6 but not
    // at 7.
    if (k && k->position <= offset && offset < k->position + k->length()) return styles().markedKeyword(*k);
    return nullptr;
}

// Follows the marks after the offset with a running stack. The depth must match as well as the
// span, so a span of the same kind nested deeper is passed over. Null means that the span does not
// end on this line after the offset.
const CSpanMarker* CTextLine::FindSpanEnd(const SpanStack& stack, int offset) {
    const int target = spanIndexOf(stack.top());
    const int targetDepth = stack.depth;
    SpanStack running = GetStateAt(offset).stack;
    for (const CSpanMarker& m : markers()) {
        if (m.position <= offset || m.entry() == 0) continue;
        if (!m.start()) {
            if (spanIndexOf(m.entry()) == target && running.depth == targetDepth) return &m;
            running.pop();
        } else {
            running.push(m.entry());
        }
    }
    return nullptr;
}

// Walks the marks backwards and so reverses the replay: an end mark pushes its span and a start
// mark pops it. An offset outside the text searches the line from its end.
const CSpanMarker* CTextLine::FindSpanStart(const SpanStack& stack, int offset) {
    const int target = spanIndexOf(stack.top());
    const int targetDepth = stack.depth;
    SpanStack running;
    int last;  // the index of the last mark taken into the running state
    if (offset >= 0 && offset < length()) {
        running = GetStateAt(offset).stack;
        last = -1;
        const auto marks = markers();
        for (int i = 0; i < static_cast<int>(marks.size()) && marks[i].position <= offset; ++i) last = i;
    } else {
        ensureLexed();
        const CTextLine* below = next();
        // The stack with which the next line is entered is the state at the end of this one; the
        // last line works it out from its own marks.
        running = below ? below->entryStack() : GetStateAt(length()).stack;
        last = static_cast<int>(markers().size()) - 1;
    }
    for (int i = last; i >= 0; --i) {
        const CSpanMarker& m = markers()[static_cast<std::size_t>(i)];
        if (m.entry() == 0) continue;
        if (m.start()) {
            if (spanIndexOf(m.entry()) == target && running.depth == targetDepth) return &m;
            running.pop();
        } else {
            running.push(m.entry());
        }
    }
    return nullptr;
}

bool CTextLine::IsAtSpanEnd(int offset) {
    ensureLexed();
    for (const CSpanMarker& m : markers())
        if (m.position >= offset) return !m.start() && m.entry() != 0 && m.position == offset;
    return false;
}

// Goes by the text before the offset and not by marks, so it also holds where a child's delimiter
// is written but has opened no span.
bool CTextLine::IsAfterChildStart(int offset) {
    const State s = GetStateAt(offset);
    const CSpan* top = styles().spanAt(spanIndexOf(s.stack.top()));
    for (const CSpan* child : top->allowedSpans())
        if (child->EndsWithStartDelimiter(text(), offset)) return true;
    return false;
}

QString CTextLine::GetClosingTextAt(int offset) {
    const SpanStackEntry top = GetStateAt(offset).stack.top();
    return styles().spanAt(spanIndexOf(top))->GetClosingText(keywordIdOf(top));
}

bool CTextLine::lexed() const {
    LexState* s = lexState();
    // A destroyed keyword anywhere ends the validity of the marks, since keyword marks are
    // resolved back to keyword objects.
    if (!s || !s->lexed || s->keywordEpoch != CKeyword::destroyedCount() || s->lexEpoch != styles().relexEpoch()) {
        return false;
    }
    const std::uint32_t now = styles().keywordEpoch();
    if (s->wordEpoch == now) return true;
    // Changed keywords matter only if they touch this line's text. If not, the stamp moves up to
    // the current epoch, so the same changes are not checked again.
    if (styles().keywordsTouch(s->wordEpoch, text())) return false;
    s->wordEpoch = now;
    return true;
}

bool CTextLine::Lex() { return LineLexer::Lex(*this); }

bool CTextLine::LexEndState() { return LineLexer::Lex(*this, false); }

void CTextLine::keepMarks(const std::vector<CSpanMarker>& marks, bool keep) {
    static_assert(sizeof(LexState) == kLexHeader);
    // The old block goes first and m_lex becomes 0. With keep false, or if taking the new block
    // throws, the line simply counts as not lexed.
    dropMarks();
    if (!keep) return;
    m_lex = pool().take(lexBytes(marks.size()));
    auto* s = static_cast<LexState*>(pool().at(m_lex));
    const CEditorStyles& st = styles();
    s->keywordEpoch = CKeyword::destroyedCount();
    s->wordEpoch = st.keywordEpoch();
    s->lexEpoch = st.relexEpoch();
    s->count = static_cast<std::uint32_t>(marks.size());
    s->lexed = 1;
    std::uninitialized_copy(marks.begin(), marks.end(), s->marks());
}

bool CTextLine::Paint(QPainter& painter, const QRect& lineRect, int x0, LineRange selection, LineRange highlight) {
    // The result is that of Lex, or false when the existing marks could be used.
    const bool changed = lexed() ? false : Lex();
    LinePainter::Paint(*this, painter, lineRect, x0, selection, highlight);
    return changed;
}

void CTextLine::ShowCompletionsAt(int offset, CCompletionList& list) {
    if (offset < 0 || offset > length()) return;
    // Takes the state of the character before the caret. At offset 0 that is -1, which no mark
    // precedes, so the line's entry stack is used.
    State s = GetStateAt(offset - 1);
    // A span that closes exactly at the caret is popped, so completion there works for the span
    // around it.
    if (s.nextMark && !s.nextMark->start() && s.nextMark->entry() != 0 && s.nextMark->position == offset &&
        s.stack.depth > 0)
        s.stack.pop();
    const CSpan* span = styles().spanAt(spanIndexOf(s.stack.top()));
    const int id = keywordIdOf(s.stack.top());
    for (const CSpan* child : span->allowedSpans()) {
        // A child's start delimiter just before the caret offers that child's constraint keywords,
        // even if it has not opened. Children that gave out no ids are passed over.
        if (child->handsOutKeywordIds() && child->EndsWithStartDelimiter(text(), offset)) {
            child->FillCompletionList(-1, list);
            return;
        }
    }
    if (!span->isAttrValueSpan()) {
        if (span->EndsWithStartDelimiter(text(), offset)) span->FillCompletionList(-1, list);
        else if (offset == 0 || chars::isBlank(charAt(offset - 1))) span->FillCompletionList(id, list);
        return;
    }
    // Inside an attribute value the choices come from the set bound to the last keyword before the
    // caret; without such a keyword or set the list is left as it was.
    if (CKeyword* keyword = s.lastKeyword ? styles().markedKeyword(*s.lastKeyword) : nullptr)
        if (CKeywordSet* bound = keyword->boundSet()) bound->FillCompletionList(list);
}

}  // namespace quilltext
