#pragma once
// The control's span table (the default span and up to 63 defined spans) and the drawing
// resources that lines are painted with.
#include <QColor>
#include <QFont>
#include "editorcontrol/LinePool.h"
#include "editorcontrol/SpanStack.h"
#include <array>
#include <deque>
#include <cstdint>
#include <memory>
#include <QStringView>
#include <unordered_map>
#include <vector>

class QPainter;

namespace quilltext {

class CKeyword;
class CSpan;
struct CSpanMarker;
class ISpanChangeReceiver;

class CEditorStyles {
public:
    static constexpr int kMaxSpans = 64;

    CEditorStyles();
    ~CEditorStyles();
    CEditorStyles(const CEditorStyles&) = delete;
    CEditorStyles& operator=(const CEditorStyles&) = delete;

    void SetOwner(ISpanChangeReceiver* owner);
    // The new span's table index, or -1 when the table is full.
    int AddSpan(const std::shared_ptr<CSpan>& span);
    void ResetSpans();
    void ReleaseAll();
    void UseSpansFrom(const CEditorStyles& other);
    void SetDefaultSpan(const std::shared_ptr<CSpan>& span);
    void ResetDefaultSpan();
    std::shared_ptr<CSpan> GetDefaultSpan() const { return m_spans[0]; }
    // Automation colours, translated to RGB.
    void SetForeColor(std::uint32_t ole);
    void SetBackColor(std::uint32_t ole);
    void CreateFonts(int size);

    // The span of a table index; slot 0 for an index the table does not hold.
    CSpan* spanAt(int index) const {
        return index < m_count && m_spans[index] ? m_spans[index].get() : m_spans[0].get();
    }
    int spanCount() const { return m_count; }

    // Selects a font variant into the painter unless it is the one selected last.
    void SelectFont(QPainter& painter, bool bold, bool italic, bool underline);
    void resetSelectedFont() { m_selectedVariant = -1; }
    const QFont& font(int variant) const { return m_fonts[variant]; }
    // Draws characters that fit a cell (fitsCell) in the font selected last, each at the left
    // of its own cell of the character width, from x on the baseline y; one the font lacks is
    // drawn in the cell from the font that the desktop falls back to. Tabs and control
    // characters leave their cells empty.
    void DrawCells(QPainter& painter, QStringView text, int x, int y);
    // Whether a character stands in one cell of the character width: a character of the
    // basic plane written left to right that is no combining mark, no invisible format
    // character and not drawn wider than about one cell and a half (as the ideographs are).
    // A line of such characters is drawn, measured and clicked cell by cell.
    bool fitsCell(QChar c) const { return c.unicode() < 128 || fitsCellBeyondAscii(c); }

    std::uint32_t backColor() const { return m_backColor; }
    QColor background() const;
    QColor foreground() const { return m_pen; }
    std::uint32_t highlightColor() const { return m_highlightColor; }
    void setHighlightColor(std::uint32_t rgb) { m_highlightColor = rgb; }
    int charWidth() const { return m_charWidth; }
    void setCharWidth(int w) {
        if (w != m_charWidth) forgetCells();
        m_charWidth = w;
    }
    int tabWidth() const { return m_tabWidth; }
    void setTabWidth(int w) { m_tabWidth = w; }
    bool tabArrows() const { return m_tabArrows; }
    void setTabArrows(bool on) { m_tabArrows = on; }

    // Pixel x of an offset in a text whose characters do not all fit a cell, and the offset
    // nearest a pixel x, as the text is shaped in the text font (fallback fonts, combining
    // marks, pairs beyond the basic plane); tabs reach to the next multiple of the tab width
    // from the text's start.
    int MeasuredX(const QString& text, int offset);
    int MeasuredOffset(const QString& text, int x);

    // Every line is to be lexed again from the first on, each when it is next needed.
    void relexAll() { ++m_relexEpoch; }
    std::uint32_t relexEpoch() const { return m_relexEpoch; }

    // Names of keywords that came or went, in the order told; a line lexed before some of
    // them is lexed again when it holds one of them.
    void keywordChanged(const QString& name);
    std::uint32_t keywordEpoch() const { return m_wordBase + static_cast<std::uint32_t>(m_changedWords.size()); }
    // Whether a line lexed at the epoch may show other marks now.
    bool keywordsTouch(std::uint32_t epoch, QStringView text) const;

    // One shared copy of each entry stack the lines begin with (a text has few of them),
    // known by its number; 0 is the empty stack.
    std::uint32_t intern(const SpanStack& stack);
    const SpanStack& stackAt(std::uint32_t number) const { return m_stacks[number]; }

    // The number a keyword mark carries for the keyword; kNoNumber once every number is taken,
    // and then, before the next line is lexed, the numbers start again and every line is
    // lexed again (startLexing).
    static constexpr std::uint16_t kNoNumber = 0xFFFF;
    std::uint16_t markNumber(CKeyword* keyword);
    void startLexing();
    // The keyword of a keyword mark; none for any other.
    CKeyword* markedKeyword(const CSpanMarker& mark) const;

    // Where the lines painted with these styles keep their records, texts and marks.
    LinePool& linePool() { return *m_linePool; }

private:
    bool fitsCellBeyondAscii(QChar c) const;
    void forgetCells() { m_fitsCell.reset(); }
    // The table's own default span, also while another one stands in slot 0.
    CSpan& ownDefaultSpan() const;
    void takeSpan(const std::shared_ptr<CSpan>& span);

    std::uint32_t m_backColor = 0xFFFFFF;
    std::array<QFont, 8> m_fonts;
    QColor m_pen = Qt::black;
    int m_selectedVariant = -1;
    // The glyphs of the ASCII characters in each font variant, made when first drawn.
    struct CellFont;
    CellFont& cellFont(int variant);
    std::array<std::shared_ptr<CellFont>, 8> m_cellFonts;
    // Per character of the basic plane, made when a character beyond ASCII is first asked
    // about: 0 not asked yet, 1 fits a cell, 2 does not.
    mutable std::unique_ptr<std::uint8_t[]> m_fitsCell;
    std::uint32_t m_highlightColor = 255;
    int m_charWidth = 0;
    int m_tabWidth = 32;
    bool m_tabArrows = true;
    ISpanChangeReceiver* m_owner = nullptr;
    int m_count = 0;
    std::array<std::shared_ptr<CSpan>, kMaxSpans> m_spans;
    std::shared_ptr<CSpan> m_savedDefault;
    struct StackHash {
        std::size_t operator()(const SpanStack& s) const { return s.hash(); }
    };
    struct StackEqual {
        bool operator()(const SpanStack& a, const SpanStack& b) const { return a.sameAs(b); }
    };
    std::deque<SpanStack> m_stacks;
    std::unordered_map<SpanStack, std::uint32_t, StackHash, StackEqual> m_stackNumbers;
    std::unique_ptr<LinePool> m_linePool;
    std::vector<CKeyword*> m_marked;
    std::unordered_map<const CKeyword*, std::uint16_t> m_markNumbers;
    bool m_markNumbersFull = false;
    std::vector<QString> m_changedWords;
    std::uint32_t m_wordBase = 0;
    std::uint32_t m_relexEpoch = 0;
    // The texts laid out last, newest first.
    struct Layout;
    const Layout& layoutOf(const QString& text);
    std::vector<std::shared_ptr<Layout>> m_layouts;
};

}  // namespace quilltext
