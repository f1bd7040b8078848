// The editor control's text edits: insertion, line splits and joins, deletion, block
// indentation, the one-step undo record, the selected text and the clipboard.
#include "editorcontrol/CQuilltextCtrl.h"

#include "editorcontrol/CTextLine.h"
#include "editorcontrol/CharClass.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <algorithm>

namespace quilltext {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Appends a line's stored characters from..to, preceded by its leading tabs less omit where
// the range starts at 0.
void appendRange(QString& out, const CTextLine& line, int from, int to, int omit) {
    if (from <= 0) out += QString(std::max(line.tabCount() - omit, 0), QLatin1Char('\t'));
    const int a = std::clamp(from, 0, line.length());
    const int b = std::clamp(to, a, line.length());
    out += line.textMid(a, b - a);
}

// Every line end (CR LF, a lone CR or a lone LF) as CR LF, in one pass.
QString withCrLf(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    const QChar* run = p;
    for (; p != end; ++p) {
        if (*p != QLatin1Char('\r') && *p != QLatin1Char('\n')) continue;
        out.append(run, p - run);
        out += kCrLf;
        if (*p == QLatin1Char('\r') && p + 1 != end && p[1] == QLatin1Char('\n')) ++p;
        run = p + 1;
    }
    out.append(run, end - run);
    return out;
}

bool samePlace(const TextPosition& a, const TextPosition& b) { return a.line == b.line && a.offset == b.offset; }

}  // namespace

void CQuilltextCtrl::beep() const { QApplication::beep(); }

CTextLine* CQuilltextCtrl::lineNear(int index) const {
    return m_buffer.lineAt(std::clamp(index, 0, m_buffer.count() - 1));
}

TextPosition CQuilltextCtrl::clamped(const TextPosition& position) const {
    if (position.line >= m_buffer.count()) {
        CTextLine* last = m_buffer.last();
        return TextPosition{m_buffer.count() - 1, last->length(), last};
    }
    const int index = std::max(position.line, 0);
    CTextLine* line = lineNear(index);
    return TextPosition{index, std::clamp(position.offset, 0, line->length()), line};
}

void CQuilltextCtrl::invalidateBelow(int y) {
    viewport()->update(QRect(0, y, viewport()->width(), std::max(viewport()->height() - y, 0)));
}

void CQuilltextCtrl::RelexLine() {
    CTextLine* line = m_cursor.textLine;
    m_buffer.EnsureEntryState(line);
    if (line->Lex() && line->next()) {
        m_buffer.MarkFollowing(line->next());
        invalidateBelow(m_caret.y());
    } else {
        InvalidateLines(m_cursor.line, -1);
    }
}

int CQuilltextCtrl::InsertTextAt(const QString& text, TextPosition& position, InsertMode mode) {
    if (m_locked) {
        beep();
        return 0;
    }
    if (text.isEmpty()) return 0;
    if (!samePlace(position, m_undoEnd)) {
        m_undoText.clear();
        m_undoStart = position;
    }
    CTextLine* line = position.textLine;
    if (mode == InsertMode::OneLine) {
        line->InsertAt(position.offset, text);
        position.offset += static_cast<int>(text.size());
        m_undoEnd = position;
        return 1;
    }
    // The first piece joins the line's head, the last one its tail unless the text ends in a
    // line break; the lines between go in at once. The tabs that open the tail are text the
    // user had there: they go back with it (Split drops them, as Enter needs).
    int tailTabs = 0;
    while (position.offset + tailTabs < line->length() && line->charAt(position.offset + tailTabs) == QLatin1Char('\t'))
        ++tailTabs;
    CTextLine* tail = line->Split(position.offset);
    std::vector<CTextLine*> made;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        qsizetype cr = text.indexOf(QLatin1Char('\r'), i);
        if (cr < 0) cr = size;
        auto* piece = CTextLine::create(QStringView(text).mid(i, cr - i), &m_styles);
        piece->setTabCount(piece->tabCount() + line->tabCount());
        made.push_back(piece);
        i = cr + 2;
    }
    const int n = static_cast<int>(made.size());
    // The first piece goes on in the line itself: its own opening tabs are text there.
    if (const int ownTabs = made.front()->tabCount() - line->tabCount(); ownTabs > 0 && !line->isEmpty())
        line->InsertAt(line->length(), QString(ownTabs, QLatin1Char('\t')));
    line->Join(*made.front());
    delete made.front();
    made.erase(made.begin());
    if (text.size() >= 2 && text.back().unicode() < 32) {
        if (tailTabs > 0) tail->setTabCount(tail->tabCount() + tailTabs);
        made.push_back(tail);
        m_buffer.insertAfter(line, made);
        position = TextPosition{position.line + n, 0, tail};
    } else {
        CTextLine* last = made.empty() ? line : made.back();
        position = TextPosition{position.line + n - 1, last->length(), last};
        if (last->isEmpty())
            tail->setTabCount(last->tabCount() + tailTabs);  // the joined line takes the tail's tabs
        else if (tailTabs > 0)
            last->InsertAt(last->length(), QString(tailTabs, QLatin1Char('\t')));
        last->Join(*tail);
        delete tail;
        m_buffer.insertAfter(line, made);
    }
    // Whatever the text opened or closed reaches the lines after it.
    m_buffer.EnsureEntryState(position.textLine);
    if (position.textLine->Lex() && position.textLine->next()) m_buffer.MarkFollowing(position.textLine->next());
    UpdateScrollRanges();
    m_undoEnd = position;
    return n;
}

