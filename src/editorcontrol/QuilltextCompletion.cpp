// The editor control's completion at the caret: when the list opens, how it follows typing,
// what acceptance inserts, and Ctrl+Enter.
#include "editorcontrol/CQuilltextCtrl.h"

#include "editorcontrol/CCompletionList.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CTextLine.h"
#include "editorcontrol/CharClass.h"

namespace quilltext {

// Counts a pending completion down by one a tick, so a delay of 3 opens the list on the third.
// OpenCompletion(-1) stores -1 as the new count, which the test for a positive value treats as
// idle.
void CQuilltextCtrl::TimerTick() {
    if (m_dragScrolling) dragTo(m_lastMouse, true);
    if (m_completionDelay > 0 && --m_completionDelay == 0) OpenCompletion(-1);
}

// A positive delay only records the caret as the start and leaves the opening to TimerTick(); 0
// opens at once. A negative delay opens at the start recorded earlier, so that what was typed
// since then serves as the prefix.
void CQuilltextCtrl::OpenCompletion(int delay) {
    m_completionDelay = delay;
    if (delay >= 0) {
        m_completionStart = m_cursor;
        if (delay > 0) return;
    } else {
        m_completionStart = clamped(m_completionStart);
    }
    CTextLine* line = m_completionStart.textLine;
    m_completion->SetDescriptionColumn(false);
    m_buffer.EnsureEntryState(line);
    // A new content, which keeps the rows when it is made of the same keyword sets as before.
    m_completion->BeginFill();
    line->ShowCompletionsAt(m_completionStart.offset, *m_completion);
    m_completion->EndFill();
    if (m_completion->itemCount() == 0) return;
    const QPoint point(line->XFromOffset(m_completionStart.offset) - m_firstVisibleColumn * m_charWidth,
                       (m_completionStart.line - m_firstVisible.line) * m_lineHeight);
    m_completion->Place(point, clientRect(), m_lineHeight);
    if (m_cursor.line != m_completionStart.line || m_cursor.offset != m_completionStart.offset) {
        NarrowCompletion();
        // Narrowing may have accepted an item: the list opens again for what follows it.
        if (m_completionDelay > 0) return;
    } else if (m_completion->itemCount() == 1) {
        m_completion->SelectFirst();
    }
    m_completion->ShowList();
}

// A prefix that is shorter than two characters or ends in a word character only moves the
// selection. Otherwise the last character may accept the item: after "foo(" the list is searched
// for "foo", and the item found is accepted if its set's suffix begins with "(".
void CQuilltextCtrl::NarrowCompletion() {
    const QString prefix =
        m_cursor.textLine->GetRangeText(m_completionStart.offset, m_cursor.offset, CTextLine::kAllTabs);
    if (prefix.size() < 2 || chars::isWordChar(prefix.back())) {
        m_completion->SelectPrefix(prefix);
        return;
    }
    m_completion->SelectPrefix(prefix.chopped(1));
    QString name;
    const auto keyword = m_completion->GetSelected(name);
    if (!keyword || !keyword->keywordSet()) return;
    QString suffix;
    keyword->keywordSet()->SplitSuffix(suffix);
    if (!suffix.isEmpty() && suffix.front() == prefix.back()) AcceptCompletion(false);
}

// Returns the net growth of the text before the caret, leaving out any closing text or blank added
// later. With the start at 4, the caret at 6, a name of 5 characters and the suffix "()", that is
// 5 + 2 + 4 - 6 = 5. It has to be computed before the cursor is moved back to the start.
int CQuilltextCtrl::AcceptCompletion(bool addBlank) {
    if (!m_completion->listVisible()) return kNothingAccepted;
    QString name;
    const auto keyword = m_completion->GetSelected(name);
    m_completion->HideList();
    if (!keyword) return kNothingAccepted;
    CKeywordSet* set = keyword->keywordSet();
    QString suffix;
    const int caret = set ? set->SplitSuffix(suffix) : 0;
    // If the caret has left the line of the start, nothing is replaced and the name goes in at the
    // caret.
    const TextPosition start = m_completionStart.line == m_cursor.line
                                   ? TextPosition{m_cursor.line, std::min(m_completionStart.offset, m_cursor.offset),
                                                  m_cursor.textLine}
                                   : m_cursor;
    CTextLine* line = start.textLine;
    const int result = static_cast<int>(name.size() + suffix.size()) + start.offset - m_cursor.offset;
    m_undoText.clear();
    line->DeleteRange(start.offset, m_cursor.offset);
    m_undoStart = m_undoEnd = m_cursor = start;
    InsertTextAt(name + suffix, m_cursor, InsertMode::OneLine);
    // With a start of 4, a name of 5 and a suffix caret of 1, the cursor lands at 10, between the
    // brackets of "()".
    m_cursor.offset = std::min(start.offset + static_cast<int>(name.size()) + caret, line->length());
    if (m_selection) {
        ClearSelection();
    } else {
        QString extra;
        const CKeywordSet* bound = keyword->boundSet();
        if (set && set->isConstraint() && (!bound || bound->keywords().empty()))
            extra = line->GetClosingTextAt(m_cursor.offset - 1);
        if (suffix.isEmpty() && addBlank) extra += QLatin1Char(' ');
        // A closing tag on a line of its own goes in as lines: no stored line holds a break.
        const bool lines = extra.contains(QLatin1Char('\r')) || extra.contains(QLatin1Char('\n'));
        if (!extra.isEmpty()) InsertTextAt(extra, m_cursor, lines ? InsertMode::ManyLines : InsertMode::OneLine);
    }
    EnsureVisible(m_cursor, kHorizontal);
    RelexLine();
    // The positive delay also tells an OpenCompletion() that is still narrowing to stop before it
    // shows the list.
    OpenCompletion(1);
    return result;
}

// The position is copied before acceptance because AcceptCompletion() may leave the cursor inside
// the suffix. Adding the growth moves the copy behind the whole accepted text: 6 + 5 = 11 in the
// case of a two-character prefix replaced by seven characters.
void CQuilltextCtrl::InsertClosingText() {
    TextPosition p = m_cursor;
    const int grown = AcceptCompletion(false);
    if (grown != kNothingAccepted) p.offset += grown;
    const QString text = p.textLine->GetClosingTextAt(p.offset);
    InsertTextAt(text, p, InsertMode::ManyLines);
    if (p.textLine->Lex() && p.textLine->next()) m_buffer.MarkFollowing(p.textLine->next());
    viewport()->update();
}

}  // namespace quilltext
