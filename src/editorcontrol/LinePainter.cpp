/*
 * Paints one row of text by replaying the line's marks over a copy of its entry span stack.
 * Between marks, highlight edges and tabs the text is drawn in runs, each in the format of the
 * innermost span or of its keyword's set. The marks are used as they stand and nothing is lexed
 * here, so the line has to be lexed beforehand. The selection is inverted over the finished row,
 * which is why it comes last.
 */
#include "editorcontrol/LinePainter.h"

#include "editorcontrol/CEditorStyles.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/OleColor.h"
#include "platform/ui/Colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>

namespace quilltext {

namespace {

QColor rgbColor(std::uint32_t rgb) { return platform::ui::oleToQColor(rgb & 0xFFFFFF); }

class Painter {
public:
    // The ascent of font(0) sets the baseline for the whole row, so runs in other styles line up
    // with it.
    Painter(const CTextLine& line, QPainter& p, const QRect& rect, int x0)
        : m_line(line), m_styles(line.styles()), m_p(p), m_rect(rect), m_x0(x0), m_stack(line.entryStack()),
          m_baseline(rect.top() + QFontMetrics(m_styles.font(0)).ascent()), m_right(rect.left() + rect.width()),
          m_plain(line.isPlain()), m_text(line.text()) {}

    // Each pass either takes one mark, flips the highlight, or draws one tab or run. Marks go
    // first, so that a span change at an offset is in force before the character there is drawn.
    // The loop stops at the right edge, however long the line is.
    void run(LineRange highlight) {
        const QString& text = m_text;
        const auto& marks = m_line.markers();
        const int n = m_line.length();
        const int w = m_styles.charWidth();
        // At least 1, because drawTab divides by it.
        const int t = std::max(m_styles.tabWidth(), 1);
        int boundary = highlight.none() ? INT_MAX : highlight.start;
        bool highlighting = false;

        // Clipping is off for the background because the fill is one pixel taller than the row;
        // the text after it is clipped to the row.
        m_p.setClipping(false);
        m_p.fillRect(QRect(m_rect.left(), m_rect.top(), m_rect.width(), m_rect.height() + 1), m_styles.background());
        m_p.setClipRect(m_rect);
        takeSpanFormat();
        // Leading tabs are not part of the text: they only move the starting point.
        m_x = m_x0 + m_line.tabCount() * m_styles.tabWidth();
        std::size_t mi = 0;
        int nextTab = static_cast<int>(text.indexOf(QLatin1Char('\t')));
        int i = 0;
        while (i < n && m_x < m_right) {
            if (mi < marks.size() && marks[mi].position <= i) {
                const CSpanMarker& m = marks[mi++];
                // A keyword is drawn in one piece with the highlight state at its start; an edge
                // inside it takes effect after it.
                if (m.isKeyword()) i = drawKeyword(m, highlighting);
                else if (m.entry() != 0) {
                    if (m.start()) m_stack.push(m.entry());
                    else m_stack.pop();
                    takeSpanFormat();
                }
                continue;
            }
            // The edge flips twice, at the start and at the end. If a keyword has already carried
            // i past both, two passes in a row flip it on and off with nothing drawn between.
            if (i >= boundary) {
                highlighting = !highlighting;
                boundary = highlighting ? highlight.end : INT_MAX;
                continue;
            }
            // nextTab is the first tab at or after i, or -1 when none is left, so the text is
            // searched again only once a tab has been passed.
            if (nextTab >= 0 && nextTab < i) nextTab = static_cast<int>(text.indexOf(QLatin1Char('\t'), i));
            if (i == nextTab) {
                drawTab(t, i);
                ++i;
                continue;
            }
            // The run ends at the nearest of line end, next mark, highlight edge and tab. The
            // checks above leave all of them beyond i, so each run draws at least one character.
            int end = n;
            if (mi < marks.size()) end = std::min(end, marks[mi].position);
            end = std::min(end, boundary);
            if (nextTab >= 0) end = std::min(end, nextTab);
            drawRun(i, end, w, highlighting);
            i = end;
        }
    }

private:
    // The innermost span with a colour of its own decides, then span 0, then black. Only colour is
    // inherited this way; bold, italic and underline come from the top span alone.
    QColor stackColor() const {
        for (int d = m_stack.depth; d >= 1; --d) {
            const std::uint32_t c = m_styles.spanAt(spanIndexOf(m_stack.entries[d - 1]))->TextColor();
            if (c != color::kInherit) return rgbColor(c);
        }
        const std::uint32_t c = m_styles.spanAt(0)->TextColor();
        return c != color::kInherit ? rgbColor(c) : QColor(Qt::black);
    }

    // m_color mirrors the painter's pen to save needless changes, so code that sets the pen
    // directly has to put it back.
    void setColor(const QColor& c) {
        if (c == m_color) return;
        m_color = c;
        m_p.setPen(c);
    }

    void takeSpanFormat() {
        const CSpan* top = m_styles.spanAt(spanIndexOf(m_stack.top()));
        m_styles.SelectFont(m_p, top->TextBold(), top->TextItalic(), top->TextUnderline());
        setColor(stackColor());
    }

