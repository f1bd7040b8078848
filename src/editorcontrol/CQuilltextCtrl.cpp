/*
 * Keeps the view of a text stored as linked lines: first visible line and column, caret, scroll
 * bars and colours. Changes of colours, fonts and spans go to m_styles and ask for a repaint; the
 * font metrics wait for paintEvent, which computes them before it uses a line height. A position
 * pairs a line index with a line pointer, so the two are replaced together, and again whenever the
 * buffer gets a new text. Scroll-bar actions reach VScroll or HScroll through scrollAction; these
 * move the view and then set the bar to match. The caret is drawn by inverting pixels, and
 * m_paintedCaret remembers which ones.
 */
#include "editorcontrol/CQuilltextCtrl.h"

#include "editorcontrol/CCompletionList.h"
#include "editorcontrol/CQuilltextPropPage.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/CTextLine.h"
#include "editorcontrol/OleColor.h"
#include "editorcontrol/QuilltextDispatch.h"
#include "platform/automation/PropertyBag.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>

namespace quilltext {

namespace {

// The breaks stand between the ten lines, with none after the last one.
QString defaultText() {
    QStringList lines;
    for (int i = 1; i <= 10; ++i) lines << QStringLiteral("Quilltext ActiveX control. Line %1.").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

CQuilltextCtrl::CQuilltextCtrl(QWidget* parent)
    : QAbstractScrollArea(parent), m_buffer(m_styles), m_completion(new CCompletionList(viewport())) {
    setObjectName(QStringLiteral("Quilltext"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // Moves without a button reach the control, so that Ctrl shows the hand over a hyperlink.
    viewport()->setMouseTracking(true);
    // A double-click in the list reaches the control as the character of the Enter key.
    connect(m_completion, &CCompletionList::CharToOwner, this, [this](int keyAscii) { typeChar(keyAscii); });
    // The owner is set before the first text and properties go in, so that span changes have a
    // receiver from the start.
    m_styles.SetOwner(this);
    m_buffer.SetText(defaultText());
    m_loadedRevision = m_buffer.revision();
    m_cursor = TextPosition{0, 0, m_buffer.first()};
    m_firstVisible = TextPosition{0, 0, m_buffer.first()};
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { scrollAction(Qt::Vertical, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { scrollAction(Qt::Horizontal, action); });
    InitProperties();
    // Filling in the defaults is no change by the user or the host, so a new control starts
    // unmodified.
    m_modified = false;
    connect(&m_timer, &QTimer::timeout, this, &CQuilltextCtrl::TimerTick);
    m_timer.start(kTimerInterval);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        // Each tick turns the phase over and asks for a repaint; paintEvent alone draws the caret,
        // and only in the phase that is on.
        m_caretOn = !m_caretOn;
        invalidateCaret();
    });
}

CQuilltextCtrl::~CQuilltextCtrl() {
    // Let go of the spans while the lines they would relex still exist.
    m_styles.ReleaseAll();
    // A host can still hold the shared dispatch object after the widget is gone, so the object has
    // to drop its pointer to the control here.
    if (m_dispatch) m_dispatch->detach();
}

// The object is made at the first request and kept, so every later caller shares the same one.
std::shared_ptr<automation::IDispatchById> CQuilltextCtrl::dispatch() {
    if (!m_dispatch) m_dispatch = std::make_shared<QuilltextDispatch>(this);
    return m_dispatch;
}

// ---- properties ------------------------------------------------------------------------

void CQuilltextCtrl::setText(const QString& text) {
    // The list belongs to the caret position in the old text, so it goes before the lines are
    // replaced.
    HideCompletion();
    m_buffer.SetText(text);
    // Remembering the revision of the text just set lets a caller compare it with textRevision()
    // and see whether the text has been edited since.
    m_loadedRevision = m_buffer.revision();
    // The old position points at a line of the previous text. It is replaced before
    // UpdateScrollRanges and PlaceCaret run, since both work from m_firstVisible.
    m_firstVisible = TextPosition{0, 0, m_buffer.first()};
    m_firstVisibleColumn = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollRanges();
    m_cursor = TextPosition{0, 0, m_buffer.first()};
    PlaceCaret(m_cursor);
    m_clickSinceFocus = false;
    // Selection and highlight hold positions in the old text; clearing the flags puts them out of
    // use without resetting the positions themselves.
    m_selection = false;
    m_highlight = false;
    viewport()->update();
    m_modified = true;
}

void CQuilltextCtrl::setHScrollRange(std::int16_t v) {
    m_hScrollRange = v;
    UpdateScrollRanges();
    m_modified = true;
}

// Locking swaps the background between BackColor and LockColor, so the styles need the new colour
// before the repaint.
void CQuilltextCtrl::setLocked(bool v) {
    m_locked = v;
    HideCompletion();
    applyBackground();
    viewport()->update();
    m_modified = true;
}

// While the control is unlocked the colour is just stored; applyBackground picks it up when Locked
// is set.
void CQuilltextCtrl::setLockColor(std::uint32_t v) {
    m_lockColor = v;
    if (m_locked) {
        applyBackground();
        viewport()->update();
    }
    m_modified = true;
}

// The property keeps the value as given, but the width handed to the styles counts at least one
// column. With 8-pixel characters a spacing of 4 gives 32 pixels, and 0 or a negative value gives
// 8.
void CQuilltextCtrl::setTabSpacing(std::int16_t v) {
    m_tabSpacing = v;
    m_styles.setTabWidth(std::max<int>(v, 1) * m_styles.charWidth());
    viewport()->update();
    m_modified = true;
}

void CQuilltextCtrl::setTabArrows(bool v) {
    m_tabArrows = v;
    m_styles.setTabArrows(v);
    viewport()->update();
    m_modified = true;
}

void CQuilltextCtrl::setFontSize(std::int16_t v) {
    m_fontSize = v;
    m_styles.CreateFonts(v);
    // The new fonts change character width and line height, so the next paint measures again;
    // until then the old metrics stay in force. The tab width in pixels is also renewed there.
    m_metricsDirty = true;
    viewport()->update();
    m_modified = true;
}

void CQuilltextCtrl::setSmartIndent(bool v) {
    m_smartIndent = v;
    m_modified = true;
}

void CQuilltextCtrl::setBackColor(std::uint32_t v) {
    m_backColor = v;
    if (!m_locked) {
        applyBackground();
        viewport()->update();
    }
    m_modified = true;
}

void CQuilltextCtrl::setForeColor(std::uint32_t v) {
    m_foreColor = v;
    m_styles.SetForeColor(v);
    viewport()->update();
    m_modified = true;
}

void CQuilltextCtrl::setEnabledProperty(bool v) {
    setEnabled(v);
    m_modified = true;
}

// The one place that chooses between the two background colours; call it after a change of
// m_locked, m_lockColor or m_backColor.
void CQuilltextCtrl::applyBackground() { m_styles.SetBackColor(m_locked ? m_lockColor : m_backColor); }

// ---- spans -----------------------------------------------------------------------------

std::shared_ptr<CSpan> CQuilltextCtrl::defineSpan(SpanKind kind, const QString& start, const QString& end,
                                                  const char* nameFormat, const char* routine) {
    // Shared by the four Define methods. AddSpan answers with the span's index, or a negative
    // number when there is no room, which raises error 1 with the calling routine in its source,
    // such as "QuilltextCtrl.DefineLineSpan". The index also goes into the default name: index 3
    // with "LineSpan #%1" gives "LineSpan #3".
    auto span = CSpan::Create(kind, start, end);
    const int index = m_styles.AddSpan(span);
    if (index < 0)
        throw platform::Error(1, QStringLiteral("QuilltextCtrl.") + QLatin1String(routine),
                              QStringLiteral("Too many Spans defined"));
    span->setName(QString::fromLatin1(nameFormat).arg(index));
    RelexAllLater();
    return span;
}

std::shared_ptr<CSpan> CQuilltextCtrl::DefineCustomSpan(const QString& startDelimiter, const QString& endDelimiter) {
    return defineSpan(SpanKind::Custom, startDelimiter, endDelimiter, "CustomSpan #%1", "DefineCustomSpan");
}

std::shared_ptr<CSpan> CQuilltextCtrl::DefineQuotedSpan(const QString& delimiters) {
    return defineSpan(SpanKind::Quoted, delimiters, delimiters, "QuotedSpan #%1", "DefineQuotedSpan");
}

std::shared_ptr<CSpan> CQuilltextCtrl::DefineLineSpan(const QString& startDelimiter) {
    // The line break serves as the end delimiter, so such a span needs none from the host.
    return defineSpan(SpanKind::Line, startDelimiter, QStringLiteral("\r\n"), "LineSpan #%1", "DefineLineSpan");
}

std::shared_ptr<CSpan> CQuilltextCtrl::DefineAttrValueSpan(const QString& delimiters) {
    return defineSpan(SpanKind::AttrValue, delimiters, delimiters, "AttrValueSpan #%1", "DefineAttrValueSpan");
}

void CQuilltextCtrl::ResetSpans() {
    HideCompletion();
    m_styles.ResetSpans();
    RelexAllLater();
}

void CQuilltextCtrl::SetDefaultSpan(const std::shared_ptr<CSpan>& span) {
    m_styles.SetDefaultSpan(span);
    RelexAllLater();
}

void CQuilltextCtrl::ResetDefaultSpan() {
    m_styles.ResetDefaultSpan();
    RelexAllLater();
}

// Takes over the spans held in the other control's styles, then marks all lines here, because
// their colouring was worked out with the former spans.
void CQuilltextCtrl::UseSpansFrom(CQuilltextCtrl* other) {
    if (!other)
        throw platform::Error(1, QStringLiteral("QuilltextCtrl.UseSpansFrom"), QStringLiteral("Invalid parameter"));
    m_styles.UseSpansFrom(other->m_styles);
    RelexAllLater();
}

void CQuilltextCtrl::SpanChanged(CSpan&) { RelexAllLater(); }

// Passes on the one name that changed, which spares the full relexing that SpanChanged asks for.
void CQuilltextCtrl::KeywordChanged(CSpan&, const QString& name) {
    m_styles.keywordChanged(name);
    viewport()->update();
}

void CQuilltextCtrl::ShowPropertyPage() {
    CQuilltextPropPage page(this);
    page.showModal();
}

// Paints at once, before returning, whereas update() elsewhere in this class waits for the event
// loop.
void CQuilltextCtrl::Refresh() { viewport()->repaint(); }

int CQuilltextCtrl::DefineIcon(const QImage& picture, std::uint32_t maskColor) {
    // A mask colour that can't be translated falls back to 0 instead of failing.
    const QColor mask = platform::ui::oleToQColor(color::translate(maskColor).value_or(0));
    return m_completion->AddImage(picture, mask.rgb());
}

// Gives the caret's pixel position in the viewport, not a line and column, cut to the 16 bits of
// the interface. It can be negative when the caret is scrolled out above or to the left.
void CQuilltextCtrl::GetCursorPos(std::int16_t& x, std::int16_t& y) const {
    x = static_cast<std::int16_t>(m_caret.x());
    y = static_cast<std::int16_t>(m_caret.y());
}

// ---- persistence -----------------------------------------------------------------------

void CQuilltextCtrl::InitProperties() {
    m_locked = false;
    m_tabArrows = true;
    m_smartIndent = true;
    m_fontSize = 12;
    m_hScrollRange = 0;
    m_tabSpacing = 4;
    m_foreColor = 0;
    m_backColor = 0xFFFFFF;
    m_lockColor = 0xC0C0C0;
    applyLoadedProperties();
}

// The fields are filled directly instead of through the setters, so loading doesn't mark the
// control as modified and the styles are set up once, at the end.
void CQuilltextCtrl::ReadProperties(const automation::PropertyBag& bag) {
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    m_locked = bag.readBool(QStringLiteral("Locked"), false);
    m_tabArrows = bag.readBool(QStringLiteral("TabArrows"), true);
    m_smartIndent = bag.readBool(QStringLiteral("SmartIndent"), true);
    m_fontSize = bag.readInt16(QStringLiteral("FontSize"), 12);
    m_hScrollRange = bag.readInt16(QStringLiteral("HScrollRange"), 0);
    m_tabSpacing = bag.readInt16(QStringLiteral("TabSpacing"), 4);
    m_foreColor = bag.readColor(QStringLiteral("ForeColor"), 0);
    m_backColor = bag.readColor(QStringLiteral("BackColor"), 0xFFFFFF);
    m_lockColor = bag.readColor(QStringLiteral("LockColor"), 0xC0C0C0);
    applyLoadedProperties();
}

void CQuilltextCtrl::WriteProperties(automation::PropertyBag& bag) const {
    // Colours go out as signed 32-bit numbers, so one with the top bit set is written as negative:
    // 0x80000005 becomes -2147483643.
    const auto color = [](std::uint32_t c) { return static_cast<qint64>(static_cast<std::int32_t>(c)); };
    bag.writeExtent(*this);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("Locked"), m_locked, false);
    bag.WriteProperty(QStringLiteral("TabArrows"), m_tabArrows, true);
    bag.WriteProperty(QStringLiteral("SmartIndent"), m_smartIndent, true);
    bag.WriteProperty(QStringLiteral("FontSize"), m_fontSize, std::int16_t(12));
    bag.WriteProperty(QStringLiteral("HScrollRange"), m_hScrollRange, std::int16_t(0));
    bag.WriteProperty(QStringLiteral("TabSpacing"), m_tabSpacing, std::int16_t(4));
    bag.WriteProperty(QStringLiteral("ForeColor"), color(m_foreColor), qint64(0));
    bag.WriteProperty(QStringLiteral("BackColor"), color(m_backColor), qint64(0xFFFFFF));
    bag.WriteProperty(QStringLiteral("LockColor"), color(m_lockColor), qint64(0xC0C0C0));
}

void CQuilltextCtrl::applyLoadedProperties() {
    m_styles.SetForeColor(m_foreColor);
    applyBackground();
    m_styles.setTabArrows(m_tabArrows);
    m_styles.CreateFonts(m_fontSize);
    // Also brings the loaded tab spacing into force, since ComputeMetrics derives the tab width
    // from it at the next paint.
    m_metricsDirty = true;
    viewport()->update();
}

// ---- view ------------------------------------------------------------------------------

QRect CQuilltextCtrl::clientRect() const { return QRect(0, 0, m_clientWidth, m_clientHeight); }

QRect CQuilltextCtrl::caretRect() const { return QRect(m_caret.x(), m_caret.y(), kCaretWidth, m_lineHeight); }

// The caret has no erase step of its own: repainting the text under it removes it. That is why
// both the current place and the last drawn one are asked for.
void CQuilltextCtrl::invalidateCaret() {
    // Where the caret stands now, and wherever it was drawn and is not painted over yet.
    viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
    if (!m_paintedCaret.isEmpty()) viewport()->update(m_paintedCaret);
}

void CQuilltextCtrl::restartBlink() {
    // The caret shows at once where it goes and blinks at the desktop's rate (none at 0).
    m_caretOn = true;
    const int flash = QApplication::cursorFlashTime();
    // The desktop's flash time covers a whole on-and-off cycle, so the phase turns after half of
    // it: 1000 ms gives a tick every 500 ms. An unfocused control runs no blink timer.
    if (m_caretShown && flash > 0) m_blink.start(flash / 2);
    else m_blink.stop();
}

// Shifts the pixels already on screen, so just the uncovered strip needs painting. Callers move
// m_caret themselves by the same distance.
void CQuilltextCtrl::scrollView(int dx, int dy) {
    viewport()->scroll(dx, dy);
    m_paintedCaret.translate(dx, dy);  // the caret's pixels moved with the rest
}

void CQuilltextCtrl::PlaceCaret(const TextPosition& position) {
    const CTextLine* line = position.textLine ? position.textLine : m_buffer.lineAt(position.line);
    const int x = line ? line->XFromOffset(position.offset) : 0;
    m_caret = QPoint(x - m_firstVisibleColumn * m_charWidth, (position.line - m_firstVisible.line) * m_lineHeight);
    restartBlink();
    invalidateCaret();
}

// Finds the text position under a pixel by walking from the first visible line, and moves the
// point to the exact place of that position. At a line height of 16, y = 40 means two lines down,
// and y = -20 one line up. The walk stops at the first or last line, so a point beyond the text
// yields the nearest line. m_firstVisible must hold a line pointer.
TextPosition CQuilltextCtrl::PositionFromPoint(QPoint& point) const {
    const int row = point.y() / std::max(m_lineHeight, 1);
    CTextLine* line = m_firstVisible.textLine;
    int stepped = 0;
    if (row >= 0) {
        while (stepped < row && line->next()) {
            line = line->next();
            ++stepped;
        }
    } else {
        while (stepped > row && line->previous()) {
            line = line->previous();
            --stepped;
        }
    }
    const int offset = line->OffsetFromX(point.x() + m_firstVisibleColumn * m_charWidth);
    point = QPoint(line->XFromOffset(offset) - m_firstVisibleColumn * m_charWidth, stepped * m_lineHeight);
    return TextPosition{m_firstVisible.line + stepped, offset, line};
}

void CQuilltextCtrl::InvalidateLines(int a, int b) {
    const int from = b < 0 ? a : std::min(a, b);
    const int to = b < 0 ? a : std::max(a, b);
    const int top = (from - m_firstVisible.line) * m_lineHeight;
    const int bottom = (to - m_firstVisible.line + 1) * m_lineHeight;
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

void CQuilltextCtrl::RelexAllLater() {
    // Marks may point at keywords that are going away: no line is read before it is lexed again.
    m_styles.relexAll();
    viewport()->update();
}

void CQuilltextCtrl::UpdateScrollRanges() {
    // With 100 lines and 20 visible, m_maxFirstLine is 80, where stepping and paging down stop,
    // while the bar's range ends at 81. For a text shorter than the view m_maxFirstLine is
    // negative, so those steps do nothing.
    m_maxFirstLine = m_buffer.count() - m_visibleLines;
    QScrollBar* v = verticalScrollBar();
    // The bar follows the view here, so its change signals are held back.
    const QSignalBlocker blockV(v);
    v->setRange(0, std::max(0, m_buffer.count() - std::max(m_visibleLines, 1) + 1));
    v->setPageStep(std::max(m_visibleLines, 1));
    v->setValue(m_firstVisible.line);
    QScrollBar* h = horizontalScrollBar();
    const QSignalBlocker blockH(h);
    h->setRange(0, std::max(0, m_hScrollRange - std::max(m_visibleColumns, 1) + 1));
    h->setPageStep(std::max(m_visibleColumns, 1));
    h->setValue(m_firstVisibleColumn);
}

// Keeps index and line pointer in step and clamps the index to the text. Caret, bar and repaint
// are left to the caller.
void CQuilltextCtrl::setFirstVisibleLine(int index) {
    index = std::clamp(index, 0, std::max(m_buffer.count() - 1, 0));
    m_firstVisible = TextPosition{index, 0, lineNear(index)};
}

bool CQuilltextCtrl::EnsureVisible(const TextPosition& position, int axes) {
    bool scrolled = false;
    if (axes & kVertical) {
        if (position.line < m_firstVisible.line || position.line >= m_firstVisible.line + m_visibleLines) {
            const int target = std::max(position.line - m_visibleLines / 2, 0);
            if (position.textLine) {
                // Nearer from the position's own line than from the old view.
                CTextLine* line = position.textLine;
                int at = position.line;
                while (at > target && line->previous()) {
                    line = line->previous();
                    --at;
                }
                m_firstVisible = TextPosition{at, 0, line};
            } else {
                setFirstVisibleLine(target);
            }
            const QSignalBlocker block(verticalScrollBar());
            verticalScrollBar()->setValue(m_firstVisible.line);
            scrolled = true;
        }
    }
    if (axes & kHorizontal) {
        const CTextLine* line = position.textLine ? position.textLine : m_buffer.lineAt(position.line);
        // The pixel position is turned into columns of the average step m_charWidth, since
        // horizontal scrolling counts in columns and not in characters of the line.
        const int column = (line ? line->XFromOffset(position.offset) : 0) / std::max(m_charWidth, 1);
        if (column < m_firstVisibleColumn || column >= m_firstVisibleColumn + m_visibleColumns) {
            m_firstVisibleColumn = std::max(column - m_visibleColumns / 2, 0);
            const QSignalBlocker block(horizontalScrollBar());
            horizontalScrollBar()->setValue(m_firstVisibleColumn);
            scrolled = true;
        }
    }
    PlaceCaret(m_cursor);
    if (scrolled) viewport()->update();
    return scrolled;
}

void CQuilltextCtrl::HideCompletion() {
    if (m_completion->listVisible()) m_completion->HideList();
    // Also cancels an opening that is still waiting for its delay, so no list appears after the
    // event that hid it.
    m_completionDelay = 0;
}

// Works from the base font, so CreateFonts has to come first. The minimum of 1 keeps the divisions
// by the character width valid. Only rows and columns that fit whole are counted: a height of 100
// at 17 pixels a line gives 5 visible lines.
void CQuilltextCtrl::ComputeMetrics() {
    const QFontMetrics fm(m_styles.font(0));
    m_charWidth = std::max(fm.horizontalAdvance(QLatin1Char('x')), 1);
    m_lineHeight = fm.height() + 1;
    m_styles.setCharWidth(m_charWidth);
    m_styles.setTabWidth(std::max<int>(m_tabSpacing, 1) * m_charWidth);
    m_visibleLines = m_clientHeight / m_lineHeight;
    m_visibleColumns = m_clientWidth / m_charWidth;
}

// ---- scrolling -------------------------------------------------------------------------

void CQuilltextCtrl::scrollContentsBy(int, int) {
    // The control scrolls itself from the scroll-bar actions.
}

void CQuilltextCtrl::scrollAction(Qt::Orientation orientation, int action) {
    QScrollBar* bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    ScrollCode code;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::LineUp; break;
        case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::LineDown; break;
        case QAbstractSlider::SliderPageStepSub: code = ScrollCode::PageUp; break;
        case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::PageDown; break;
        case QAbstractSlider::SliderMove: code = ScrollCode::ThumbTrack; break;
        // Other actions are not handled as scrolling here and leave the view alone.
        default: return;
    }
    // At this signal the slider position already reflects the action but the bar's value doesn't
    // yet, so the position is the one to read for a dragged thumb.
    const int thumb = bar->sliderPosition();
    if (orientation == Qt::Vertical) VScroll(code, thumb);
    else HScroll(code, thumb);
    // Qt takes the slider position as the new value once the handler returns; writing the view's
    // real place here keeps the bar from applying its own step.
    bar->setSliderPosition(orientation == Qt::Vertical ? m_firstVisible.line : m_firstVisibleColumn);
}

void CQuilltextCtrl::VScroll(ScrollCode code, int thumb) {
    HideCompletion();
    // A page keeps two lines of context: with 20 visible lines it moves 18.
    const int page = std::max(m_visibleLines - 2, 1);
    switch (code) {
        case ScrollCode::LineUp:
            if (m_firstVisible.line > 0) {
                setFirstVisibleLine(m_firstVisible.line - 1);
                // A single step moves caret and pixels by hand, which avoids repainting the whole
                // viewport as the larger jumps do.
                m_caret.ry() += m_lineHeight;
                scrollView(0, m_lineHeight);
            }
            break;
        case ScrollCode::LineDown:
            if (m_firstVisible.line < m_maxFirstLine) {
                setFirstVisibleLine(m_firstVisible.line + 1);
                m_caret.ry() -= m_lineHeight;
                scrollView(0, -m_lineHeight);
            }
            break;
        case ScrollCode::PageUp:
        case ScrollCode::PageDown: {
            const bool up = code == ScrollCode::PageUp;
            for (int i = 0; i < page; ++i) {
                if (up ? m_firstVisible.line <= 0 : m_firstVisible.line >= m_maxFirstLine) break;
                setFirstVisibleLine(m_firstVisible.line + (up ? -1 : 1));
            }
            PlaceCaret(m_cursor);
            viewport()->update();
            break;
        }
        case ScrollCode::ThumbPosition:
        case ScrollCode::ThumbTrack:
            setFirstVisibleLine(thumb);
            PlaceCaret(m_cursor);
            viewport()->update();
            break;
    }
    const QSignalBlocker block(verticalScrollBar());
    verticalScrollBar()->setValue(m_firstVisible.line);
}

void CQuilltextCtrl::HScroll(ScrollCode code, int thumb) {
    HideCompletion();
    // Sideways a page is half the visible width, so 80 visible columns move 40.
    const int page = std::max(m_visibleColumns / 2, 1);
    switch (code) {
        case ScrollCode::LineUp:
            if (m_firstVisibleColumn > 0) {
                --m_firstVisibleColumn;
                m_caret.rx() += m_charWidth;
                scrollView(m_charWidth, 0);
            }
            break;
        case ScrollCode::LineDown:
            ++m_firstVisibleColumn;
            m_caret.rx() -= m_charWidth;
            scrollView(-m_charWidth, 0);
            break;
        case ScrollCode::PageUp:
        case ScrollCode::PageDown: {
            const bool left = code == ScrollCode::PageUp;
            for (int i = 0; i < page; ++i) {
                if (left ? m_firstVisibleColumn <= 0 : m_firstVisibleColumn >= m_hScrollRange) break;
                m_firstVisibleColumn += left ? -1 : 1;
            }
            PlaceCaret(m_cursor);
            viewport()->update();
            break;
        }
        case ScrollCode::ThumbPosition:
        case ScrollCode::ThumbTrack:
            m_firstVisibleColumn = std::max(thumb, 0);
            PlaceCaret(m_cursor);
            viewport()->update();
            break;
    }
    const QSignalBlocker block(horizontalScrollBar());
    horizontalScrollBar()->setValue(m_firstVisibleColumn);
}

// ---- window events ---------------------------------------------------------------------

void CQuilltextCtrl::resizeEvent(QResizeEvent* event) {
    HideCompletion();
    QAbstractScrollArea::resizeEvent(event);
    m_clientWidth = viewport()->width();
    m_clientHeight = viewport()->height();
    // The visible counts depend on the line height, which a pending font change may still alter,
    // so they are worked out at the next paint.
    m_sizeChanged = true;
}

void CQuilltextCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Set before PlaceCaret, because restartBlink starts the timer only for a shown caret.
    m_caretShown = true;
    PlaceCaret(m_cursor);
}

void CQuilltextCtrl::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    m_caretShown = false;
    m_clickSinceFocus = false;
    m_blink.stop();
    invalidateCaret();
}

void CQuilltextCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(m_styles.font(0));
    m_styles.resetSelectedFont();
    // This comes before any row is laid out, since the loop below steps by m_lineHeight.
    // UpdateScrollRanges needs the fresh visible counts.
    if (m_metricsDirty) {
        ComputeMetrics();
        UpdateScrollRanges();
        m_metricsDirty = false;
    }
    if (m_sizeChanged) {
        m_visibleLines = m_clientHeight / m_lineHeight;
        m_visibleColumns = m_clientWidth / m_charWidth;
        UpdateScrollRanges();
        m_sizeChanged = false;
    }

