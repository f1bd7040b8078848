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
    if (m.entry == 0) return;
    if (m.start()) stack.push(m.entry);
    else stack.pop();
}
}  // namespace

const SpanStack CTextLine::kEmptyStack;

// Marks are copied as bytes into the line's own block.
static_assert(std::is_trivially_copyable_v<CSpanMarker> && std::is_trivially_destructible_v<CSpanMarker>);

CTextLine::CTextLine(QStringView text, CEditorStyles* styles) : m_styles(styles) {
    qsizetype n = 0;
    while (n < text.size() && text[n] == kTab) ++n;
    m_tabCount = static_cast<int>(n);
    m_text.assign(text.mid(n));
}

void CTextLine::changed(int sizeBefore) {
    if (m_owner) m_owner->lineChanged(*this, size() - sizeBefore);
}

void CTextLine::setTabCount(int n) {
    const int before = size();
    m_tabCount = n;
    changed(before);
}

CTextLine::~CTextLine() { ::operator delete(m_marks); }

void CTextLine::takeLeadingTabs() {
    const int n = m_text.leadingTabs();
    if (n == 0) return;
    m_tabCount += n;
    m_text.remove(0, n);
}

QString CTextLine::GetFullText() const {
    QString out(m_tabCount, kTab);
    m_text.appendTo(out);
    return out;
}

QString CTextLine::GetRangeText(int start, int end, int omitTabs) const {
    if (start >= end) return QString();
    const int from = std::max(start, 0);
    QString out = m_text.mid(from, std::max(0, std::min(end, length()) - from));
    if (start <= 0 && omitTabs < m_tabCount) out.prepend(QString(m_tabCount - std::max(omitTabs, 0), kTab));
    return out;
}

void CTextLine::AppendText(const QString& text) {
    const int before = size();
    m_text.append(text);
    m_lexed = false;
    changed(before);
}

void CTextLine::InsertAt(int offset, const QString& text) {
    const int before = size();
    m_text.insert(std::max(offset, 0), text);
    m_lexed = false;
    changed(before);
}

CTextLine* CTextLine::Split(int offset) {
    const int before = size();
    offset = std::max(offset, 0);
    // The tail's own leading tabs give way to the line's tab count.
    auto* tail = new CTextLine(offset < length() ? m_text.mid(offset, length() - offset) : QString(), m_styles);
    tail->m_tabCount = m_tabCount;
    if (offset < length()) m_text.truncate(offset);
    m_lexed = false;
    changed(before);
    return tail;
}

void CTextLine::Join(const CTextLine& other) {
    const int before = size();
    if (!m_text.isEmpty()) {
        m_text.append(QStringView(other.m_text.toString()));
    } else {
        m_tabCount = other.m_tabCount;
        m_text = other.m_text;
    }
    m_lexed = false;
    changed(before);
}

void CTextLine::DeleteChar(int offset) {
    if (offset < 0 || offset >= length()) return;
    const int before = size();
    m_text.remove(offset, 1);
    if (offset == 0) takeLeadingTabs();
    m_lexed = false;
    changed(before);
}

void CTextLine::DeleteRange(int start, int end) {
    const int before = size();
    const int from = std::max(start, 0);
    const int to = std::max(std::min(end, length()), from);
    m_text.remove(from, to - from);
    if (start == 0) takeLeadingTabs();
    m_lexed = false;
    changed(before);
}

int CTextLine::charWidthAt(int x, QChar c) const {
    if (c != kTab) return m_styles->charWidth();
    const int t = std::max(m_styles->tabWidth(), 1);
    return t - x % t;
}

bool CTextLine::isPlain() const { return m_text.isAscii(); }

int CTextLine::XFromOffset(int n) const {
    if (!isPlain()) return m_tabCount * m_styles->tabWidth() + m_styles->MeasuredX(text(), std::min(n, length()));
    int x = m_tabCount * m_styles->tabWidth();
    const int count = std::min(n, length());
    for (int i = 0; i < count; ++i) x += charWidthAt(x, m_text[i]);
    return x;
}

int CTextLine::OffsetFromX(int x) const {
    if (!isPlain()) return m_styles->MeasuredOffset(text(), x - m_tabCount * m_styles->tabWidth());
    const int w = m_styles->charWidth();
    int width = m_tabCount * m_styles->tabWidth();
    for (int i = 1; i <= length(); ++i) {
        width += charWidthAt(width, m_text[i - 1]);
        if (width >= x + w / 2) return i - 1;
    }
    return length();
}

int CTextLine::WordStartAt(int offset) const {
    int i = std::min(offset, length() - 1);
    while (i >= 1 && !chars::isWordChar(m_text[i])) --i;
    if (i < 1) return 0;
    while (i >= 1 && chars::isWordChar(m_text[i - 1])) --i;
    return i;
}

int CTextLine::WordEndAt(int offset) const {
    int i = std::max(offset, 0);
    while (i < length() && chars::isWordChar(m_text[i])) ++i;
    return i;
}

int CTextLine::NextWordStart(int offset) const {
    int i = WordEndAt(offset);
    while (i < length() && !chars::isWordChar(m_text[i])) ++i;
    return i;
}

CTextLine::State CTextLine::GetStateAt(int offset) {
    ensureLexed();
    State s;
    s.stack = *m_entry;
    for (const CSpanMarker& m : markers()) {
        if (m.position > offset) {
            s.nextMark = &m;
            break;
        }
        if (m.keyword) s.lastKeyword = &m;
        replay(s.stack, m);
    }
    return s;
}

