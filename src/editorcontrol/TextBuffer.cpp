#include "editorcontrol/TextBuffer.h"

#include "editorcontrol/CTextLine.h"

namespace quilltext {

TextBuffer::TextBuffer(CEditorStyles& styles) : m_styles(styles) { append(new CTextLine(QString(), &m_styles)); }

TextBuffer::~TextBuffer() { clear(); }

void TextBuffer::clear() {
    for (CTextLine* line = m_first; line;) {
        CTextLine* next = line->next;
        delete line;
        line = next;
    }
    m_first = m_last = nullptr;
    m_count = 0;
    structureChanged();
}

void TextBuffer::append(CTextLine* line) {
    if (m_last) insertAfter(m_last, line);
    else {
        m_first = m_last = line;
        line->next = line->previous = nullptr;
        line->m_owner = this;
        m_count = 1;
        structureChanged();
    }
}

void TextBuffer::insertAfter(CTextLine* line, CTextLine* newLine) {
    newLine->previous = line;
    newLine->next = line->next;
    if (line->next) line->next->previous = newLine;
    else m_last = newLine;
    line->next = newLine;
    newLine->m_owner = this;
    ++m_count;
    structureChanged();
}

void TextBuffer::unlink(CTextLine* line) {
    if (line->previous) line->previous->next = line->next;
    else m_first = line->next;
    if (line->next) line->next->previous = line->previous;
    else m_last = line->previous;
    line->next = line->previous = nullptr;
    line->m_owner = nullptr;
    --m_count;
    structureChanged();
}

void TextBuffer::ensureIndex() const {
    if (m_indexValid) return;
    m_lines.clear();
    m_lines.reserve(static_cast<std::size_t>(m_count));
    m_starts.clear();
    m_starts.reserve(static_cast<std::size_t>(m_count) + 1);
    std::int64_t at = 0;
    int index = 0;
    for (CTextLine* line = m_first; line; line = line->next) {
        line->m_index = index++;
        m_lines.push_back(line);
        m_starts.push_back(at);
        at += line->tabCount() + line->length() + 2;
    }
    m_starts.push_back(at);
    m_stepLine = 0;
    m_stepDelta = 0;
    m_indexValid = true;
}

void TextBuffer::lineChanged(const CTextLine& line, int sizeDelta) {
    m_textValid = false;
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
        for (int i = k + 1; i <= m_stepLine; ++i) m_starts[static_cast<std::size_t>(i)] += sizeDelta;
    }
    m_stepDelta += sizeDelta;
}

QString TextBuffer::Text() const {
    if (m_textValid) return m_text;
    qsizetype size = 0;
    for (const CTextLine* line = m_first; line; line = line->next) size += line->tabCount() + line->length() + 2;
    QString out;
    out.reserve(size);
    for (const CTextLine* line = m_first; line; line = line->next) {
        if (line != m_first) out += QLatin1String("\r\n");
        out += QString(line->tabCount(), QLatin1Char('\t'));
        line->chars().appendTo(out);
    }
    m_text = out;
    m_textValid = true;
    return m_text;
}

void TextBuffer::SetText(const QString& text) {
    clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        append(new CTextLine(QStringView(text).mid(start, i - start), &m_styles));
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < n || m_count == 0) append(new CTextLine(QStringView(text).mid(start), &m_styles));
}

CTextLine* TextBuffer::lineAt(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    ensureIndex();
    return m_lines[static_cast<std::size_t>(index)];
}

int TextBuffer::DocumentOffset(const TextPosition& position) const {
    if (position.line < 0 || position.line >= m_count) return -1;
    ensureIndex();
    const CTextLine* line = m_lines[static_cast<std::size_t>(position.line)];
    return static_cast<int>(startOf(position.line) + line->tabCount() + position.offset);
}

TextPosition TextBuffer::PositionFromOffset(int offset) const {
    // The first line whose end (where its CR stands) is not before the offset; the line feed
    // belongs to the line after it, a place inside leading tabs to the first character.
    ensureIndex();
    int lo = 0;
    int hi = m_count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (startOf(mid + 1) - 2 >= offset) hi = mid;
        else lo = mid + 1;
    }
    if (lo >= m_count) return TextPosition{m_count - 1, m_last->length(), m_last};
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
    line->clearLexed();
    for (CTextLine* l = line->next; l; l = l->next) {
        l->clearLexed();
        l->setEntryStateValid(false);
    }
}

void TextBuffer::EnsureEntryState(CTextLine* line) {
    if (!line || line->entryStateValid()) return;
    CTextLine* from = line;
    while (from->previous && !from->entryStateValid()) from = from->previous;
    if (!from->previous) {
        // Nothing is ever open where the text begins.
        from->ResetEntryState();
        from->setEntryStateValid(true);
    }
    for (CTextLine* l = from; l != line; l = l->next) {
        // A line lexed before keeps its marks; the others pass on their end state alone.
        if (l->lexed()) l->Lex();
        else l->LexEndState();
        l->next->setEntryStateValid(true);
    }
}

}  // namespace quilltext