    const QRect bounds = viewport()->rect();
    const QRect invalid = event->rect();
    const int invalidBottom = invalid.top() + invalid.height();
    const int boundsRight = bounds.left() + bounds.width();
    // The x of column 0, negative once the view is scrolled: 10 columns of 8 pixels give -80.
    const int x0 = bounds.left() - m_firstVisibleColumn * m_charWidth;
    int y = bounds.top();
    int index = m_firstVisible.line;
    CTextLine* stale = nullptr;  // the first line past the painted ones whose entry state changed
    for (CTextLine* line = m_firstVisible.textLine; y < invalidBottom; line = line->next(), ++index) {
        if (!line) {
            // Below the last line the rest of the viewport gets the background; the 1 is added
            // because QRect::bottom() is the last row inside the rectangle.
            painter.fillRect(QRect(bounds.left(), y, bounds.width(), bounds.bottom() + 1 - y), m_styles.background());
            break;
        }
        // Rows that end above the invalid area are stepped over. With a height of 16 and an
        // invalid top of 40, the row at 16 is skipped and the one at 32, which reaches to 48, is
        // painted.
        if (y > invalid.top() - m_lineHeight) {
            // A line's colouring depends on the state in which the line before it ended, so that
            // state has to be known before Paint.
            m_buffer.EnsureEntryState(line);
            const QRect row(bounds.left(), y, bounds.width(), m_lineHeight);
            const bool changed =
                line->Paint(painter, row, x0, selectionRange(index, *line), highlightRange(index, *line));
            // The line marked by its predecessor has now been painted from its new state, so it no
            // longer needs marking after the loop, unless this line changes the state for the next
            // one.
            if (line == stale) stale = nullptr;
            if (changed && line->next()) {
                // The next line is lexed again from its new entry state; the lines after the
                // painted ones are marked once, after the loop.
                line->next()->clearLexed();
                stale = line->next();
                // The next row may lie outside the area of this event, so it gets a paint of its
                // own.
                viewport()->update(QRect(bounds.left(), y + m_lineHeight, boundsRight - bounds.left(), m_lineHeight));
            }
        }
        y += m_lineHeight;
    }
    if (stale) m_buffer.MarkFollowing(stale);
    // A caret drawn before and not painted over now stays where it was drawn.
    const QRegion painted = event->region();
    // The old rectangle is forgotten only when this event covered all of it; if any part remains,
    // the whole rectangle is kept for the next invalidateCaret.
    const QRect left = (QRegion(m_paintedCaret) - painted).isEmpty() ? QRect() : m_paintedCaret;
    QRect drawn;
    if (m_caretShown && m_caretOn && hasFocus()) {
        // Exclusive-or with white inverts the pixels, which keeps the caret visible on any
        // background. It must come after the rows, which lay down the pixels to invert.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(caretRect(), Qt::white);
        drawn = caretRect() & painted.boundingRect();
    }
    // The union is one bounding rectangle, so it may take in pixels between the two places; that
    // costs a little extra repainting and misses nothing.
    m_paintedCaret = left.united(drawn);
}

}  // namespace quilltext
