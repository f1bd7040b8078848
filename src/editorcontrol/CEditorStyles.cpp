/*
 * Holds what the editor draws and lexes with: the table of spans, numbers for keywords and span
 * stacks, colours, eight font variants, and the log of changed keyword names. Slot 0 of the span
 * table is the default span, which SetDefaultSpan can replace for a time while ResetDefaultSpan
 * brings the table's own one back. Drawing goes through SelectFont and then DrawCells, which puts
 * each glyph in a cell of fixed width; MeasuredX and MeasuredOffset use a real text layout
 * instead. Caches for glyphs, cell fit and layouts are filled as they are needed.
 */
#include "editorcontrol/CEditorStyles.h"

#include "editorcontrol/CSpan.h"
#include "editorcontrol/CTextLine.h"
#include "editorcontrol/ISpanChangeReceiver.h"
#include "editorcontrol/OleColor.h"
#include "platform/ui/Colors.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace quilltext {

CEditorStyles::CEditorStyles() : m_linePool(std::make_unique<LinePool>(sizeof(CTextLine))) {
    m_spans[0] = CSpan::Create(SpanKind::Default, QString(), QString());
    m_count = 1;
    // Interned first, so the empty stack has number 0.
    intern(SpanStack{});
}

// Gives each keyword pointer a small number that a mark can hold, the same one on every call. When
// the numbers run out it answers kNoNumber and leaves a flag for startLexing to act on.
std::uint16_t CEditorStyles::markNumber(CKeyword* keyword) {
    const auto found = m_markNumbers.find(keyword);
    if (found != m_markNumbers.end()) return found->second;
    if (m_marked.size() >= kNoNumber) {
        m_markNumbersFull = true;
        return kNoNumber;
    }
    const auto number = static_cast<std::uint16_t>(m_marked.size());
    m_marked.push_back(keyword);
    m_markNumbers.emplace(keyword, number);
    return number;
}

void CEditorStyles::startLexing() {
    if (!m_markNumbersFull) return;
    // Keywords that are gone keep their numbers until every one is taken.
    m_marked.clear();
    m_markNumbers.clear();
    m_markNumbersFull = false;
    // Marks made before this carry numbers that will now be given to other keywords, so they have
    // to be made again.
    relexAll();
}

// kNoNumber also ends up as null: m_marked never grows beyond that size, so the number is always
// past its end.
CKeyword* CEditorStyles::markedKeyword(const CSpanMarker& mark) const {
    if (!mark.isKeyword() || mark.keywordNumber() >= m_marked.size()) return nullptr;
    return m_marked[mark.keywordNumber()];
}

std::uint32_t CEditorStyles::intern(const SpanStack& stack) {
    // The next number is the current size of m_stacks, and a stack is pushed only when its number
    // is new, so each number is also its index there.
    const auto [at, made] = m_stackNumbers.try_emplace(stack, static_cast<std::uint32_t>(m_stacks.size()));
    if (made) m_stacks.push_back(stack);
    return at->second;
}

CEditorStyles::~CEditorStyles() { ReleaseAll(); }

void CEditorStyles::SetOwner(ISpanChangeReceiver* owner) {
    m_owner = owner;
    // Only the default span is registered here; the others get the owner as they are added, so the
    // owner has to be set before them.
    if (m_count > 0 && m_owner) m_spans[0]->AddChangeReceiver(m_owner);
}

int CEditorStyles::AddSpan(const std::shared_ptr<CSpan>& span) {
    if (m_count >= kMaxSpans) return -1;
    // The new span gets AllowNesting for the spans present except the default one; the loop below
    // then gives every span, the new one included, AllowNesting for it. Adding B to Default and A:
    // B takes A, then Default, A and B take B.
    for (int i = 1; i < m_count; ++i) span->AllowNesting(m_spans[i].get());
    const int index = m_count++;
    m_spans[index] = span;
    span->setTableIndex(index);
    if (m_owner) span->AddChangeReceiver(m_owner);
    for (int i = 0; i < m_count; ++i) m_spans[i]->AllowNesting(span.get());
    return index;
}

void CEditorStyles::ResetSpans() {
    // The table's own default has to be back in slot 0 first, because that is the span which
    // stays.
    ResetDefaultSpan();
    for (int i = 1; i < m_count; ++i) {
        if (m_owner) m_spans[i]->RemoveChangeReceiver(m_owner);
        m_spans[i].reset();
    }
    m_count = m_count > 0 ? 1 : 0;
    // The spans were handed to AllowNesting as raw pointers, so the default must drop them once
    // the table has let them go.
    if (m_count > 0) m_spans[0]->ClearAllowedSpans();
}

