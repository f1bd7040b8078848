/*
 * Stores the lines in one vector and translates between document offsets and places in a line.
 * Lines belong to the buffer from insertion until they are unlinked or cleared. Every edit raises
 * the revision and drops the cached text, and the offset index is dropped or adjusted with it; the
 * reading methods repair what they need, which is why const methods rewrite mutable members. A
 * line's own number is therefore a hint until it is checked or the array is packed. Lexing state
 * runs down the lines: an edit marks what follows as stale, and a later request relexes as far as
 * the line asked for.
 */
#include "editorcontrol/TextBuffer.h"

#include "editorcontrol/CTextLine.h"

#include <algorithm>

namespace quilltext {

TextBuffer::TextBuffer(CEditorStyles& styles) : m_styles(styles) {
    CTextLine* line = CTextLine::create(QString(), &m_styles);
    insertAfter(nullptr, line);
}

TextBuffer::~TextBuffer() { clear(); }

void TextBuffer::clear() {
    // Holes are null, and deleting null does nothing, so no packing is needed first.
    for (CTextLine* line : m_lines) delete line;
    m_lines.clear();
    m_holes = false;
    m_count = 0;
    structureChanged();
}

std::size_t TextBuffer::placeOf(const CTextLine& line) const {
    const auto i = static_cast<std::size_t>(line.m_index);
    // The line's number counts only if that slot points back at the line. A stale one costs a
    // renumbering of the whole array.
    if (i < m_lines.size() && m_lines[i] == &line) return i;
    // Numbers slots, holes included: with the middle of three lines taken out, the last gets 2
    // here and 1 once packed. The line must belong to this buffer.
    for (std::size_t k = 0; k < m_lines.size(); ++k)
        if (m_lines[k]) m_lines[k]->m_index = static_cast<int>(k);
    return static_cast<std::size_t>(line.m_index);
}

void TextBuffer::pack() const {
    if (!m_holes) return;
    m_lines.erase(std::remove(m_lines.begin(), m_lines.end(), nullptr), m_lines.end());
    for (std::size_t k = 0; k < m_lines.size(); ++k) m_lines[k]->m_index = static_cast<int>(k);
    m_holes = false;
}

CTextLine* TextBuffer::first() const {
    pack();
    return m_lines.empty() ? nullptr : m_lines.front();
}

CTextLine* TextBuffer::last() const {
    pack();
    return m_lines.empty() ? nullptr : m_lines.back();
}

CTextLine* TextBuffer::after(const CTextLine& line) const {
    for (std::size_t i = placeOf(line) + 1; i < m_lines.size(); ++i)
        if (m_lines[i]) return m_lines[i];
    return nullptr;
}

CTextLine* TextBuffer::before(const CTextLine& line) const {
    // The test comes before the decrement, so the unsigned index stops at slot 0 instead of
    // wrapping round.
    for (std::size_t i = placeOf(line); i-- > 0;)
        if (m_lines[i]) return m_lines[i];
    return nullptr;
}

void TextBuffer::insertAfter(CTextLine* line, std::span<CTextLine* const> newLines) {
    if (newLines.empty()) return;
    // Closing the holes first makes slots equal line numbers, which the numbering below relies on.
    // A null line inserts at the top.
    pack();
    const std::size_t at = line ? placeOf(*line) + 1 : 0;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), newLines.begin(), newLines.end());
    // The new lines are numbered now; those below them when they are next asked.
    for (std::size_t k = 0; k < newLines.size(); ++k) {
        newLines[k]->setOwner(this);
        newLines[k]->m_index = static_cast<int>(at + k);
    }
    m_count += static_cast<int>(newLines.size());
    structureChanged();
}

void TextBuffer::unlink(CTextLine* line) {
    // A null in its slot leaves the other lines' places true, so a run of lines can go without
    // moving the rest.
    m_lines[placeOf(*line)] = nullptr;
    m_holes = true;
    line->setOwner(nullptr);
    --m_count;
    structureChanged();
}

void TextBuffer::ensureIndex() const {
    if (m_indexValid) return;
    pack();
    m_starts.clear();
    m_starts.reserve(m_lines.size() + 1);
    std::int64_t at = 0;
    int index = 0;
    for (CTextLine* line : m_lines) {
        line->m_index = index++;
        m_starts.push_back(at);
        at += line->tabCount() + line->length() + 2;
    }
    // One entry more than there are lines, so that startOf(i + 1) - 2 is the end of line i even
    // for the last. "ab" followed by a tab and "c" gives 0, 4, 8.
    m_starts.push_back(at);
    m_stepLine = 0;
    m_stepDelta = 0;
    m_indexValid = true;
}
void TextBuffer::lineChanged(const CTextLine& line, int sizeDelta) {
    ++m_revision;
    m_textValid = false;
    // While the index is valid the lines' numbers are current too, since ensureIndex sets both;
    // that allows m_index to be used unchecked below.
    if (!m_indexValid || sizeDelta == 0) return;
    // Every start after the line moves by the delta: those up to the line that changes stay
    // exact, the ones past it share one pending delta.
    const int k = line.m_index;
    if (m_stepDelta == 0) {
        m_stepLine = k;
    } else if (k >= m_stepLine) {
        for (int i = m_stepLine + 1; i <= k; ++i) m_starts[static_cast<std::size_t>(i)] += m_stepDelta;
        m_stepLine = k;
    } else {
        // An edit above the step line corrects the stored starts in between; those past the step
        // line get the change through the delta. The cost is the distance between the two edits.
        for (int i = k + 1; i <= m_stepLine; ++i) m_starts[static_cast<std::size_t>(i)] += sizeDelta;
    }
    m_stepDelta += sizeDelta;
}