    void drawText(int from, int count, int x, bool highlighting) {
        const int w = m_styles.charWidth();
        if (count <= 0 || x >= m_right || x + count * w <= m_rect.left()) return;
        // Only the characters that reach into the row are drawn: lines may be very long.
        const int skip = x < m_rect.left() && w > 0 ? (m_rect.left() - x) / w : 0;
        // With the row from 0 to 100, x at -25 and cells of 10, skip is 2 and px is -5, and at
        // most 105 / 10 + 2 = 12 cells are drawn. The extra two cover cells cut by the edges.
        const int visible = w > 0 ? std::min(count - skip, (m_right - (x + skip * w)) / w + 2) : count;
        const int px = x + skip * w;
        if (highlighting)
            m_p.fillRect(QRect(px, m_rect.top(), visible * w, m_rect.height()), rgbColor(m_styles.highlightColor()));
        m_styles.DrawCells(m_p, QStringView(m_text).mid(from + skip, std::max(visible, 0)), px, m_baseline);
    }

    // Leaves m_x at the end of the run even when nothing was visible, since the next run of a
    // plain line starts there.
    void drawRun(int from, int to, int w, bool highlighting) {
        if (!m_plain) {
            // Placed where the measured text puts it, so that caret and selection agree.
            m_x = m_x0 + m_line.XFromOffset(from);
            const int end = m_x0 + m_line.XFromOffset(to);
            if (to > from && m_x < m_right && end > m_rect.left()) {
                if (highlighting)
                    m_p.fillRect(QRect(m_x, m_rect.top(), end - m_x, m_rect.height()), rgbColor(m_styles.highlightColor()));
                m_p.drawText(QPoint(m_x, m_baseline), m_text.mid(from, to - from));
            }
            m_x = end;
            return;
        }
        drawText(from, to - from, m_x, highlighting);
        m_x += (to - from) * w;
    }

    // Returns the offset after the keyword, where the loop goes on. A keyword without a set is
    // drawn in the span's format, and that format is restored afterwards in either case.
    int drawKeyword(const CSpanMarker& m, bool highlighting) {
        const CKeyword* keyword = m_styles.markedKeyword(m);
        const CKeywordSet* set = keyword ? keyword->keywordSet() : nullptr;
        if (set) {
            setColor(set->TextColor() != color::kInherit ? rgbColor(set->TextColor()) : stackColor());
            m_styles.SelectFont(m_p, set->TextBold(), set->TextItalic(), set->TextUnderline());
        }
        drawRun(m.position, m.position + m.length(), m_styles.charWidth(), highlighting);
        takeSpanFormat();
        return m.position + m.length();
    }

    void drawTab(int t, int i) {
        const int a = m_plain ? m_x : m_x0 + m_line.XFromOffset(i);
        // The next stop strictly after a, counted from m_x0 so that stops scroll with the text.
        // With m_x0 5, t 32 and a 45 the remainder is 8 and b is 69, which is 5 + 64; from a stop
        // itself the tab is a full 32 wide.
        const int b = m_plain ? a + t - ((a - m_x0) % t + t) % t : m_x0 + m_line.XFromOffset(i + 1);
        if (m_rect.left() < b && a < m_right) {
            // A tab shows the plain background even within a highlight.
            m_p.fillRect(QRect(a, m_rect.top(), b - a, m_rect.height()), m_styles.background());
            if (m_styles.tabArrows()) {
                const int mid = (m_rect.top() + m_rect.bottom() + 1) / 2;
                const QPen old = m_p.pen();
                m_p.setPen(m_styles.foreground());
                m_p.drawLine(a + 2, mid, b - 3, mid);
                m_p.drawLine(b - 3, mid, b - 6, mid - 3);
                m_p.drawLine(b - 3, mid, b - 6, mid + 3);
                // Restores the pen that m_color still describes.
                m_p.setPen(old);
            }
        }
        m_x = b;
    }

    const CTextLine& m_line;
    CEditorStyles& m_styles;
    QPainter& m_p;
    QRect m_rect;
    int m_x0;
    // A copy, so replaying the marks leaves the stack shared through the styles untouched.
    SpanStack m_stack;
    int m_baseline;
    int m_right;  // exclusive
    int m_x = 0;
    bool m_plain;
    const QString m_text;  // the line's characters, taken once a paint
    // Starts out invalid, so the first colour set reaches the painter.
    QColor m_color;
};

}  // namespace

// Selection and highlight are offsets into the text after the leading tabs. The painter comes back
// with its font and pen changed.
void LinePainter::Paint(const CTextLine& line, QPainter& painter, const QRect& lineRect, int x0, LineRange selection,
                        LineRange highlight) {
    // Fonts are switched through the styles' cache, so the painter's state is not saved.
    Painter(line, painter, lineRect, x0).run(highlight);
    if (!selection.none()) {
        const int rectRight = lineRect.left() + lineRect.width();
        // Both ends are cut to the row, as a selection may reach beyond what is visible.
        const int left = std::max(lineRect.left(), x0 + line.XFromOffset(selection.start));
        const int right = std::min(rectRight, x0 + line.XFromOffset(selection.end));
        if (left < rectRight && lineRect.left() < right) {
            // XOR with white inverts what is already drawn, so black text on white becomes white
            // on black without drawing the text again. The normal mode has to return before
            // anything else is painted.
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(QRect(left, lineRect.top(), right - left, lineRect.height()), Qt::white);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    // The row's clip would otherwise cut off what is painted next.
    painter.setClipping(false);
}

}  // namespace quilltext
