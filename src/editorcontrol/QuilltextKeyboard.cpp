// The editor control's keyboard: the routing of key events, the key-down and character
// handlers, and the hidden entry of the completion list.
#include "editorcontrol/CQuilltextCtrl.h"

#include "editorcontrol/CCompletionList.h"
#include "editorcontrol/CTextLine.h"
#include "editorcontrol/CharClass.h"

#include <QApplication>
#include <QKeyEvent>

namespace quilltext {

namespace vk = platform::ui::vbKey;
using platform::ui::vbShift::Ctrl;

// Returning false tells Qt that focus did not move, so a Tab press goes on to keyPressEvent
// instead of leaving the control.
bool CQuilltextCtrl::focusNextPrevChild(bool) { return false; }  // Tab is the editor's own

void CQuilltextCtrl::keyPressEvent(QKeyEvent* event) {
    if (m_forwardingToList) {
        // A key the list left comes back up to its parent: it was handled by being offered.
        event->accept();
        return;
    }
    m_liveModifiers = event->modifiers();
    const int code = platform::ui::vbKeyCode(event);
    const int shift = platform::ui::vbShiftOf(event->modifiers());
    const int ascii = platform::ui::keyAsciiOf(event);
    event->accept();
    // Two stages follow: pressKey for the key-down, typeChar for the character. Cancelling the
    // first in a KeyDown listener does not stop the second. Arrows, paging keys and Delete return
    // before typeChar, because CharHandler would insert any code from 32 up that they carried.
    switch (code) {
        case vk::Back:
        case vk::Tab:
        case vk::Return:
            pressKey(code, shift);
            typeChar(ascii);
            return;
        case vk::Space:
            // An accepted entry uses up the space: neither KeyDown nor KeyPress is raised and no
            // blank is typed. If nothing was accepted, the key takes the ordinary route below.
            if (m_completion->listVisible() && AcceptCompletion(true) != kNothingAccepted) return;
            break;
        case vk::PageUp:
        case vk::PageDown:
        case vk::Up:
        case vk::Down:
            if (m_completion->listVisible()) {
                // sendEvent runs synchronously, and Qt passes a key the list ignores up to its
                // parents, which can re-enter this handler. The flag spans just that call and
                // keeps the key from being forwarded again without end.
                m_forwardingToList = true;
                QApplication::sendEvent(m_completion, event);
                m_forwardingToList = false;
                event->accept();
            } else {
                pressKey(code, shift);
            }
            return;
        case vk::Left:
        case vk::Right:
        case vk::Delete:
            pressKey(code, shift);
            return;
        case vk::A:
        case vk::C:
        case vk::V:
        case vk::X:
        case vk::Z:
            if (shift & Ctrl) {
                pressKey(code, shift);
                return;
            }
            break;
        default: break;
    }
    if (code != 0) pressKey(code, shift);
    if (ascii != 0) typeChar(ascii);
}

void CQuilltextCtrl::keyReleaseEvent(QKeyEvent* event) {
    platform::ui::KeyArgs args{platform::ui::vbKeyCode(event), platform::ui::vbShiftOf(event->modifiers())};
    if (args.KeyCode != 0) emit KeyUp(args);
    event->accept();
}

// The arguments are read back after the signal: a listener that sets KeyCode to 0 cancels the key,
// and one that changes it has the new key handled instead.
void CQuilltextCtrl::pressKey(int keyCode, int shift) {
    platform::ui::KeyArgs args{keyCode, shift};
    emit KeyDown(args);
    if (args.KeyCode != 0) KeyDownHandler(args.KeyCode, args.Shift);
}

void CQuilltextCtrl::typeChar(int keyAscii) {
    platform::ui::KeyAsciiArgs args{keyAscii};
    emit KeyPress(args);
    if (args.KeyAscii != 0) CharHandler(args.KeyAscii);
}

// ---- key-down handler ------------------------------------------------------------------

void CQuilltextCtrl::KeyDownHandler(int keyCode, int shift) {
    if (keyCode != vk::Up && keyCode != vk::Down) m_rememberedColumn = -1;
    // Ctrl is taken from ctrlHeld(), not from the shift argument, which only the Escape case
    // reads. A listener that rewrites Shift therefore leaves navigation and the clipboard keys as
    // they were.
    const bool ctrl = ctrlHeld();
    // Kept because navigate overwrites m_cursor, while navigationEnd needs the old place as the
    // fixed end of a new Shift selection.
    const TextPosition before = m_cursor;
    if (navigate(keyCode, ctrl)) {
        navigationEnd(before);
        return;
    }
    switch (keyCode) {
        case vk::Delete:
            if (m_selection) {
                DeleteSelection();
            } else if (m_cursor.offset < m_cursor.textLine->length()) {
                DeleteCharAtCursor();
            } else {
                const CTextLine* lower = m_cursor.textLine->next();
                // The lower line's tabs go with the line break, so that undo gives them back;
                // an empty upper line takes the lower line's tabs, and gets its own back.
                const int lowerTabs = lower ? lower->tabCount() : 0;
                const int upperTabs = m_cursor.textLine->tabCount();
                const bool emptyUpper = m_cursor.textLine->isEmpty();
                // JoinLines returns no result, so its conditions are tested here. This has to
                // happen before the call, which deletes lower and can alter the upper line's tabs.
                const bool joins = !m_locked && lower;
                JoinLines(m_cursor, true);
                if (joins) {
                    // With two tabs on the lower line the record is CR LF plus two tabs. Start and
                    // end are the same place, so Undo removes nothing and only puts this text back
                    // at the seam.
                    m_undoText = QStringLiteral("\r\n") + QString(lowerTabs, QLatin1Char('\t'));
                    m_undoStart = m_undoEnd = m_cursor;
                    // The text and place act as a key: Undo applies upperTabs only when both still
                    // match, so a record left over from an earlier join does not touch another
                    // edit's line.
                    m_undoTabs = emptyUpper ? std::optional(UndoTabs{m_undoText, m_cursor, upperTabs}) : std::nullopt;
                }
            }
            emit Change();
            return;
        case vk::A:
            if (ctrl) SelectAll();
            return;
        case vk::C:
        case vk::V:
        case vk::X:
        case vk::Z:
            // Plain letters also come through here on their way to CharHandler, which types them.
            if (!ctrl) return;
            if (keyCode == vk::C) Copy();
            else if (keyCode == vk::V) Paste();
            else if (keyCode == vk::X) Cut();
            else {
                Undo();
                if (m_cursor.textLine->IsAfterChildStart(m_cursor.offset)) OpenCompletion(0);
            }
            emit Change();
            return;
        case vk::F2:
            if (ctrl) ClickHyperlink();
            return;
        case vk::Escape:
            if (shift & platform::ui::vbShift::Shift) hiddenEntry();
            else escapeKey();
            return;
        default: return;
    }
}

// Moves m_cursor and scrolls, but leaves the selection to navigationEnd. The result is true for
// every key it knows, even when the caret cannot move, so Right at the end of the text still
// clears a selection.
bool CQuilltextCtrl::navigate(int keyCode, bool ctrl) {
    CTextLine* line = m_cursor.textLine;
    switch (keyCode) {
        case vk::Left:
            if (m_cursor.offset > 0) {
                // The step left comes before the word search, so Ctrl+Left also gets away from a
                // caret that already stands at a word's start.
                --m_cursor.offset;
                if (ctrl) m_cursor.offset = line->WordStartAt(m_cursor.offset);
                PlaceCaret(m_cursor);
                if (m_caret.x() < 0) EnsureVisible(m_cursor, kHorizontal);
            } else if (m_cursor.line > 0) {
                // A position carries both the line number and the line pointer, and the two must
                // change together. A line number above 0 means that previous() exists.
                m_cursor = TextPosition{m_cursor.line - 1, line->previous()->length(), line->previous()};
                EnsureVisible(m_cursor, kHorizontal);
                if (m_caret.y() < 0) VScroll(ScrollCode::LineUp);
            }
            return true;
        case vk::Right:
            if (m_cursor.offset < line->length()) {
                m_cursor.offset = ctrl ? line->NextWordStart(m_cursor.offset) : m_cursor.offset + 1;
                PlaceCaret(m_cursor);
                if (m_caret.x() + m_charWidth > m_clientWidth) EnsureVisible(m_cursor, kHorizontal);
            } else if (line->next()) {
                m_cursor = TextPosition{m_cursor.line + 1, 0, line->next()};
                EnsureVisible(m_cursor, kHorizontal);
                if (m_caret.y() + m_lineHeight > m_clientHeight) VScroll(ScrollCode::LineDown);
            }
            return true;
        case vk::Up:
            if (ctrl) {
                // The search begins one place before the caret, or at the end of the line above
                // when the offset is 0, so it looks behind the current place. At the very start of
                // the text nothing moves.
                TextPosition back = m_cursor;
                if (back.offset > 0) --back.offset;
                else if (line->previous()) back = TextPosition{back.line - 1, line->previous()->length(), line->previous()};
                else return true;
                m_cursor = SpanStartFrom(back);
                EnsureVisible(m_cursor, kHorizontal | kVertical);
            } else if (m_cursor.line > 0) {
                upDown(true);
            }
            return true;
        case vk::Down:
            if (ctrl) {
                m_cursor = SpanEndFrom(m_cursor);
                EnsureVisible(m_cursor, kHorizontal | kVertical);
            } else if (line->next()) {
                upDown(false);
            }
            return true;
        case vk::PageUp:
        case vk::PageDown:
            // The caret point is in view pixels and may leave the view here: with a height of 400,
            // y = 48 becomes -352 on PageUp. PositionFromPoint turns that into a text position and
            // EnsureVisible then scrolls to it.
            m_caret.ry() += keyCode == vk::PageUp ? -m_clientHeight : m_clientHeight;
            m_cursor = PositionFromPoint(m_caret);
            EnsureVisible(m_cursor, kHorizontal | kVertical);
            return true;
        case vk::Home:
            if (ctrl) {
                m_cursor = TextPosition{0, 0, m_buffer.first()};
                EnsureVisible(m_cursor, kHorizontal | kVertical);
            } else {
                // Offsets do not count leading tabs, which are held in tabCount: on a line of two
                // tabs and "foo", offset 0 is just before the f.
                m_cursor.offset = 0;
                EnsureVisible(m_cursor, kHorizontal);
            }
            return true;
        case vk::End:
            if (ctrl) {
                m_cursor = TextPosition{m_buffer.count() - 1, m_buffer.last()->length(), m_buffer.last()};
                EnsureVisible(m_cursor, kHorizontal | kVertical);
            } else {
                m_cursor.offset = line->length();
                EnsureVisible(m_cursor, kHorizontal);
            }
            return true;
        default: return false;
    }
}

// The caller has checked that a line exists in the given direction. The first move from offset 10
// remembers 10 and goes by the point one line away; later moves go by offset, so a 4-character
// line gives 4 and a following 20-character line gives 10 again.
void CQuilltextCtrl::upDown(bool up) {
    if (m_rememberedColumn < 0) {
        m_rememberedColumn = m_cursor.offset;
        m_caret.ry() += up ? -m_lineHeight : m_lineHeight;
        m_cursor = PositionFromPoint(m_caret);
    } else {
        CTextLine* to = up ? m_cursor.textLine->previous() : m_cursor.textLine->next();
        m_cursor = TextPosition{m_cursor.line + (up ? -1 : 1), std::min(m_rememberedColumn, to->length()), to};
        PlaceCaret(m_cursor);
    }
    if (m_caret.x() < 0 || m_caret.x() > m_clientWidth) EnsureVisible(m_cursor, kHorizontal);
    else PlaceCaret(m_cursor);
    if (up && m_caret.y() < 0) VScroll(ScrollCode::LineUp);
    if (!up && m_caret.y() + m_lineHeight > m_clientHeight) VScroll(ScrollCode::LineDown);
}

void CQuilltextCtrl::navigationEnd(const TextPosition& before) {
    HideCompletion();
    if (shiftHeld()) {
        if (!m_selection) startSelectionAt(before);
        ExtendSelection(m_cursor);
    } else if (m_selection) {
        ClearSelection();
    }
    // Raised last, so that listeners find the selection already extended or cleared.
    raiseCursorMove();
}

// ---- character handler -----------------------------------------------------------------

void CQuilltextCtrl::CharHandler(int keyAscii) {
    // This test also covers the direct setTabCount calls below, which make no lock check of their
    // own.
    if (m_locked) {
        beep();
        return;
    }
    CTextLine* line = m_cursor.textLine;
    switch (keyAscii) {
        case 8:
            if (m_selection) {
                DeleteSelection();
                emit Change();
                return;
            }
            if (m_cursor.offset > 0) {
                --m_cursor.offset;
                // The caret must be placed before the deletion: at offset 0 DeleteCharAtCursor
                // derives m_cursor from m_caret, and the old point would give the wrong place.
                // Backspacing c and then b out of "abc" deletes at offsets 2 and 1, and the second
                // is put in front of the first, so the undo text is "bc".
                PlaceCaret(m_cursor);
                DeleteCharAtCursor();
                if (m_completion->listVisible()) {
                    if (m_cursor.offset < m_completionStart.offset) HideCompletion();
                    else NarrowCompletion();
                }
            } else if (line->tabCount() > 0) {
                line->setTabCount(line->tabCount() - 1);
                PlaceCaret(m_cursor);
                if (m_caret.x() < 0) EnsureVisible(m_cursor, kHorizontal);
            } else if (line->previous()) {
                JoinLines(m_cursor, false);
                // The lower line has no tabs in this branch, so the line break alone restores it.
                m_undoText = QStringLiteral("\r\n");
                m_undoStart = m_undoEnd = m_cursor;
            }
            // After a join, line points to a deleted object; from here on only m_cursor.textLine
            // may be used.
            RelexLine();
            if (!m_completion->listVisible() && m_cursor.textLine->IsAfterChildStart(m_cursor.offset)) OpenCompletion(5);
            emit Change();
            return;
        case 9:
            if (AcceptCompletion(false) != kNothingAccepted) {
                emit Change();
                return;
            }
            if (m_selection) {
                BlockIndent(shiftHeld() ? -1 : 1);
                emit Change();
                return;
            }
            // Past offset 0 a tab is ordinary text and goes to printable(). At offset 0 it changes
            // the line's tab count instead, and the offset stays 0.
            if (m_cursor.offset > 0) break;
            if (shiftHeld()) line->setTabCount(std::max(line->tabCount() - 1, 0));
            else line->setTabCount(line->tabCount() + 1);
            PlaceCaret(m_cursor);
            if (m_caret.x() < 0 || m_caret.x() > m_clientWidth) EnsureVisible(m_cursor, kHorizontal);
            else InvalidateLines(m_cursor.line, -1);
            emit Change();
            return;
        case 13:
            if (ctrlHeld()) InsertClosingText();
            else if (AcceptCompletion(false) == kNothingAccepted) {
                // SplitLine works at m_cursor, which DeleteSelection moves to the start of the
                // removed text. It also finds the undo record ending there and extends it, so one
                // Undo takes out the break and restores the selection's text.
                if (m_selection) DeleteSelection();
                SplitLine();
                OpenCompletion(0);
            }
            emit Change();
            return;
        default:
            if (keyAscii < 32) return;
            break;
    }
    printable(platform::ui::charOfKeyAscii(keyAscii));
}

void CQuilltextCtrl::printable(QChar c) {
    // Repeated here because KeyDownHandler does not run when a listener cancelled the key-down.
    m_rememberedColumn = -1;
    // The insertion starts where the deletion's undo record ends, so the record is kept: typing x
    // over "abc" leaves "abc" as the undo text and x as the range to remove.
    if (m_selection) DeleteSelection();
    InsertTextAt(QString(c), m_cursor, InsertMode::OneLine);
    // The insertion has not moved the caret point yet. If it was in view with room for one more
    // character, placing it is enough: with a width of 800 and characters of 8, x must be below
    // 792.
    const QPoint old = m_caret;
    if (old.y() >= 0 && old.y() <= m_clientHeight - m_lineHeight && old.x() >= 0 &&
        old.x() < m_clientWidth - m_charWidth)
        PlaceCaret(m_cursor);
    else
        EnsureVisible(m_cursor, kHorizontal | kVertical);
    // A one-line insertion does no lexing itself. This comes after the caret is placed, since
    // RelexLine repaints from the caret's y, and before the completion tests below look at the
    // line.
    RelexLine();
    CTextLine* line = m_cursor.textLine;
    if (m_completion->listVisible()) {
        if (line->IsAfterChildStart(m_cursor.offset)) {
            m_completion->HideList();
            OpenCompletion(0);
        } else if (line->IsAtSpanEnd(m_cursor.offset)) {
            HideCompletion();
        } else {
            NarrowCompletion();
        }
    } else if (!chars::isWordChar(c)) {
        OpenCompletion(0);
    }
    emit Change();
}

// With the list open, Escape only closes it. Otherwise the word around the caret is selected and
// completion opened at its start: in "one two" with the caret at 6, the start is 4 and the
// selection runs from 4 to 7. The next typed character then replaces the word.
void CQuilltextCtrl::escapeKey() {
    if (m_locked) return;
    if (m_completion->listVisible()) {
        m_completion->HideList();
        return;
    }
    if (m_selection) ClearSelection();
    CTextLine* line = m_cursor.textLine;
    if (m_cursor.offset > 0 && chars::isWordChar(line->charAt(m_cursor.offset - 1)))
        m_cursor.offset = line->WordStartAt(m_cursor.offset);
    OpenCompletion(1);
    m_anchor = m_selStart = m_cursor;
    m_cursor.offset = line->WordEndAt(m_cursor.offset);
    m_selEnd = m_cursor;
    PlaceCaret(m_cursor);
    m_selection = true;
    InvalidateLines(m_selStart.line, m_selEnd.line);
}

void CQuilltextCtrl::hiddenEntry() {
    if (m_locked) return;
    // From a count of 3, three presses leave 2, 1 and 0 and do nothing; the fourth reaches -1,
    // refills the counter and shows the entry.
    if (--m_hiddenEntryCounter >= 0) return;
    m_hiddenEntryCounter = kHiddenEntryPresses;
    // While the lock holds, this function and escapeKey return at once and CharHandler only beeps.
    setLocked(true);
    m_completion->ClearList();
    m_completion->AddItem(QStringLiteral("Quilltext"),
                          QStringLiteral("Quilltext syntax-colouring editor control of Lumivarde"), nullptr, 0);
    m_completion->SetDescriptionColumn(true);
    const QPoint point(m_cursor.textLine->XFromOffset(m_cursor.offset) - m_firstVisibleColumn * m_charWidth,
                       (m_cursor.line - m_firstVisible.line) * m_lineHeight);
    m_completion->Place(point, clientRect(), m_lineHeight);
    m_completion->ShowList();
    viewport()->update();
}

}  // namespace quilltext
