// The editor control's selection and everything that sets it: the mouse, Shift with the
// navigation keys, the selection members; the span searches, the highlight, hyperlinked
// keywords and the cursor members.
#include "editorcontrol/CQuilltextCtrl.h"

#include "editorcontrol/CEditorStyles.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/CTextLine.h"
#include "platform/ui/Error.h"
#include "platform/ui/Events.h"
#include "platform/ui/Keys.h"

#include <QMouseEvent>
#include <algorithm>

namespace quilltext {

namespace {

// Compares line first and offset second, never textLine; equal positions give false whichever way
// round they are passed.
bool before(const TextPosition& a, const TextPosition& b) {
    return a.line < b.line || (a.line == b.line && a.offset < b.offset);
}

}  // namespace

// ---- selection -------------------------------------------------------------------------

void CQuilltextCtrl::startSelectionAt(const TextPosition& position) {
    // All three ends meet at one place, an empty selection, so the next ExtendSelection finds the
    // anchor at the start and grows from there.
    m_selection = true;
    m_anchor = m_selStart = m_selEnd = position;
}

// Keeps m_anchor fixed and lets the other end cross it, so m_selStart never comes after m_selEnd.
// With the anchor at 5:3, a move to 2:0 selects 2:0 to 5:3, and a further move to 7:1 selects 5:3
// to 7:1.
void CQuilltextCtrl::ExtendSelection(const TextPosition& position) {
    // Has to be worked out before the ends are overwritten: the end that is not the anchor tells
    // where the moving end stood, and its line bounds the repaint.
    const bool anchoredAtStart = m_anchor.line == m_selStart.line && m_anchor.offset == m_selStart.offset;
    const int oldLine = anchoredAtStart ? m_selEnd.line : m_selStart.line;
    if (before(position, m_anchor)) {
        m_selStart = position;
        m_selEnd = m_anchor;
    } else {
        m_selStart = m_anchor;
        m_selEnd = position;
    }
    // Only the lines the moving end passed over change their look. The old line can be the greater
    // one, as when a drag turns upwards.
    InvalidateLines(oldLine, position.line);
}

// Drops the flag alone. The ends keep their last values, which the repaint reads, so code that
// sets new ends has to call this first.
void CQuilltextCtrl::ClearSelection() {
    m_selection = false;
    InvalidateLines(m_selStart.line, m_selEnd.line);
}

LineRange CQuilltextCtrl::highlightRange(int index, const CTextLine& line) const {
    if (!m_highlight || index < m_highlightStart.line || index > m_highlightEnd.line) return LineRange{};
    return LineRange{index == m_highlightStart.line ? m_highlightStart.offset : 0,
                     index == m_highlightEnd.line ? m_highlightEnd.offset : line.length()};
}

// Takes the stack of spans open at the position and climbs line by line until one holds the marker
// that starts the innermost of them.
TextPosition CQuilltextCtrl::SpanStartFrom(const TextPosition& position) {
    const TextPosition p = clamped(position);
    m_buffer.EnsureEntryState(p.textLine);
    // The stack is a copy and stays that of the starting place during the whole climb; every line
    // is searched for the same span.
    const SpanStack stack = p.textLine->GetStateAt(p.offset).stack;
    int index = p.line;
    int offset = p.offset;
    // Only the first line is searched relative to the given offset; the lines above get -1. The
    // index falls along with the line, so the returned number and pointer agree.
    for (CTextLine* line = p.textLine; line; line = line->previous(), --index, offset = -1) {
        m_buffer.EnsureEntryState(line);
        if (const CSpanMarker* m = line->FindSpanStart(stack, offset)) return TextPosition{index, m->position, line};
    }
    // No line held a start, so the span counts as beginning with the text.
    return TextPosition{0, 0, m_buffer.first()};
}

// The counterpart of SpanStartFrom: the same stack, searched downwards, with the end of the last
// line as the answer when no end marker turns up.
TextPosition CQuilltextCtrl::SpanEndFrom(const TextPosition& position) {
    const TextPosition p = clamped(position);
    m_buffer.EnsureEntryState(p.textLine);
    const SpanStack stack = p.textLine->GetStateAt(p.offset).stack;
    int index = p.line;
    int offset = p.offset;
    for (CTextLine* line = p.textLine; line; line = line->next(), ++index, offset = -1) {
        line->setEntryStateValid(true);
        if (const CSpanMarker* m = line->FindSpanEnd(stack, offset)) return TextPosition{index, m->position, line};
    }
    CTextLine* last = m_buffer.last();
    return TextPosition{m_buffer.count() - 1, last->length(), last};
}

// Yields a keyword only when its set is hyperlinked, and null for a position without a line. The
// result shares ownership, so the keyword outlives the event handlers it is passed to.
std::shared_ptr<CKeyword> CQuilltextCtrl::HyperlinkAt(const TextPosition& position) {
    if (!position.textLine) return nullptr;
    m_buffer.EnsureEntryState(position.textLine);
    CKeyword* keyword = position.textLine->KeywordAt(position.offset);
    if (!keyword || !keyword->keywordSet() || !keyword->keywordSet()->Hyperlinked()) return nullptr;
    return keyword->shared_from_this();
}

// ---- automation members ----------------------------------------------------------------

TextPosition CQuilltextCtrl::positionArg(std::optional<int> offset) const {
    // The test is for a missing argument, not for zero: offset 0 means the start of the text, no
    // offset means the cursor.
    return offset ? m_buffer.PositionFromOffset(*offset) : m_cursor;
}

int CQuilltextCtrl::SelStart() const { return m_buffer.DocumentOffset(m_selection ? m_selStart : m_cursor); }

// Counts as the document does, tabs and line breaks included. From offset 3 of "abcde" to offset 2
// of a next line with one leading tab is 10 - 3 = 7.
int CQuilltextCtrl::SelLength() const {
    return m_selection ? m_buffer.DocumentOffset(m_selEnd) - m_buffer.DocumentOffset(m_selStart) : 0;
}

QString CQuilltextCtrl::SelText() const { return m_selection ? SelectedText(false) : QString(); }

// Moves the cursor and leaves nothing selected, so a host sets the start before the length; the
// other order would lose the selection.
void CQuilltextCtrl::setSelStart(int offset) {
    const TextPosition p = m_buffer.PositionFromOffset(offset);
    HideCompletion();
    if (m_selection) ClearSelection();
    m_cursor = p;
    EnsureVisible(m_cursor, kHorizontal | kVertical);
    m_modified = true;
}

void CQuilltextCtrl::setSelLength(int length) {
    HideCompletion();
    if (length < 0)
        throw platform::Error(7, QStringLiteral("QuilltextCtrl.SelLength"), QStringLiteral("Invalid length"));
    m_modified = true;
    if (length == 0) {
        if (m_selection) ClearSelection();
        return;
    }
    // A selection that exists keeps its start and only its length changes; otherwise the cursor
    // becomes the start.
    if (!m_selection) m_selStart = m_anchor = m_cursor;
    // A length past the text stops at its end. One that falls between CR and LF goes on to the
    // next line: in "ab", "cd", start 0 and length 3 end at 1:0, and SelLength then reads 4.
    m_selEnd = m_cursor = m_buffer.PositionFromOffset(m_buffer.DocumentOffset(m_selStart) + length);
    m_selection = true;
    if (!EnsureVisible(m_cursor, kHorizontal | kVertical)) viewport()->update();
}

void CQuilltextCtrl::SelectAll() {
    HideCompletion();
    // The cursor goes to the top with the anchor, not to the end as in setSelLength, so the view
    // is brought to the start of the text.
    m_anchor = m_selStart = m_cursor = TextPosition{0, 0, m_buffer.first()};
    m_selEnd = TextPosition{m_buffer.count() - 1, m_buffer.last()->length(), m_buffer.last()};
    m_selection = true;
    if (!EnsureVisible(m_cursor, kHorizontal | kVertical)) viewport()->update();
}

void CQuilltextCtrl::SelectSpan(std::optional<int> position) {
    // Held as a copy because m_cursor may be its source and is overwritten below; both searches
    // must set out from the same place.
    const TextPosition p = positionArg(position);
    m_selStart = m_anchor = SpanStartFrom(p);
    m_selEnd = m_cursor = SpanEndFrom(p);
    m_selection = true;
    PlaceCaret(m_cursor);
    InvalidateLines(m_selStart.line, m_selEnd.line);
}

// Independent of the selection and the cursor. There is one highlight at a time: a new range
// replaces the last, and a length of zero or less removes it.
void CQuilltextCtrl::Highlight(int startPosition, int length, std::uint32_t rgb) {
    if (length <= 0) {
        RemoveHighLight();
        return;
    }
    m_highlight = true;
    m_highlightStart = m_buffer.PositionFromOffset(startPosition);
    m_highlightEnd = m_buffer.PositionFromOffset(startPosition + length);
    m_styles.setHighlightColor(rgb);
    EnsureVisible(m_highlightStart, kHorizontal | kVertical);
    viewport()->update();
}

void CQuilltextCtrl::RemoveHighLight() {
    m_highlight = false;
    viewport()->update();
}

void CQuilltextCtrl::GetCursorInfo(std::shared_ptr<CSpan>& span, std::shared_ptr<CKeyword>& keyword) {
    CTextLine* line = m_cursor.textLine;
    m_buffer.EnsureEntryState(line);
    SpanStack stack;
    CKeyword* found = line->KeywordAt(m_cursor.offset, &stack);
    // An empty stack gives entry 0, hence the default span, so the caller gets a span even where
    // none is open; the keyword may be null.
    span = m_styles.spanAt(spanIndexOf(stack.top()))->shared_from_this();
    keyword = found ? found->shared_from_this() : nullptr;
}

void CQuilltextCtrl::SetCursorPos(int x, int y) {
    m_caret = QPoint(x, y);
    m_cursor = PositionFromPoint(m_caret);
    PlaceCaret(m_cursor);
}

void CQuilltextCtrl::ClickHyperlink() {
    if (const auto keyword = HyperlinkAt(m_cursor)) platform::ui::raiseEvent([&] { emit HyperlinkClick(keyword); });
    else beep();
}

// ---- mouse -----------------------------------------------------------------------------

void CQuilltextCtrl::mousePressEvent(QMouseEvent* event) {
    const int shift = platform::ui::vbShiftOf(event->modifiers());
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // Raised before the cursor moves, so a handler still sees the old cursor and selection.
        emit MouseDown(2, shift, point.x(), point.y());
        HideCompletion();
        m_caret = point;
        m_cursor = PositionFromPoint(m_caret);
        PlaceCaret(m_cursor);
        if (m_selection) ClearSelection();
        emit Click();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        emit MouseDown(platform::ui::vbButtonOf(event->button()), shift, point.x(), point.y());
        return;
    }
    HideCompletion();
    emit MouseDown(1, shift, point.x(), point.y());
    // Where the cursor stood before this press; a Shift click without a selection anchors there.
    // It is read after MouseDown, whose handler may have moved the cursor.
    const TextPosition remembered = m_cursor;
    m_caret = point;
    m_cursor = PositionFromPoint(m_caret);
    PlaceCaret(m_cursor);
    const bool shiftDown = event->modifiers() & Qt::ShiftModifier;
    if ((event->modifiers() & Qt::ControlModifier) && !shiftDown) {
        // Following a link ends the press here: the cursor has moved, but the selection stays and
        // neither Click nor CursorMove is raised.
        if (const auto keyword = HyperlinkAt(m_cursor)) {
            emit HyperlinkClick(keyword);
            return;
        }
    }
    if (shiftDown && m_clickSinceFocus) {
        // An existing selection keeps its anchor, so repeated Shift clicks turn about one point:
        // from 3:0, a click at 5:2 selects 3:0 to 5:2, and one at 1:4 then selects 1:4 to 3:0.
        if (!m_selection) startSelectionAt(remembered);
        ExtendSelection(m_cursor);
        viewport()->update();
    } else if (m_selection) {
        ClearSelection();
    }
    // Set after the Shift test, so the first press since focus cannot extend a selection itself
    // but allows later presses and drags to.
    m_clickSinceFocus = true;
    emit Click();
    raiseCursorMove();
}

void CQuilltextCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->buttons() == Qt::NoButton && (event->modifiers() & Qt::ControlModifier) &&
        !(event->modifiers() & Qt::ShiftModifier)) {
        // Hovering works on a local point and leaves the caret and the cursor where they are.
        QPoint probe = point;
        const TextPosition at = PositionFromPoint(probe);
        viewport()->setCursor(HyperlinkAt(at) ? Qt::PointingHandCursor : Qt::IBeamCursor);
        return;
    }
    viewport()->setCursor(Qt::IBeamCursor);
    if ((event->buttons() & Qt::LeftButton) && m_clickSinceFocus) dragTo(point, false);
}

void CQuilltextCtrl::dragTo(QPoint point, bool fromTimer) {
    // A drag starts from the cursor that the press placed, which becomes the anchor.
    if (!m_selection) startSelectionAt(m_cursor);
    const TextPosition old = m_cursor;
    m_caret = point;
    m_cursor = PositionFromPoint(m_caret);
    PlaceCaret(m_cursor);
    if (m_cursor.line != old.line || m_cursor.offset != old.offset) {
        ExtendSelection(m_cursor);
        raiseCursorMove();
    }
    if (fromTimer) ExtendSelection(m_cursor);
    else m_lastMouse = point;
    // Worked out afresh on each call, so scrolling ends once the pointer leaves the edge or the
    // text has no more to show that way.
    m_dragScrolling = false;
    const QPoint last = m_lastMouse;
    // Within one line height of an edge the view scrolls. With lines of 16 and a height of 400
    // that is y below 16 or above 384. The sideways test is separate, so a corner scrolls both
    // ways.
    if (last.y() < m_lineHeight && m_firstVisible.line > 0) {
        VScroll(ScrollCode::LineUp);
        m_dragScrolling = true;
    } else if (last.y() > m_clientHeight - m_lineHeight && m_firstVisible.line < m_maxFirstLine) {
        VScroll(ScrollCode::LineDown);
        m_dragScrolling = true;
    }
    if (last.x() < m_charWidth && m_firstVisibleColumn > 0) {
        HScroll(ScrollCode::LineUp);
        m_dragScrolling = true;
    } else if (last.x() > m_clientWidth - m_charWidth && m_cursor.offset < m_cursor.textLine->length()) {
        HScroll(ScrollCode::LineDown);
        m_dragScrolling = true;
    }
}

