#pragma once
// The control's text as one array of its lines in order, with the position model of the
// automation interface and the lazy relexing that stops where nothing changes. A line taken
// out leaves a hole that the next insertion or look-up by number closes, so that taking out
// a run of lines costs the run alone. An index of where each line begins in the document
// answers positions in O(log n): a change of one line's length moves the starts after it
// lazily, a new or removed line has the index rebuilt when it is next asked.
#include "editorcontrol/TextPosition.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace quilltext {

class CEditorStyles;
class CTextLine;

class TextBuffer {
public:
    explicit TextBuffer(CEditorStyles& styles);
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // Every line as its leading tabs and text, joined by CR LF; built once per change.
    QString Text() const;
    // Replaces every line. A piece of the text ends at CR LF, a lone CR or a lone LF;
    // an empty text leaves one empty line.
    void SetText(const QString& text);

    CEditorStyles& styles() const { return m_styles; }
    CTextLine* first() const;
    CTextLine* last() const;
    int count() const { return m_count; }
    // The line at an index; none past the last.
    CTextLine* lineAt(int index) const;
    // The neighbours of a line of this buffer; none past either end.
    CTextLine* after(const CTextLine& line) const;
    CTextLine* before(const CTextLine& line) const;
    void insertAfter(CTextLine* line, CTextLine* newLine) { insertAfter(line, std::span<CTextLine* const>(&newLine, 1)); }
    // New lines in their order after the line, in one move of the lines below it.
    void insertAfter(CTextLine* line, std::span<CTextLine* const> newLines);
    // Takes the line out; the caller owns it then.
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

    // Told by a line of this buffer whenever its text or tab count changed.
    void lineChanged(const CTextLine& line, int sizeDelta);
    // Grows with every change of a line or of the lines' order; equal numbers mean the
    // same text.
    std::uint64_t revision() const { return m_revision; }

private:
    void clear();
    void structureChanged() {
        ++m_revision;
        m_indexValid = false;
        m_textValid = false;
    }
    // Where the line stands in the array, renumbering every line when its number is stale.
    std::size_t placeOf(const CTextLine& line) const;
    // Closes the holes.
    void pack() const;
    void ensureIndex() const;
    // The document offset where line i's leading tabs begin; i may be the line count.
    std::int64_t startOf(int i) const {
        return m_starts[static_cast<std::size_t>(i)] + (i > m_stepLine ? m_stepDelta : 0);
    }

    CEditorStyles& m_styles;
    // Every line in order, with null holes where lines were taken out until they are closed.
    mutable std::vector<CTextLine*> m_lines;
    mutable bool m_holes = false;
    int m_count = 0;

    // The starts of the lines. Starts after the step line are short of the step delta,
    // which is carried forward as lines change.
    mutable bool m_indexValid = false;
    mutable std::vector<std::int64_t> m_starts;
    mutable int m_stepLine = 0;
    mutable std::int64_t m_stepDelta = 0;
    mutable bool m_textValid = false;
    mutable QString m_text;
    std::uint64_t m_revision = 0;
};

}  // namespace quilltext
