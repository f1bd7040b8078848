#pragma once
// The control's text as a doubly linked list of lines, with the position model of the
// automation interface and the lazy relexing that stops where nothing changes.
#include "editorcontrol/TextPosition.h"

#include <QString>

namespace quilltext {

class CEditorStyles;
class CTextLine;

class TextBuffer {
public:
    explicit TextBuffer(CEditorStyles& styles);
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // Every line as its leading tabs and text, joined by CR LF.
    QString Text() const;
    // Replaces every line. A piece of the text ends at CR LF, a lone CR or a lone LF;
    // an empty text leaves one empty line.
    void SetText(const QString& text);

    CTextLine* first() const { return m_first; }
    CTextLine* last() const { return m_last; }
    int count() const { return m_count; }
    // The line at an index, walking from the first line; none past the last.
    CTextLine* lineAt(int index) const;
    void insertAfter(CTextLine* line, CTextLine* newLine);
    void unlink(CTextLine* line);

    // Document offsets count every leading tab and two characters per line break.
    int DocumentOffset(const TextPosition& position) const;
    TextPosition PositionFromOffset(int offset) const;
    // The document offset of a line's first stored character; LineIndex counts from 1.
    int GetLinePosition(int lineIndex) const;

    // The line loses its lexed flag; every later line also its entry-state-valid flag.
    void MarkFollowing(CTextLine* line);
    // Lexes forward from the nearest line whose entry state is valid up to the line.
    void EnsureEntryState(CTextLine* line);

private:
    void clear();
    void append(CTextLine* line);

    CEditorStyles& m_styles;
    CTextLine* m_first = nullptr;
    CTextLine* m_last = nullptr;
    int m_count = 0;
};

}  // namespace quilltext