void CQuilltextCtrl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    emit MouseUp(platform::ui::vbButtonOf(event->button()), platform::ui::vbShiftOf(event->modifiers()), point.x(), point.y());
    if (event->button() != Qt::LeftButton) return;
    // The release that ends a double click only resets the flag, as DblClick has already been
    // raised.
    if (m_doubleClicked) m_doubleClicked = false;
    else emit Click();
    // A press without movement, or a drag back to its anchor, leaves an empty range; dropping it
    // makes SelStart follow the cursor again.
    if (m_selection && m_selStart.line == m_selEnd.line && m_selStart.offset == m_selEnd.offset) m_selection = false;
    m_dragScrolling = false;
}

void CQuilltextCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Qt delivers the second press of a pair here instead of as a press, so the other buttons
        // are handed on or that press would be lost.
        mousePressEvent(event);
        return;
    }
    QPoint point = event->position().toPoint();
    const TextPosition p = PositionFromPoint(point);
    if (m_selection) ClearSelection();
    if (event->modifiers() & Qt::ShiftModifier) {
        m_selStart = m_anchor = SpanStartFrom(p);
        m_selEnd = m_cursor = SpanEndFrom(p);
        m_selection = true;
        PlaceCaret(m_cursor);
        InvalidateLines(m_selStart.line, m_selEnd.line);
    } else {
        // The anchor is the clicked place, not the word's edge. For a word at 4 to 9 clicked at 6,
        // a later Shift click at 12 selects 6 to 12.
        m_anchor = p;
        m_selStart = TextPosition{p.line, p.textLine->WordStartAt(p.offset), p.textLine};
        m_selEnd = m_cursor = TextPosition{p.line, p.textLine->WordEndAt(p.offset), p.textLine};
        m_selection = true;
        PlaceCaret(m_cursor);
        InvalidateLines(p.line, -1);
    }
    m_doubleClicked = true;
    emit DblClick();
}

void CQuilltextCtrl::raiseCursorMove() {
    emit CursorMove(static_cast<std::int16_t>(m_cursor.line), static_cast<std::int16_t>(m_cursor.offset));
}

}  // namespace quilltext