// Unlike ResetSpans this also gives up the default span. Slot 0 is then null, which is why other
// methods test m_count before using it.
void CEditorStyles::ReleaseAll() {
    ResetDefaultSpan();
    for (int i = 0; i < m_count; ++i) {
        if (m_owner) m_spans[i]->RemoveChangeReceiver(m_owner);
        m_spans[i].reset();
    }
    m_count = 0;
}

// Leaves the span's table index and nesting as its first table set them. There is no test for a
// full table: UseSpansFrom calls it on an emptied one with no more spans than another table holds.
void CEditorStyles::takeSpan(const std::shared_ptr<CSpan>& span) {
    m_spans[m_count++] = span;
    if (m_owner) span->AddChangeReceiver(m_owner);
}

void CEditorStyles::UseSpansFrom(const CEditorStyles& other) {
    // Copied first: the other table may be this one.
    const std::vector<std::shared_ptr<CSpan>> spans(other.m_spans.begin(), other.m_spans.begin() + other.m_count);
    ReleaseAll();
    for (const auto& span : spans) takeSpan(span);
}

void CEditorStyles::SetDefaultSpan(const std::shared_ptr<CSpan>& span) {
    if (!span) return;
    // Only the first replacement saves the old span; a second one in a row must not overwrite it
    // with the first replacement.
    if (!m_savedDefault) m_savedDefault = m_spans[0];
    m_spans[0] = span;
}

void CEditorStyles::ResetDefaultSpan() {
    if (!m_savedDefault) return;
    m_spans[0] = std::move(m_savedDefault);
    m_savedDefault.reset();
}

CSpan& CEditorStyles::ownDefaultSpan() const { return m_savedDefault ? *m_savedDefault : *m_spans[0]; }

// The colour goes to the table's own default span, even while another one is in slot 0. A colour
// that cannot be translated becomes black here and white in SetBackColor.
void CEditorStyles::SetForeColor(std::uint32_t ole) {
    const std::uint32_t rgb = color::translate(ole).value_or(0);
    if (m_count > 0) ownDefaultSpan().setTextColor(rgb);
    m_pen = platform::ui::oleToQColor(rgb);
}

void CEditorStyles::SetBackColor(std::uint32_t ole) { m_backColor = color::translate(ole).value_or(0xFFFFFF); }

QColor CEditorStyles::background() const { return platform::ui::oleToQColor(m_backColor); }

void CEditorStyles::CreateFonts(int size) {
    // The bits of n choose the style: 1 bold, 2 italic, 4 underline, so variant 5 is bold and
    // underlined. SelectFont builds the same number.
    for (int n = 0; n < 8; ++n) {
        QFont f(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        f.setPixelSize(std::max(size, 1));
        f.setWeight((n & 1) ? QFont::Bold : QFont::Normal);
        f.setItalic((n & 2) != 0);
        f.setUnderline((n & 4) != 0);
        m_fonts[n] = f;
        m_cellFonts[n].reset();
    }
    // No variant counts as selected, so the next SelectFont sets a new font even if the style is
    // the same as before.
    m_selectedVariant = -1;
    forgetCells();
}

bool CEditorStyles::fitsCellBeyondAscii(QChar c) const {
    // One byte for each UTF-16 unit, zeroed when made: 0 not yet asked, 1 fits, 2 does not.
    if (!m_fitsCell) m_fitsCell = std::make_unique<std::uint8_t[]>(0x10000);
    std::uint8_t& known = m_fitsCell[c.unicode()];
    if (known != 0) return known == 1;
    bool fits = !c.isSurrogate() && !c.isMark();
    // An invisible format character takes no room as text is shaped; the soft hyphen is a
    // character of 8-bit text that shows.
    if (c.category() == QChar::Other_Format && c.unicode() != 0x00AD) fits = false;
    if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL) fits = false;
    // Control characters are passed without measuring. Others may be up to half a cell too wide:
    // with a cell of 8 pixels an advance of 12 fits and one of 16 does not.
    if (fits && c.category() != QChar::Other_Control) {
        const QFontMetricsF metrics(m_fonts[0]);
        const qreal cell = m_charWidth > 0 ? m_charWidth : metrics.horizontalAdvance(QLatin1Char('x'));
        const qreal advance = metrics.horizontalAdvance(c);
        fits = advance > 0 && advance <= 1.5 * cell;
    }
    known = fits ? 1 : 2;
    return fits;
}