void CQuilltextCtrl::insertAbsolute(const QString& text, TextPosition& position) {
    // The undo text holds every line's own leading tabs: the line is rebuilt from its full
    // text with the text inside it, so each line gets back exactly the tabs it had.
    if (text.isEmpty()) return;
    CTextLine* line = position.textLine;
    const QString full = line->GetFullText();
    const int at = line->tabCount() + position.offset;
    const int tailLength = static_cast<int>(full.size()) - at;
    QStringList pieces = (full.left(at) + text + full.mid(at)).split(kCrLf);
    // Leading tab characters of the rebuilt first line become its tab count.
    const CTextLine rebuilt(pieces.front(), &m_styles);
    line->DeleteRange(0, line->length());
    line->setTabCount(rebuilt.tabCount());
    line->AppendText(rebuilt.text());
    std::vector<CTextLine*> made;
    for (qsizetype i = 1; i < pieces.size(); ++i) made.push_back(CTextLine::create(pieces[i], &m_styles));
    m_buffer.insertAfter(line, made);
    CTextLine* previous = made.empty() ? line : made.back();
    const int lineIndex = position.line + static_cast<int>(pieces.size()) - 1;
    const int fullLength = previous->tabCount() + previous->length();
    position = TextPosition{lineIndex, std::max(fullLength - tailLength - previous->tabCount(), 0), previous};
    m_buffer.MarkFollowing(line);
    UpdateScrollRanges();
    m_undoEnd = position;
}

void CQuilltextCtrl::SplitLine() {
    if (m_locked) {
        beep();
        return;
    }
    CTextLine* line = m_cursor.textLine;
    m_buffer.EnsureEntryState(line);
    CTextLine* made = line->Split(m_cursor.offset);
    m_buffer.insertAfter(line, made);
    line->Lex();
    made->setEntryStateValid(true);
    m_buffer.MarkFollowing(made);
    if (m_smartIndent) {
        const int d0 = line->entryStack().depth;
        // The state at the split point is what went into the new line.
        const int depth = made->entryStack().depth;
        if (depth > d0) {
            made->setTabCount(made->tabCount() + 1);
        } else if (depth < d0) {
            if (const CSpanMarker* end = line->FindSpanEnd(line->entryStack(), -1)) {
                // End marks stand after their delimiter.
                const TextPosition from{m_cursor.line, end->position - 1, line};
                const TextPosition start = SpanStartFrom(from);
                const int tabs = start.textLine ? start.textLine->tabCount() : 0;
                made->setTabCount(tabs);
                if (end->position - end->length() == 0) line->setTabCount(tabs);
            }
        }
    }
    // The line break joins the run of edits it ends, so that undo takes it out again.
    if (!samePlace(m_cursor, m_undoEnd)) {
        m_undoText.clear();
        m_undoStart = m_cursor;
    }
    m_cursor = TextPosition{m_cursor.line + 1, 0, made};
    m_undoEnd = m_cursor;
    // Only sideways here: a new line below the view scrolls one line, not half a page.
    if (!EnsureVisible(m_cursor, kHorizontal)) invalidateBelow(m_caret.y() - m_lineHeight);
    if (m_cursor.line - m_firstVisible.line >= m_visibleLines) VScroll(ScrollCode::LineDown);
    UpdateScrollRanges();
}

