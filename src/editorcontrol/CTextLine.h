#pragma once
// One line of the text: its characters after the leading tabs, the number of those tabs,
// the span stack in force where it begins, and, once lexed, the marks of its spans and
// keywords. Lines form the control's doubly linked list.
#include "editorcontrol/CEditorStyles.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/LineText.h"
#include "editorcontrol/SpanStack.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class QPainter;
class QRect;

namespace quilltext {

class CCompletionList;
class CEditorStyles;
class TextBuffer;

// A mark in a line: a span start or end, or a keyword. Kept in 16 bytes: every lexed
// line holds its marks.
struct CSpanMarker {
    static constexpr int kMaxLength = 0x7FFF;  // longer marks are recorded this long

    CSpanMarker(int position, int length, bool start, SpanStackEntry entry, CKeyword* keyword)
        : keyword(keyword), position(position), entry(entry),
          m_lengthAndStart(static_cast<std::uint16_t>((length > kMaxLength ? kMaxLength : length) | (start ? 0x8000 : 0))) {}

    int length() const { return m_lengthAndStart & kMaxLength; }
    // A span start or a keyword; false for a span end.
    bool start() const { return (m_lengthAndStart & 0x8000) != 0; }

    CKeyword* keyword;  // the keyword found (keyword marks only)
    int position;
    SpanStackEntry entry;  // pushed (start) or popped (end); 0 for a keyword

private:
    std::uint16_t m_lengthAndStart;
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

    QString GetFullText() const;
    QString GetRangeText(int start, int end, int omitTabs) const;
    void AppendText(const QString& text);
    void InsertAt(int offset, const QString& text);
    // A new, unlinked line holding the text from the offset on.
    CTextLine* Split(int offset);
    void Join(const CTextLine& other);
    void DeleteChar(int offset);
    void DeleteRange(int start, int end);
    void ResetEntryState() { m_entry = &kEmptyStack; }

    // A line of plain ASCII takes one character width a character; any other is measured as
    // drawn.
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

    QString text() const { return m_text.toString(); }
    const LineText& chars() const { return m_text; }
    int tabCount() const { return m_tabCount; }
    void setTabCount(int n);
    int length() const { return m_text.size(); }
    // The marks match the text and the entry state, and every keyword they show still exists
    // (a keyword of a set that tells nobody may go without a relex being asked for).
    // Keywords that came or went since the line was lexed count only when the line holds
    // their names.
    bool lexed() const;
    void clearLexed() { m_lexed = false; }
    // Both flags count only since the styles last asked for every line to be lexed again.
    bool entryStateValid() const { return m_entryValid && m_entryEpoch == m_styles->relexEpoch(); }
    void setEntryStateValid(bool valid) {
        m_entryValid = valid;
        m_entryEpoch = m_styles->relexEpoch();
    }
    const SpanStack& entryStack() const { return *m_entry; }
    std::span<const CSpanMarker> markers() const { return {m_marks, m_markCount}; }
    CEditorStyles& styles() const { return *m_styles; }

    CTextLine* next = nullptr;
    CTextLine* previous = nullptr;

private:
    friend class LineLexer;
    friend class TextBuffer;
    // Tells the buffer that holds the line how much longer it got.
    void changed(int sizeBefore);
    int size() const { return m_tabCount + length(); }
    void ensureLexed() {
        if (!lexed()) Lex();
    }
    void keepMarks(const std::vector<CSpanMarker>& marks, bool keep);
    // Moves tab characters at the start of the text into the tab count.
    void takeLeadingTabs();
    int charWidthAt(int x, QChar c) const;

    // Ordered so that no padding is left: every line of the text has one.
    TextBuffer* m_owner = nullptr;
    CEditorStyles* m_styles;
    static const SpanStack kEmptyStack;
    const SpanStack* m_entry = &kEmptyStack;  // shared through the styles
    CSpanMarker* m_marks = nullptr;            // exactly m_markCount of them
    LineText m_text;
    int m_index = 0;  // its number in the owner's index while that is up to date
    int m_tabCount = 0;
    std::uint32_t m_keywordEpoch = 0;
    mutable std::uint32_t m_wordEpoch = 0;
    std::uint32_t m_lexEpoch = 0;
    std::uint32_t m_entryEpoch = 0;
    std::uint32_t m_markCount = 0;
    bool m_entryValid = false;
    bool m_lexed = false;
};

}  // namespace quilltext