struct CEditorStyles::CellFont {
    QRawFont raw;
    std::array<quint32, 128> glyphs{};
    // Glyphs of the characters beyond ASCII met so far; 0 for one the font lacks.
    std::unordered_map<char16_t, quint32> more;
    bool underline = false;

    quint32 glyphOf(QChar c) {
        if (c.unicode() < 128) return glyphs[c.unicode()];
        // A failed lookup is stored as 0 too, so a character the font lacks is asked for only
        // once.
        const auto [at, made] = more.try_emplace(c.unicode(), 0);
        if (made && raw.isValid() && c.category() != QChar::Other_Control) {
            quint32 glyph = 0;
            int count = 1;
            if (raw.glyphIndexesForChars(&c, 1, &glyph, &count) && count == 1) at->second = glyph;
        }
        return at->second;
    }
};

CEditorStyles::CellFont& CEditorStyles::cellFont(int variant) {
    std::shared_ptr<CellFont>& cell = m_cellFonts[variant];
    if (!cell) {
        cell = std::make_shared<CellFont>();
        cell->raw = QRawFont::fromFont(m_fonts[variant]);
        cell->underline = m_fonts[variant].underline();
        QChar chars[128];
        // Control characters are looked up as 0 and their entries cleared afterwards, since a font
        // may have a glyph even for character 0.
        for (int c = 0; c < 128; ++c) chars[c] = QChar(c < 32 || c == 127 ? 0 : c);
        int count = 128;
        if (cell->raw.isValid() && !cell->raw.glyphIndexesForChars(chars, 128, cell->glyphs.data(), &count))
            cell->glyphs.fill(0);
        for (int c = 0; c < 32; ++c) cell->glyphs[c] = 0;
        cell->glyphs[127] = 0;
    }
    return *cell;
}

// The y is the baseline, and character i starts at x + i * m_charWidth: with cells of 8 pixels the
// third one is drawn at x + 16. Characters with no glyph and no fallback leave their cell blank,
// and the later ones keep their places.
void CEditorStyles::DrawCells(QPainter& painter, QStringView text, int x, int y) {
    if (text.isEmpty()) return;
    // The font's own advance is seldom a whole number of pixels: text drawn as a string would
    // leave its cells by a fraction of a pixel a character. Each glyph goes to its cell instead.
    CellFont& cell = cellFont(std::max(m_selectedVariant, 0));
    const int n = static_cast<int>(text.size());
    if (cell.raw.isValid()) {
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
        glyphs.reserve(n);
        positions.reserve(n);
        // Characters beyond ASCII that the font lacks, drawn one by one where the desktop's
        // fallback font has them.
        std::vector<int> fallback;
        for (int i = 0; i < n; ++i) {
            const QChar c = text[i];
            const quint32 glyph = cell.glyphOf(c);
            if (glyph == 0) {
                if (c.unicode() >= 128 && !c.isSpace() && c.category() != QChar::Other_Control) fallback.push_back(i);
                continue;
            }
            glyphs.push_back(glyph);
            positions.push_back(QPointF(i * m_charWidth, 0));
        }
        if (!glyphs.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(cell.raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(x, y), run);
        }
        for (const int i : fallback) painter.drawText(QPoint(x + i * m_charWidth, y), QString(text[i]));
    } else {
        for (int i = 0; i < n; ++i)
            if (text[i].unicode() >= 32 && text[i].category() != QChar::Other_Control)
                painter.drawText(QPoint(x + i * m_charWidth, y), QString(text[i]));
    }
    // A glyph run made from a raw font has no underline of its own, so the line is drawn here
    // across all n cells, blanks included. Without a valid raw font, drawText underlines by the
    // painter's font.
    if (cell.underline && cell.raw.isValid()) {
        const qreal thickness = std::max<qreal>(cell.raw.lineThickness(), 1);
        painter.fillRect(QRectF(x, y + cell.raw.underlinePosition(), qreal(n) * m_charWidth, thickness),
                         painter.pen().color());
    }
}

struct CEditorStyles::Layout {
    QString text;
    int tabWidth = 0;
    QFont font;
    QTextLayout layout;
};