void CQuilltextCtrl::DeleteCharAtCursor() {
    if (m_locked) {
        beep();
        return;
    }
    CTextLine* line = m_cursor.textLine;
    const QString c = line->GetRangeText(m_cursor.offset, m_cursor.offset + 1, CTextLine::kAllTabs);
    if (m_cursor.line == m_undoStart.line && m_cursor.offset == m_undoStart.offset) m_undoText += c;
    else if (m_cursor.line == m_undoStart.line && m_cursor.offset == m_undoStart.offset - 1) m_undoText.prepend(c);
    else m_undoText = c;
    m_undoStart = m_undoEnd = m_cursor;
    line->DeleteChar(m_cursor.offset);
    if (m_cursor.offset == 0) {
        m_cursor = PositionFromPoint(m_caret);
        m_undoStart = m_undoEnd = m_cursor;
    }
    if (m_caret.x() < 0) EnsureVisible(m_cursor, kHorizontal);
    else InvalidateLines(m_cursor.line, -1);
}

void CQuilltextCtrl::JoinLines(const TextPosition& position, bool forward) {
    if (m_locked) {
        beep();
        return;
    }
    CTextLine* upper = forward ? position.textLine : position.textLine->previous();
    CTextLine* lower = forward ? position.textLine->next() : position.textLine;
    if (!upper || !lower) return;
    const int upperIndex = forward ? position.line : position.line - 1;
    m_cursor = TextPosition{upperIndex, upper->length(), upper};
    upper->Join(*lower);
    const bool lowerWasFirstVisible = m_firstVisible.textLine == lower;
    m_buffer.unlink(lower);
    m_buffer.MarkFollowing(upper);
    if (lowerWasFirstVisible) {
        m_firstVisible = TextPosition{upperIndex, 0, upper};
        m_caret.ry() += m_lineHeight;
        viewport()->update();
        const QSignalBlocker block(verticalScrollBar());
        verticalScrollBar()->setValue(m_firstVisible.line);
    }
    delete lower;
    if (!EnsureVisible(m_cursor, kHorizontal | kVertical)) viewport()->update();
}

LineRange CQuilltextCtrl::selectionRange(int index, const CTextLine& line) const {
    if (!m_selection || index < m_selStart.line || index > m_selEnd.line) return LineRange{};
    return LineRange{index == m_selStart.line ? m_selStart.offset : 0,
                     index == m_selEnd.line ? m_selEnd.offset : line.length()};
}

void CQuilltextCtrl::DeleteSelection() {
    if (m_locked) {
        beep();
        return;
    }
    m_undoText.clear();
    const TextPosition s = clamped(m_selStart);
    const TextPosition e = clamped(m_selEnd);
    e.textLine->setEntryStateValid(false);
    bool sRemoved = false;
    bool eRemoved = false;
    bool firstVisibleRemoved = false;
    CTextLine* afterE = nullptr;
    CTextLine* eLine = e.textLine;
    // Tabs right after the end are text that stays: they open what is left of the end line.
    int restTabs = 0;
    if (s.line != e.line)
        while (e.offset + restTabs < eLine->length() && eLine->charAt(e.offset + restTabs) == QLatin1Char('\t'))
            ++restTabs;
    CTextLine* line = s.textLine;
    for (int index = s.line; line; ++index) {
        CTextLine* next = line->next();
        const int from = index == s.line ? s.offset : 0;
        const int to = index == e.line ? e.offset : line->length();
        appendRange(m_undoText, *line, from, to, 0);
        const bool whole = from == 0 && to >= line->length();
        bool stop = index >= e.line;
        if (whole && s.line != e.line) {
            if (index == e.line && !next) {
                line->DeleteRange(0, line->length());
                line->setTabCount(0);  // its tabs went into the undo text
                stop = true;
            } else {
                if (line == m_firstVisible.textLine) firstVisibleRemoved = true;
                if (index == s.line) sRemoved = true;
                if (index == e.line) {
                    eRemoved = true;
                    afterE = next;
                }
                m_buffer.unlink(line);
                delete line;
            }
        } else {
            line->DeleteRange(from, to);
            // Its indentation went into the undo text; the tabs after the end stay.
            if (from == 0 && index != s.line) line->setTabCount(index == e.line ? restTabs : 0);
        }
        if (stop) break;
        m_undoText += kCrLf;
        line = next;
    }
    bool joined = false;
    if (sRemoved) {
        m_cursor = TextPosition{s.line, 0, eRemoved ? afterE : eLine};
        if (!m_cursor.textLine) m_cursor = clamped(TextPosition{s.line, 0, nullptr});
    } else {
        m_cursor = s;
        if (s.line != e.line && s.textLine->next()) {
            // The rest's tabs stay text inside the joined line.
            if (restTabs > 0) s.textLine->InsertAt(s.textLine->length(), QString(restTabs, QLatin1Char('\t')));
            TextPosition at = s;
            JoinLines(at, true);
            m_cursor = s;
            joined = true;
        }
    }
    // Marked once the removed lines are gone (a join marks them itself).
    if (!joined) m_buffer.MarkFollowing(m_cursor.textLine);
    if (firstVisibleRemoved) {
        m_firstVisible = TextPosition{m_cursor.line, 0, m_cursor.textLine};
        const QSignalBlocker block(verticalScrollBar());
        verticalScrollBar()->setValue(m_firstVisible.line);
    }
    if (!EnsureVisible(m_cursor, kHorizontal | kVertical)) viewport()->update();
    UpdateScrollRanges();
    m_cursor = clamped(m_cursor);
    m_undoStart = m_undoEnd = m_cursor;
    m_selection = false;
}

