#pragma once
// One line of the text: its characters after the leading tabs, the number of those tabs,
// the span stack in force where it begins, and, once lexed, the marks of its spans and
// keywords. A line's record, text and marks live in the line pool of its styles; a buffer
// holds its lines in order.
#include "editorcontrol/CEditorStyles.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/LineText.h"
#include "editorcontrol/SpanStack.h"
#include "editorcontrol/TextBuffer.h"

#include <QString>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

class QPainter;
class QRect;

namespace quilltext {

class CCompletionList;
class CEditorStyles;
class TextBuffer;

// A mark in a line: a span start or end, or a keyword. Eight bytes, for every mark of every
// lexed line: a keyword is known by its number among those the lines of its styles found
// (`CEditorStyles::markedKeyword`).
struct CSpanMarker {
    static constexpr int kMaxLength = 0x3FFF;  // longer marks are recorded this long

    static CSpanMarker spanMark(int position, int length, bool start, SpanStackEntry entry) {
        return CSpanMarker(position, length, start ? kStart : 0, entry);
    }
    static CSpanMarker keywordMark(int position, int length, std::uint16_t number) {
        return CSpanMarker(position, length, kStart | kKeyword, number);
    }

    int length() const { return m_bits & kMaxLength; }
    // A span start or a keyword; false for a span end.
    bool start() const { return (m_bits & kStart) != 0; }
    bool isKeyword() const { return (m_bits & kKeyword) != 0; }
    // Pushed (start) or popped (end); 0 for a keyword.
    SpanStackEntry entry() const { return isKeyword() ? SpanStackEntry(0) : m_payload; }
    std::uint16_t keywordNumber() const { return isKeyword() ? m_payload : std::uint16_t(0); }

    int position;

private:
    static constexpr std::uint16_t kKeyword = 0x4000;
    static constexpr std::uint16_t kStart = 0x8000;
    CSpanMarker(int position, int length, std::uint16_t flags, std::uint16_t payload)
        : position(position),
          m_bits(static_cast<std::uint16_t>((length > kMaxLength ? kMaxLength : length) | flags)), m_payload(payload) {}

    std::uint16_t m_bits;
    std::uint16_t m_payload;
};

// A range of offsets within one line; (0, 0) is none.
struct LineRange {
    int start = 0;
    int end = 0;
    bool none() const { return start == 0 && end == 0; }
};

class CTextLine {
public:
    // What the lexed state holds at an offset.
    struct State {
        SpanStack stack;
        const CSpanMarker* lastKeyword = nullptr;  // the last keyword mark at or before the offset
        const CSpanMarker* nextMark = nullptr;     // the first mark after it
    };

    static constexpr int kAllTabs = 1000;

    CTextLine(QStringView text, CEditorStyles* styles);
    ~CTextLine();
    CTextLine(const CTextLine&) = delete;
    CTextLine& operator=(const CTextLine&) = delete;
    // A line on the heap takes a record of its styles' pool; it goes back there when deleted.
    static CTextLine* create(QStringView text, CEditorStyles* styles);
    static void* operator new(std::size_t) = delete;
    static void operator delete(CTextLine* line, std::destroying_delete_t);

    QString GetFullText() const;
    QString GetRangeText(int start, int end, int omitTabs) const;
    void AppendText(const QString& text);
    void InsertAt(int offset, const QString& text);
    // A new, unlinked line holding the text from the offset on.
    CTextLine* Split(int offset);
    void Join(const CTextLine& other);
    void DeleteChar(int offset);
    void DeleteRange(int start, int end);
    void ResetEntryState() { m_entry = 0; }

    // A line whose characters each fit a cell (CEditorStyles::fitsCell) takes one character
    // width a character; any other (combining marks, pairs beyond the basic plane, wide or
    // right-to-left characters) is measured as its text is shaped.
    int XFromOffset(int n) const;
    int OffsetFromX(int x) const;
    bool isPlain() const;

    int WordStartAt(int offset) const;
    int WordEndAt(int offset) const;
    int NextWordStart(int offset) const;

    State GetStateAt(int offset);
    CKeyword* KeywordAt(int offset, SpanStack* stack = nullptr);
    const CSpanMarker* FindSpanEnd(const SpanStack& stack, int offset);
    const CSpanMarker* FindSpanStart(const SpanStack& stack, int offset);
    bool IsAtSpanEnd(int offset);
    bool IsAfterChildStart(int offset);
    QString GetClosingTextAt(int offset);