const CEditorStyles::Layout& CEditorStyles::layoutOf(const QString& text) {
    // The newest use stands first: a hit at place 2 of A, B, C gives C, A, B. Text, tab width and
    // font must all match, so a change of font or tabs needs no clearing.
    for (std::size_t i = 0; i < m_layouts.size(); ++i) {
        const Layout& l = *m_layouts[i];
        if (l.tabWidth == m_tabWidth && l.font == m_fonts[0] && l.text == text) {
            if (i > 0) std::rotate(m_layouts.begin(), m_layouts.begin() + static_cast<std::ptrdiff_t>(i),
                                   m_layouts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return *m_layouts.front();
        }
    }
    auto made = std::make_shared<Layout>();
    made->text = text;
    made->tabWidth = m_tabWidth;
    made->font = m_fonts[0];
    made->layout.setText(text);
    made->layout.setFont(m_fonts[0]);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(std::max(m_tabWidth, 1));
    made->layout.setTextOption(option);
    made->layout.beginLayout();
    QTextLine line = made->layout.createLine();
    if (line.isValid()) line.setLineWidth(1e9);
    made->layout.endLayout();
    constexpr std::size_t kKept = 8;
    // The least recently used layout goes, and a reference to it from an earlier call goes with
    // it.
    if (m_layouts.size() >= kKept) m_layouts.pop_back();
    m_layouts.insert(m_layouts.begin(), made);
    return *made;
}

int CEditorStyles::MeasuredX(const QString& text, int offset) {
    const QTextLine line = layoutOf(text).layout.lineAt(0);
    return line.isValid() ? qRound(line.cursorToX(std::clamp(offset, 0, static_cast<int>(text.size())))) : 0;
}

int CEditorStyles::MeasuredOffset(const QString& text, int x) {
    const QTextLayout& layout = layoutOf(text).layout;
    const QTextLine line = layout.lineAt(0);
    if (!line.isValid() || x <= 0) return 0;
    // The last place at or left of x, then the nearer of it and the place after it; only
    // places between whole characters count (not inside a pair or before a combining mark).
    const int n = static_cast<int>(text.size());
    int lo = 0;
    int hi = n;
    while (lo < hi) {
        // Rounded up so that the search ends: with lo 3 and hi 4 a middle of 3 could set lo to 3
        // for ever.
        const int mid = lo + (hi - lo + 1) / 2;
        if (line.cursorToX(mid) <= x) lo = mid;
        else hi = mid - 1;
    }
    if (!layout.isValidCursorPosition(lo)) lo = layout.previousCursorPosition(lo);
    if (lo >= n) return n;
    const int next = layout.nextCursorPosition(lo);
    const qreal left = line.cursorToX(lo);
    const qreal right = line.cursorToX(next);
    // With places at 10 and 20, an x of 14 gives the left one and 15 the right one.
    return x >= (left + right) / 2 ? next : lo;
}

void CEditorStyles::keywordChanged(const QString& name) {
    // A long log is dropped whole: every line lexed before then is lexed again.
    constexpr std::size_t kMaxLog = 1 << 16;
    if (m_changedWords.size() >= kMaxLog) {
        // Positions count on across the drop, so an epoch from before it falls below m_wordBase
        // and keywordsTouch answers true.
        m_wordBase += static_cast<std::uint32_t>(m_changedWords.size());
        m_changedWords.clear();
    }
    m_changedWords.push_back(name);
}

// The epoch is a position in the log, and only names from there on are tried: with base 0, ten
// names and epoch 7, those are names 7 to 9. A match inside a longer word counts as well, which
// costs no more than one needless lexing.
bool CEditorStyles::keywordsTouch(std::uint32_t epoch, QStringView text) const {
    if (epoch < m_wordBase) return true;
    const std::size_t from = epoch - m_wordBase;
    // Past a few names, lexing the line again costs less than looking for each of them.
    constexpr std::size_t kFewNames = 32;
    if (m_changedWords.size() - from > kFewNames) return true;
    for (std::size_t i = from; i < m_changedWords.size(); ++i)
        if (text.contains(m_changedWords[i], Qt::CaseInsensitive)) return true;
    return false;
}

// The remembered variant also tells DrawCells which glyph table to use, so the style is chosen
// here before the text is drawn.
void CEditorStyles::SelectFont(QPainter& painter, bool bold, bool italic, bool underline) {
    const int variant = (bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0);
    if (variant == m_selectedVariant) return;
    painter.setFont(m_fonts[variant]);
    m_selectedVariant = variant;
}

}  // namespace quilltext