void CQuilltextCtrl::BlockIndent(int delta) {
    if (m_locked) {
        beep();
        return;
    }
    int last = m_selEnd.line;
    if (m_selEnd.line > m_selStart.line && m_selEnd.offset == 0) --last;
    CTextLine* line = lineNear(m_selStart.line);
    for (int i = m_selStart.line; i <= last && line; ++i, line = line->next())
        line->setTabCount(std::max(line->tabCount() + delta, 0));
    InvalidateLines(m_selStart.line, m_selEnd.line);
}

void CQuilltextCtrl::Undo() {
    const QString t = m_undoText;
    HideCompletion();
    if (m_locked) {
        beep();
        return;
    }
    if (t.isEmpty() && samePlace(m_undoStart, m_undoEnd)) return;
    if (m_selection) ClearSelection();
    const std::optional<UndoTabs> tabs = m_undoTabs;
    m_selEnd = clamped(m_undoEnd);
    m_cursor = clamped(m_undoStart);
    m_selStart = m_anchor = m_cursor;
    m_selection = true;
    DeleteSelection();
    const TextPosition at = m_cursor;
    insertAbsolute(t, m_cursor);
    // An empty line joined by Delete gave its place to the lower line: it gets its own tabs back.
    if (tabs && tabs->text == t && samePlace(tabs->at, at) && at.textLine) at.textLine->setTabCount(tabs->upperTabs);
    m_undoEnd = m_cursor;
    PlaceCaret(m_cursor);
    viewport()->update();
}

QString CQuilltextCtrl::SelectedText(bool relative) const {
    if (!m_selection) return QString();
    QString out;
    CTextLine* line = lineNear(m_selStart.line);
    const int omit = relative ? line->tabCount() : 0;
    for (int i = m_selStart.line; i <= m_selEnd.line && line; ++i, line = line->next()) {
        if (i > m_selStart.line) out += kCrLf;
        const LineRange r = selectionRange(i, *line);
        appendRange(out, *line, r.start, r.end, omit);
    }
    return out;
}

void CQuilltextCtrl::CopyToClipboard() {
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard) {
        beep();
        return;
    }
    // The system clipboard keeps the platform's line ends.
    QString text = SelectedText(true);
    text.replace(kCrLf, QStringLiteral("\n"));
    clipboard->setText(text);
}

void CQuilltextCtrl::PasteFromClipboard() {
    QClipboard* clipboard = QApplication::clipboard();
    if (m_locked || !clipboard) {
        beep();
        return;
    }
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText()) {
        beep();
        return;
    }
    const QString text = withCrLf(data->text());
    if (m_selection) DeleteSelection();
    else m_undoText.clear();
    m_cursor = clamped(m_cursor);
    m_undoStart = m_cursor;
    InsertTextAt(text, m_cursor, InsertMode::ManyLines);
    m_undoEnd = m_cursor;
    if (!EnsureVisible(m_cursor, kHorizontal | kVertical)) viewport()->update();
}

// ---- automation members that edit ------------------------------------------------------

void CQuilltextCtrl::setSelText(const QString& text) {
    HideCompletion();
    if (m_selection) DeleteSelection();
    InsertTextAt(text, m_cursor, InsertMode::ManyLines);
    if (!EnsureVisible(m_cursor, kHorizontal | kVertical)) viewport()->update();
    m_modified = true;
}

void CQuilltextCtrl::InsertText(const QString& text, std::optional<int> position) {
    HideCompletion();
    if (m_selection) DeleteSelection();
    TextPosition at = positionArg(position);
    InsertTextAt(text, at, InsertMode::ManyLines);
    m_cursor = at;
    if (!EnsureVisible(m_cursor, kHorizontal | kVertical)) viewport()->update();
}

void CQuilltextCtrl::Copy() {
    HideCompletion();
    if (m_selection) CopyToClipboard();
}

void CQuilltextCtrl::Cut() {
    HideCompletion();
    if (!m_selection) return;
    CopyToClipboard();
    DeleteSelection();
}

void CQuilltextCtrl::Paste() {
    HideCompletion();
    PasteFromClipboard();
}

}  // namespace quilltext