CKeyword* CTextLine::KeywordAt(int offset, SpanStack* stack) {
    const State s = GetStateAt(offset);
    if (stack) *stack = s.stack;
    const CSpanMarker* k = s.lastKeyword;
    if (k && k->position <= offset && offset < k->position + k->length()) return k->keyword;
    return nullptr;
}

const CSpanMarker* CTextLine::FindSpanEnd(const SpanStack& stack, int offset) {
    const int target = spanIndexOf(stack.top());
    const int targetDepth = stack.depth;
    SpanStack running = GetStateAt(offset).stack;
    for (const CSpanMarker& m : markers()) {
        if (m.position <= offset || m.entry == 0) continue;
        if (!m.start()) {
            if (spanIndexOf(m.entry) == target && running.depth == targetDepth) return &m;
            running.pop();
        } else {
            running.push(m.entry);
        }
    }
    return nullptr;
}

const CSpanMarker* CTextLine::FindSpanStart(const SpanStack& stack, int offset) {
    const int target = spanIndexOf(stack.top());
    const int targetDepth = stack.depth;
    SpanStack running;
    int last;  // the index of the last mark taken into the running state
    if (offset >= 0 && offset < length()) {
        running = GetStateAt(offset).stack;
        last = -1;
        for (int i = 0; i < static_cast<int>(m_markCount) && m_marks[i].position <= offset; ++i) last = i;
    } else {
        ensureLexed();
        running = next ? *next->m_entry : GetStateAt(length()).stack;
        last = static_cast<int>(m_markCount) - 1;
    }
    for (int i = last; i >= 0; --i) {
        const CSpanMarker& m = m_marks[i];
        if (m.entry == 0) continue;
        if (m.start()) {
            if (spanIndexOf(m.entry) == target && running.depth == targetDepth) return &m;
            running.pop();
        } else {
            running.push(m.entry);
        }
    }
    return nullptr;
}

bool CTextLine::IsAtSpanEnd(int offset) {
    ensureLexed();
    for (const CSpanMarker& m : markers())
        if (m.position >= offset) return !m.start() && m.entry != 0 && m.position == offset;
    return false;
}

bool CTextLine::IsAfterChildStart(int offset) {
    const State s = GetStateAt(offset);
    const CSpan* top = m_styles->spanAt(spanIndexOf(s.stack.top()));
    for (const CSpan* child : top->allowedSpans())
        if (child->EndsWithStartDelimiter(text(), offset)) return true;
    return false;
}

QString CTextLine::GetClosingTextAt(int offset) {
    const SpanStackEntry top = GetStateAt(offset).stack.top();
    return m_styles->spanAt(spanIndexOf(top))->GetClosingText(keywordIdOf(top));
}

bool CTextLine::lexed() const {
    if (!m_lexed || m_keywordEpoch != CKeyword::destroyedCount() || m_lexEpoch != m_styles->relexEpoch()) {
        return false;
    }
    const std::uint32_t now = m_styles->keywordEpoch();
    if (m_wordEpoch == now) return true;
    if (m_styles->keywordsTouch(m_wordEpoch, text())) return false;
    m_wordEpoch = now;
    return true;
}

bool CTextLine::Lex() { return LineLexer::Lex(*this); }

bool CTextLine::LexEndState() { return LineLexer::Lex(*this, false); }

void CTextLine::keepMarks(const std::vector<CSpanMarker>& marks, bool keep) {
    if (keep) {
        if (marks.size() != m_markCount) {
            ::operator delete(m_marks);
            m_marks = marks.empty() ? nullptr
                                    : static_cast<CSpanMarker*>(::operator new(marks.size() * sizeof(CSpanMarker)));
            m_markCount = static_cast<std::uint32_t>(marks.size());
        }
        std::uninitialized_copy(marks.begin(), marks.end(), m_marks);
    } else {
        ::operator delete(m_marks);
        m_marks = nullptr;
        m_markCount = 0;
        m_lexed = false;
    }
}

bool CTextLine::Paint(QPainter& painter, const QRect& lineRect, int x0, LineRange selection, LineRange highlight) {
    const bool changed = lexed() ? false : Lex();
    LinePainter::Paint(*this, painter, lineRect, x0, selection, highlight);
    return changed;
}

void CTextLine::ShowCompletionsAt(int offset, CCompletionList& list) {
    if (offset < 0 || offset > length()) return;
    State s = GetStateAt(offset - 1);
    if (s.nextMark && !s.nextMark->start() && s.nextMark->entry != 0 && s.nextMark->position == offset &&
        s.stack.depth > 0)
        s.stack.pop();
    const CSpan* span = m_styles->spanAt(spanIndexOf(s.stack.top()));
    const int id = keywordIdOf(s.stack.top());
    for (const CSpan* child : span->allowedSpans()) {
        if (child->handsOutKeywordIds() && child->EndsWithStartDelimiter(text(), offset)) {
            child->FillCompletionList(-1, list);
            return;
        }
    }
    if (!span->isAttrValueSpan()) {
        if (span->EndsWithStartDelimiter(text(), offset)) span->FillCompletionList(-1, list);
        else if (offset == 0 || chars::isBlank(m_text[offset - 1])) span->FillCompletionList(id, list);
        return;
    }
    if (s.lastKeyword && s.lastKeyword->keyword)
        if (CKeywordSet* bound = s.lastKeyword->keyword->boundSet()) bound->FillCompletionList(list);
}

}  // namespace quilltext