    // Rebuilds the marks; true when a different entry stack went into the next line.
    bool Lex();
    // The same for the next line's entry stack alone: the line keeps no marks and is lexed
    // again when it is shown or asked about (lines passed on the way to another hold none).
    bool LexEndState();
    bool Paint(QPainter& painter, const QRect& lineRect, int x0, LineRange selection, LineRange highlight);
    void ShowCompletionsAt(int offset, CCompletionList& list);

    QString text() const { return m_text.mid(pool(), 0, length()); }
    // Characters from on, at most n of them.
    QString textMid(int from, int n) const { return m_text.mid(pool(), from, n); }
    void appendTextTo(QString& out) const { m_text.appendTo(pool(), out); }
    QChar charAt(int i) const { return m_text.at(pool(), i); }
    bool isEmpty() const { return m_text.empty(); }
    int tabCount() const { return static_cast<int>(m_tabs & kTabMask); }
    void setTabCount(int n);
    int length() const { return m_text.size(pool()); }
    // The marks match the text and the entry state, and every keyword they show still exists
    // (a keyword of a set that tells nobody may go without a relex being asked for).
    // Keywords that came or went since the line was lexed count only when the line holds
    // their names.
    bool lexed() const;
    void clearLexed();
    // Both flags count only since the styles last asked for every line to be lexed again.
    bool entryStateValid() const { return (m_tabs & kEntryValid) && m_entryEpoch == styles().relexEpoch(); }
    void setEntryStateValid(bool valid) {
        m_tabs = valid ? (m_tabs | kEntryValid) : (m_tabs & ~kEntryValid);
        m_entryEpoch = styles().relexEpoch();
    }
    const SpanStack& entryStack() const { return styles().stackAt(m_entry); }
    std::span<const CSpanMarker> markers() const;
    CEditorStyles& styles() const {
        return (m_owner & 1) ? *reinterpret_cast<CEditorStyles*>(m_owner & ~std::uintptr_t(1)) : ownerStyles();
    }
    // The lines before and after it in the buffer that holds it; none past either end.
    CTextLine* next() const;
    CTextLine* previous() const;

private:
    friend class LineLexer;
    friend class TextBuffer;
    // Tells the buffer that holds the line how much longer it got.
    void changed(int sizeBefore);
    int size() const { return tabCount() + length(); }
    void ensureLexed() {
        if (!lexed()) Lex();
    }
    void keepMarks(const std::vector<CSpanMarker>& marks, bool keep);
    // Moves tab characters at the start of the text into the tab count.
    void takeLeadingTabs();
    int charWidthAt(int x, QChar c) const;

    static constexpr std::uint32_t kTabMask = 0x7FFFFFFFu;
    static constexpr std::uint32_t kEntryValid = 0x80000000u;
    // The buffer that holds it, or none.
    TextBuffer* owner() const { return (m_owner & 1) ? nullptr : reinterpret_cast<TextBuffer*>(m_owner); }
    void setOwner(TextBuffer* buffer);
    // Sets the tab count without telling the owner.
    void storeTabCount(int n) { m_tabs = (m_tabs & kEntryValid) | (static_cast<std::uint32_t>(n < 0 ? 0 : n) & kTabMask); }
    CEditorStyles& ownerStyles() const;
    LinePool& pool() const { return styles().linePool(); }
    struct LexState;
    LexState* lexState() const;
    void dropMarks();

    // 32 bytes, for every line of the text.
    std::uintptr_t m_owner;  // the buffer that holds it, or its styles with bit 0 set
    LineText m_text;
    LinePool::Handle m_lex = 0;  // the marks and when they were made
    std::uint32_t m_entry = 0;   // the number of its entry stack among the styles' shared ones
    std::uint32_t m_entryEpoch = 0;
    int m_index = 0;  // its place in the owner's array while that is up to date
    std::uint32_t m_tabs = 0;  // the tab count, and whether the entry state is valid
};

inline CEditorStyles& CTextLine::ownerStyles() const { return reinterpret_cast<TextBuffer*>(m_owner)->styles(); }

}  // namespace quilltext