QString TextBuffer::Text() const {
    if (m_textValid) return m_text;
    pack();
    qsizetype size = 0;
    for (const CTextLine* line : m_lines) size += line->tabCount() + line->length() + 2;
    QString out;
    out.reserve(size);
    for (const CTextLine* line : m_lines) {
        if (line != m_lines.front()) out += QLatin1String("\r\n");
        out += QString(line->tabCount(), QLatin1Char('\t'));
        line->appendTextTo(out);
    }
    m_text = out;
    m_textValid = true;
    return m_text;
}

void TextBuffer::SetText(const QString& text) {
    clear();
    std::vector<CTextLine*> lines;
    const QStringView all(text);
    const qsizetype n = all.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = all[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines.push_back(CTextLine::create(all.mid(start, i - start), &m_styles));
        if (c == QLatin1Char('\r') && i + 1 < n && all[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // A break at the very end opens no further line: "a" with CR LF gives one line, while a break
    // doubled in the middle keeps its empty line.
    if (start < n || lines.empty()) lines.push_back(CTextLine::create(all.mid(start), &m_styles));
    m_lines.reserve(lines.size());
    insertAfter(nullptr, lines);
}

CTextLine* TextBuffer::lineAt(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    pack();
    return m_lines[static_cast<std::size_t>(index)];
}

int TextBuffer::DocumentOffset(const TextPosition& position) const {
    // Only the line number and the offset are read, so textLine may be null; the offset itself is
    // not checked against the line.
    if (position.line < 0 || position.line >= m_count) return -1;
    // The first line starts the document: no index is needed (a text just loaded has none).
    if (position.line == 0) {
        pack();
        return m_lines.front()->tabCount() + position.offset;
    }
    ensureIndex();
    const CTextLine* line = m_lines[static_cast<std::size_t>(position.line)];
    return static_cast<int>(startOf(position.line) + line->tabCount() + position.offset);
}

TextPosition TextBuffer::PositionFromOffset(int offset) const {
    // The first line whose end (where its CR stands) is not before the offset; the line feed
    // belongs to the line after it, a place inside leading tabs to the first character.
    // A place on the first line needs no index.
    if (m_count > 0) {
        pack();
        const CTextLine* first = m_lines.front();
        if (offset <= std::int64_t(first->tabCount()) + first->length()) {
            const std::int64_t r = std::int64_t(offset) - first->tabCount();
            return TextPosition{0, r < 0 ? 0 : static_cast<int>(r), m_lines.front()};
        }
    }
    ensureIndex();
    int lo = 0;
    int hi = m_count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (startOf(mid + 1) - 2 >= offset) hi = mid;
        else lo = mid + 1;
    }
    // An offset beyond the text gives the end of the last line.
    if (lo >= m_count) return TextPosition{m_count - 1, m_lines.back()->length(), m_lines.back()};
    CTextLine* line = m_lines[static_cast<std::size_t>(lo)];
    const std::int64_t r = offset - startOf(lo) - line->tabCount();
    return TextPosition{lo, r < 0 ? 0 : static_cast<int>(r), line};
}

int TextBuffer::GetLinePosition(int lineIndex) const {
    if (lineIndex < 1 || lineIndex > m_count) return -1;
    return DocumentOffset(TextPosition{lineIndex - 1, 0, nullptr});
}

void TextBuffer::MarkFollowing(CTextLine* line) {
    if (!line) return;
    // The line's own entry state stays valid, because it depends only on the lines above.
    line->clearLexed();
    for (CTextLine* l = line->next(); l; l = l->next()) {
        l->clearLexed();
        l->setEntryStateValid(false);
    }
}

void TextBuffer::EnsureEntryState(CTextLine* line) {
    if (!line || line->entryStateValid()) return;
    CTextLine* from = line;
    CTextLine* above = from->previous();
    // Climbs to the nearest line with a valid entry state, or to the first line.
    while (above && !from->entryStateValid()) {
        from = above;
        above = from->previous();
    }
    if (!above) {
        // Nothing is ever open where the text begins.
        from->ResetEntryState();
        from->setEntryStateValid(true);
    }
    for (CTextLine* l = from; l != line;) {
        // A line lexed before keeps its marks; the others pass on their end state alone.
        if (l->lexed()) l->Lex();
        else l->LexEndState();
        l = l->next();
        l->setEntryStateValid(true);
    }
}

}  // namespace quilltext
