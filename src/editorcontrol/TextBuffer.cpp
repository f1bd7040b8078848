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
}

void TextBuffer::append(CTextLine* line) {
    if (m_last) insertAfter(m_last, line);
    else {
        m_first = m_last = line;
        line->next = line->previous = nullptr;
        m_count = 1;
    }
}

void TextBuffer::insertAfter(CTextLine* line, CTextLine* newLine) {
    newLine->previous = line;
    newLine->next = line->next;
    if (line->next) line->next->previous = newLine;
    else m_last = newLine;
    line->next = newLine;
    ++m_count;
}

void TextBuffer::unlink(CTextLine* line) {
    if (line->previous) line->previous->next = line->next;
    else m_first = line->next;
    if (line->next) line->next->previous = line->previous;
    else m_last = line->previous;
    line->next = line->previous = nullptr;
    --m_count;
}

QString TextBuffer::Text() const {
    qsizetype size = 0;
    for (const CTextLine* line = m_first; line; line = line->next) size += line->tabCount() + line->length() + 2;
    QString out;
    out.reserve(size);
    for (const CTextLine* line = m_first; line; line = line->next) {
        if (line != m_first) out += QLatin1String("\r\n");
        out += QString(line->tabCount(), QLatin1Char('\t'));
        out += line->text();
    }
    return out;
}

void TextBuffer::SetText(const QString& text) {
    clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        append(new CTextLine(text.mid(start, i - start), &m_styles));
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < n || m_count == 0) append(new CTextLine(text.mid(start), &m_styles));
}

CTextLine* TextBuffer::lineAt(int index) const {
    if (index < 0) return nullptr;
    CTextLine* line = m_first;
    while (line && index-- > 0) line = line->next;
    return line;
}

int TextBuffer::DocumentOffset(const TextPosition& position) const {
    int offset = 0;
    const CTextLine* line = m_first;
    for (int i = 0; i < position.line; ++i) {
        if (!line) return -1;
        offset += line->tabCount() + line->length() + 2;
        line = line->next;
    }
    if (!line) return -1;
    return offset + line->tabCount() + position.offset;
}

TextPosition TextBuffer::PositionFromOffset(int offset) const {
    TextPosition p{0, 0, m_first};
    int r = offset;
    while (r > 0) {
        r -= p.textLine->tabCount();
        if (r <= p.textLine->length()) break;
        if (!p.textLine->next) {
            r = p.textLine->length();
            break;
        }
        r -= p.textLine->length() + 2;
        p.textLine = p.textLine->next;
        ++p.line;
    }
    p.offset = r < 0 ? 0 : r;
    return p;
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
        l->Lex();
        l->next->setEntryStateValid(true);
    }
}

}  // namespace quilltext
