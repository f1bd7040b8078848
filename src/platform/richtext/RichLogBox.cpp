/*
 * Shows a read-only log of formatted paragraphs, storing their runs and laying out only the
 * paragraphs it needs. Positions count UTF-16 units, with two for each paragraph break; the scroll
 * bar counts wrapped lines. Changes to the text update the paragraphs and then queue a single fit,
 * which sets the scroll range and carries out a pending wish: show the end, the caret or the line
 * kept at the top. Painting drops layouts that have left the screen. Line counts are provisional
 * until a paragraph is laid out, and later line numbers are corrected when next asked for.
 */
#include "platform/richtext/RichLogBox.h"

#include "platform/richtext/RtfTextDocument.h"
#include "platform/ui/Interaction.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace platform::richtext {

namespace {

// The blank around the text, as a QTextEdit's document margin.
constexpr int kMargin = 4;
constexpr qreal kTabStop = 80;

// Counts UTF-16 units, the same measure that text positions and layout offsets use.
qsizetype lengthOf(const QList<RtfDocument::Run>& runs) {
    qsizetype length = 0;
    for (const auto& run : runs) length += run.text.size();
    return length;
}

QString textOf(const QList<RtfDocument::Run>& runs) {
    QString text;
    for (const auto& run : runs) text += run.text;
    return text;
}

// Sends a whole document through the conversion that AppendDocument uses, so text set at once and
// text appended are stored alike.
RtfDocument storedFrom(const RtfDocument& document) {
    RtfDocument stored;
    textdocument::appendAsStored(stored, document);
    return stored;
}

// What a screen reader reads of the log: its text, read-only, with the caret and the selection.
class Accessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // The role is that of an editable text, which is what makes it a text with a caret; the state
    // below adds that it is read-only.
    explicit Accessible(RichLogBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}
    RichLogBox* box() const { return static_cast<RichLogBox*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? box()->Text() : QAccessibleWidget::text(t);
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && box()->SelLength() > 0) {
            *start = box()->SelStart();
            *end = box()->SelStart() + box()->SelLength();
        }
    }
    int selectionCount() const override { return box()->SelLength() > 0 ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // Setting the start alone collapses the selection, here to its end.
    void removeSelection(int) override { box()->setSelStart(cursorPosition()); }
    void setSelection(int, int start, int end) override {
        box()->setSelStart(start);
        box()->setSelLength(end - start);
    }
    int cursorPosition() const override { return box()->SelStart() + box()->SelLength(); }
    void setCursorPosition(int position) override { box()->setSelStart(position); }
    QString text(int start, int end) const override { return box()->Text().mid(start, end - start); }
    int characterCount() const override { return int(box()->PlainLength()); }
    QRect characterRect(int) const override { return QRect(); }
    // Screen readers give screen coordinates, while the box expects viewport ones; a point outside
    // the viewport gives -1.
    int offsetAtPoint(const QPoint& point) const override {
        return box()->CharFromPoint(box()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return QString();
    }
};

// Returns null for every other kind of object, so that Qt goes on to its other factories.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    auto* box = qobject_cast<RichLogBox*>(object);
    return box ? new Accessible(box) : nullptr;
}

}  // namespace

RichLogBox::RichLogBox(QWidget* parent) : QAbstractScrollArea(parent) {
    // The factory serves all boxes, so the static installs it once, with the first box made.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(accessible);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The bar's value is a number of wrapped lines, not pixels, so one step is one line.
    verticalScrollBar()->setSingleStep(1);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

RichLogBox::~RichLogBox() = default;

// ---- the paragraphs ------------------------------------------------------------------------

qint64 RichLogBox::positionOf(int i) const {
    // Starts in m_rest are relative to its front element, so paragraphs can be cut from the front
    // without renumbering the others. With lengths 5 and 3 before it, paragraph 2 has start 5 and
    // the front has 0: 5 + 2 + 5 = 12.
    if (i <= 0) return 0;
    return m_first.length + 2 + (m_rest[size_t(i - 1)].start - m_rest.front().start);
}

qint64 RichLogBox::lineOf(int i) const {
    // Layouts may have changed line counts since the last call; the numbers after them are put
    // right here, before any is used.
    if (m_linesChangedFrom >= 0) correctLines(m_linesChangedFrom);
    if (i <= 0) return 0;
    return m_first.lines + (m_rest[size_t(i - 1)].line - m_rest.front().line);
}

qint64 RichLogBox::totalLines() const {
    return lineOf(count() - 1) + paragraph(count() - 1).lines;
}

// Paragraph `from`, whose count changed, is m_rest[from - 1] and keeps its own line number; the
// first one to correct is m_rest[from]. The line number of the front element is never touched, as
// the others are measured against it.
void RichLogBox::correctLines(int from) const {
    m_linesChangedFrom = -1;
    auto& rest = const_cast<std::deque<Paragraph>&>(m_rest);
    for (size_t k = size_t(std::max(from, 1)); k < rest.size(); ++k) rest[k].line = rest[k - 1].line + rest[k - 1].lines;
}

RichLogBox::Place RichLogBox::placeOf(qint64 position) const {
    // Finds the last paragraph that starts at or before the position. With a first paragraph of
    // length 5, position 5 is its end, while 6 and 7 both give the start of the next one. The
    // clamp ensures that a next paragraph exists whenever a position falls inside a break.
    position = std::clamp<qint64>(position, 0, m_length);
    int low = 0, high = count() - 1;
    while (low < high) {
        // Rounded up, because low = mid would otherwise repeat for ever once low and high are
        // neighbours.
        const int mid = (low + high + 1) / 2;
        if (positionOf(mid) <= position) low = mid;
        else high = mid - 1;
    }
    const qint64 offset = position - positionOf(low);
    // Inside a paragraph break: the start of the next paragraph.
    if (offset > paragraph(low).length) return {low + 1, 0};
    return {low, int(offset)};
}

int RichLogBox::paragraphAtLine(qint64 line) const {
    // A line number beyond the end gives the last paragraph, so callers must limit the line within
    // it themselves.
    int low = 0, high = count() - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (lineOf(mid) <= line) low = mid;
        else high = mid - 1;
    }
    return low;
}

void RichLogBox::push(const RtfDocument::Paragraph& stored) {
    Paragraph p;
    p.runs = stored.runs;
    p.length = lengthOf(p.runs);
    // The first paragraph put into an empty m_rest keeps its initial start and line, as later ones
    // are only compared with it. Each further one continues from the one before, so that one's
    // length must already be final.
    if (!m_rest.empty()) {
        const Paragraph& last = m_rest.back();
        p.start = last.start + last.length + 2;
        p.line = last.line + last.lines;
    }
    m_length += 2 + p.length;
    m_rest.push_back(std::move(p));
}

void RichLogBox::reset(const RtfDocument& stored) {
    // The old text is taken before anything changes, because the accessibility event reports both.
    // Building it costs the whole log, so it is done only while a screen reader listens.
    const QString before = QAccessible::isActive() ? Text() : QString();
    // These indices belong to the paragraphs dropped below.
    m_laidOut.clear();
    m_linesChangedFrom = -1;
    m_rest.clear();
    m_first = Paragraph{};
    // The stored document must have at least one paragraph; the box itself never has fewer.
    m_first.runs = stored.paragraphs().first().runs;
    m_first.length = lengthOf(m_first.runs);
    m_length = m_first.length;
    for (qsizetype i = 1; i < stored.paragraphs().size(); ++i) push(stored.paragraphs()[i]);
    // As a text box filled from the start: the caret after the text, the view at the top.
    m_anchor = m_caret = m_length;
    m_goalX.reset();
    m_toEnd = false;
    m_caretIntoView = false;
    m_keepTop = VisualLine{};
    fitLater();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent changed(this, 0, before, Text());
        QAccessible::updateAccessibility(&changed);
    }
}

RtfDocument RichLogBox::Contents() const {
    RtfDocument document;
    auto& paragraphs = document.paragraphs();
    // A new document already has a paragraph, which would otherwise stand before the log's own.
    paragraphs.clear();
    paragraphs.reserve(count());
    for (int i = 0; i < count(); ++i) paragraphs.append(RtfDocument::Paragraph{paragraph(i).runs});
    return document;
}

// Gives the last run that exists, passing over empty paragraphs at the end, or null when the log
// has no runs. The pointer leads into the stored paragraphs, so it must not be kept across a
// change of the text.
const RtfDocument::Run* RichLogBox::LastRun() const {
    for (int i = count() - 1; i >= 0; --i)
        if (!paragraph(i).runs.isEmpty()) return &paragraph(i).runs.last();
    return nullptr;
}

QString RichLogBox::Text() const { return Contents().toPlainText(); }

void RichLogBox::setText(const QString& text) { reset(storedFrom(RtfDocument::fromPlainText(text))); }

QString RichLogBox::TextRTF() const { return Contents().toRtf(); }

void RichLogBox::setTextRTF(const QString& rtf) {
    // Anything without the RTF opening is taken as plain text.
    if (!rtf.startsWith(QStringLiteral("{\\rtf"))) {
        setText(rtf);
        return;
    }
    reset(storedFrom(RtfDocument::fromRtf(rtf)));
}

void RichLogBox::AppendDocument(const RtfDocument& document) {
    const qsizetype from = m_length;
    const int last = count() - 1;
    Paragraph& end = paragraph(last);
    // The last paragraph is continued, not closed: its runs seed the merged document, the first
    // merged paragraph replaces it, and the others are added behind. The earlier paragraphs are
    // not touched, and the caret and selection stay where they are.
    RtfDocument merged;
    merged.paragraphs().first().runs = end.runs;
    textdocument::appendAsStored(merged, document);
    const auto& paragraphs = merged.paragraphs();
    // The new length must be in place before the pushes below, since each push computes its start
    // from the paragraph before it.
    m_length -= end.length;
    end.runs = paragraphs.first().runs;
    end.length = lengthOf(end.runs);
    m_length += end.length;
    // The index may stay in m_laidOut although the layout is gone; layoutOf checks for it before
    // adding it again.
    end.layout.reset();
    for (qsizetype i = 1; i < paragraphs.size(); ++i) push(paragraphs[i]);
    fitLater();
    if (QAccessible::isActive()) {
        QAccessibleTextInsertEvent inserted(this, int(from), range(from, m_length).toPlainText());
        QAccessible::updateAccessibility(&inserted);
    }
}

void RichLogBox::RemoveParagraphs(int first, int count) {
    // The first paragraph cannot be removed, and a count reaching past the end is cut down to what
    // is there.
    if (first < 1 || count < 1 || first >= this->count()) return;
    count = std::min(count, this->count() - first);
    const int after = first + count;
    // The break in front of the first removed paragraph goes with it. For paragraphs of lengths 5,
    // 3 and 4, removing the middle one cuts from 7 - 2 = 5 to 12 - 2 = 10, leaving 16 - 5 = 11
    // positions.
    const qint64 from = positionOf(first) - 2;
    const qint64 to = after < this->count() ? positionOf(after) - 2 : m_length;
    const qint64 removed = to - from;
    const QString removedText = QAccessible::isActive() ? range(from, to).toPlainText() : QString();
    // The line at the top of the view stays there; when it goes, the text after the cut.
    if (!m_toEnd && !m_keepTop && isVisible()) m_keepTop = topLine();
    if (m_keepTop) {
        // A kept line after the cut moves with its paragraph. One inside the cut becomes the first
        // line after it, or that of the last paragraph left when the cut reaches the end.
        if (m_keepTop->paragraph >= after) m_keepTop->paragraph -= count;
        else if (m_keepTop->paragraph >= first) *m_keepTop = {std::min(first, this->count() - count - 1), 0};
    }
    // The pending index is in the old numbering, so it has to be dealt with before paragraphs
    // disappear.
    if (m_linesChangedFrom >= 0) correctLines(m_linesChangedFrom);
    const auto begin = m_rest.begin() + (first - 1);
    m_rest.erase(begin, begin + count);
    // A cut directly after the first paragraph needs no renumbering, because positions and lines
    // are measured from whatever is now at the front of m_rest.
    if (first > 1) {
        // Cut inside: the paragraphs after count on from the one before the cut.
        m_linesChangedFrom = -1;
        for (size_t k = size_t(first - 1); k < m_rest.size(); ++k) {
            m_rest[k].start = m_rest[k - 1].start + m_rest[k - 1].length + 2;
            m_rest[k].line = m_rest[k - 1].line + m_rest[k - 1].lines;
        }
    }
    m_length -= removed;
    // Caret and anchor behind the cut move back by its length; those inside it fall to its start.
    for (qint64* position : {&m_anchor, &m_caret}) {
        if (*position > to) *position -= removed;
        else if (*position > from) *position = from;
    }
    // The laid-out paragraphs behind the cut are still valid but now have lower indices.
    std::vector<int> kept;
    for (const int i : m_laidOut) {
        if (i < first) kept.push_back(i);
        else if (i >= after) kept.push_back(i - count);
    }
    m_laidOut = kept;
    // Empty lines after the cut take their height from the text now before them.
    for (int i = first; i < this->count() && paragraph(i).runs.isEmpty(); ++i) paragraph(i).layout.reset();
    fitLater();
    if (QAccessible::isActive()) {
        QAccessibleTextRemoveEvent gone(this, int(from), removedText);
        QAccessible::updateAccessibility(&gone);
    }
}

// ---- layout --------------------------------------------------------------------------------

QFont RichLogBox::fontOf(const RtfDocument::Run& run) const {
    // Starts from the box's own font, so whatever the run does not say comes from there. Sizes are
    // in half points: 17 gives 8.5 points.
    QFont f = font();
    f.setFamilies({run.font});
    f.setPointSizeF(run.halfPoints / 2.0);
    f.setBold(run.bold);
    f.setItalic(run.italic);
    f.setUnderline(run.underline);
    return f;
}

QFont RichLogBox::carriedFont(int i) const {
    // A paragraph break takes the format of the text before it, as in a text box filled from
    // the start: an empty line is as high as that text.
    for (int j = i - 1; j >= 0; --j)
        if (!paragraph(j).runs.isEmpty()) return fontOf(paragraph(j).runs.last());
    return font();
}

void RichLogBox::dropLayouts() const {
    // The line counts stay as they were, so scrolling has numbers to work with until the
    // paragraphs are laid out again.
    for (const int i : m_laidOut)
        if (i < count()) const_cast<Paragraph&>(paragraph(i)).layout.reset();
    m_laidOut.clear();
}

QTextLayout& RichLogBox::layoutOf(int i) const {
    // Layouts are made on demand and kept. All of them depend on the width, so a new width drops
    // them all, and references from earlier calls are then no longer valid.
    const int width = std::max(1, viewport()->width() - 2 * kMargin);
    if (width != m_layoutWidth) {
        dropLayouts();
        m_layoutWidth = width;
    }
    auto& p = const_cast<Paragraph&>(paragraph(i));
    if (p.layout) return *p.layout;
    QString text = textOf(p.runs);
    // Makes the layout start a new line inside the paragraph. One character replaces one, so the
    // offsets still agree with the runs.
    text.replace(u'\n', QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(text, p.runs.isEmpty() ? carriedFont(i) : fontOf(p.runs.first()),
                                                viewport());
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const auto& run : p.runs) {
        QTextCharFormat format;
        format.setFont(fontOf(run));
        if (run.color) format.setForeground(QColor::fromRgb(QRgb(*run.color)));
        formats.append({start, int(run.text.size()), format});
        start += int(run.text.size());
    }
    layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(kTabStop);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    // Line positions are relative to the paragraph's top; painting and hit testing add the
    // paragraph's place on the screen.
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    const int lines = std::max(1, layout->lineCount());
    // Only the smallest changed index is remembered, as correcting from there covers all later
    // ones. The first paragraph needs no mark, because lineOf adds its current count each time.
    if (lines != p.lines) {
        p.lines = lines;
        if (i > 0) m_linesChangedFrom = m_linesChangedFrom < 0 ? i : std::min(m_linesChangedFrom, i);
    }
    p.layout = std::move(layout);
    if (std::find(m_laidOut.begin(), m_laidOut.end(), i) == m_laidOut.end()) m_laidOut.push_back(i);
    return *p.layout;
}

qreal RichLogBox::lineHeight(int i, int line) const {
    const QTextLayout& layout = layoutOf(i);
    return line < layout.lineCount() ? layout.lineAt(line).height() : 0;
}

int RichLogBox::linesOnLastPage() const {
    // Counts from the end how many whole lines fit the view. With room for 100 pixels and lines of
    // 16, six lines take 96 and a seventh would need 112, so the answer is 6. It is at least 1,
    // even for a view lower than a line.
    const qreal room = viewport()->height() - 2 * kMargin;
    qreal used = 0;
    int lines = 0;
    for (int i = count() - 1; i >= 0; --i) {
        const QTextLayout& layout = layoutOf(i);
        for (int line = layout.lineCount() - 1; line >= 0; --line) {
            used += layout.lineAt(line).height();
            if (used > room) return std::max(1, lines);
            ++lines;
        }
    }
    return std::max(1, lines);
}

RichLogBox::VisualLine RichLogBox::topLine() const {
    const qint64 value = verticalScrollBar()->value();
    const int i = paragraphAtLine(value);
    // The clamp covers a scroll value beyond the last paragraph's lines, which can occur before
    // the bar has been fitted to changed counts.
    return {i, int(std::clamp<qint64>(value - lineOf(i), 0, paragraph(i).lines - 1))};
}

void RichLogBox::fitLater() {
    viewport()->update();
    // Hidden, the box fits itself when it is shown.
    if (m_fitPosted || !isVisible()) return;
    // However many changes arrive before the event loop turns, one fit serves them all.
    m_fitPosted = true;
    QMetaObject::invokeMethod(this, &RichLogBox::fit, Qt::QueuedConnection);
}

void RichLogBox::fit() {
    // Cleared first, so that a change made while fitting can post another fit.
    m_fitPosted = false;
    if (!isVisible()) return;
    // Taken only after the check for visibility, so a wish made while the box is hidden waits
    // until it is shown.
    const bool caretIntoView = std::exchange(m_caretIntoView, false);
    QScrollBar* bar = verticalScrollBar();
    // A view that showed the end goes on showing it, as the lines laid out since change the
    // count.
    if (!m_keepTop && !caretIntoView && bar->value() >= bar->maximum()) m_toEnd = true;
    // Must come before the total: it lays out the last paragraphs, which can change how many lines
    // they count.
    const int page = linesOnLastPage();
    const qint64 total = totalLines();
    bar->setRange(0, int(std::max<qint64>(0, total - page)));
    bar->setPageStep(page);
    // The scroll area shows or hides the bar for its new range only when the event loop turns
    // next; setting the policy does it now, so that no paint shows a bar the text does not need.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The end goes before the caret, and the caret before the kept line; only one of them is
    // carried out.
    if (m_toEnd) {
        bar->setValue(bar->maximum());
        m_toEnd = false;
        m_keepTop.reset();
    } else if (caretIntoView) {
        showCaret();
    } else if (m_keepTop) {
        const VisualLine top = *m_keepTop;
        m_keepTop.reset();
        // The paragraph may now wrap into fewer lines than when its line was noted, so the line is
        // held to its last one.
        if (top.paragraph < count())
            bar->setValue(int(lineOf(top.paragraph) + std::min(top.line, paragraph(top.paragraph).lines - 1)));
    }
    viewport()->update();
}

void RichLogBox::ScrollToEnd() {
    // Only notes the wish and cancels the competing ones; the bar moves in fit(), once the range
    // includes the newest text.
    m_toEnd = true;
    m_keepTop.reset();
    m_caretIntoView = false;
    fitLater();
}

bool RichLogBox::ShowsTheEnd() const {
    // While a jump to the end is still waiting, the view is not there yet, so the answer is false.
    return !m_toEnd && verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

// ---- painting ------------------------------------------------------------------------------

void RichLogBox::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int height = viewport()->height();
    const VisualLine top = topLine();
    const QTextLayout& first = layoutOf(top.paragraph);
    qreal y = kMargin - (top.line < first.lineCount() ? first.lineAt(top.line).y() : 0);
    const qint64 selFrom = selectionStart(), selTo = selectionEnd();
    const Place caret = placeOf(m_caret);
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    int i = top.paragraph;
    for (; i < count() && y < height; ++i) {
        QTextLayout& layout = layoutOf(i);
        const qint64 start = positionOf(i);
        const qint64 length = paragraph(i).length;
        QList<QTextLayout::FormatRange> selections;
        if (selFrom < selTo && selFrom <= start + length && selTo > start) {
            // Clips the selection to this paragraph's own text, in offsets from its start; a
            // selected break alone highlights nothing.
            const qint64 a = std::max(selFrom, start) - start, b = std::min(selTo, start + length) - start;
            if (b > a) selections.append({int(a), int(b - a), selected});
        }
        const QPointF at(kMargin, y);
        layout.draw(&painter, at, selections);
        if (caret.paragraph == i && hasFocus() && m_caretShown) layout.drawCursor(&painter, at, caret.offset, 1);
        y += layout.lineCount() > 0 ? layout.lineAt(layout.lineCount() - 1).rect().bottom() : 0;
    }
    // Only the paragraphs on the screen, and the caret's, keep their layouts.
    std::vector<int> kept;
    for (const int j : m_laidOut) {
        // After the loop, i is one past the last paragraph drawn.
        if ((j >= top.paragraph && j < i) || j == caret.paragraph) kept.push_back(j);
        else if (j < count()) paragraph(j).layout.reset();
    }
    m_laidOut = kept;
    // Paragraphs that turned out to take more or fewer lines than counted: the scroll bar
    // follows.
    if (m_linesChangedFrom >= 0) fitLater();
}

void RichLogBox::resizeEvent(QResizeEvent* event) {
    // The view keeps the end it showed, or the line at its top; a place asked for already stays.
    const bool atEnd = m_toEnd || (!m_keepTop && !m_caretIntoView && ShowsTheEnd());
    // The scroll value counts lines as wrapped at the old width, so it is translated into a
    // paragraph and line before new layouts change the counts.
    if (!atEnd && !m_keepTop && !m_caretIntoView) m_keepTop = topLine();
    QAbstractScrollArea::resizeEvent(event);
    if (atEnd) m_toEnd = true;
    fitLater();
}

void RichLogBox::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    fitLater();
}

void RichLogBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Run fonts are built on the box's font, so every layout made with the old one is out of
        // date.
        dropLayouts();
        fitLater();
    }
}

// The bar moves in lines of differing heights, so the view is painted anew rather than shifted by
// pixels.
void RichLogBox::scrollContentsBy(int, int) { viewport()->update(); }

// ---- selection and the caret ---------------------------------------------------------------

void RichLogBox::select(qint64 anchor, qint64 caret) {
    // Going through a place and back tidies the position: it is held within the text, and one in
    // the middle of a break moves to the next paragraph. With a first paragraph of length 5, 6
    // becomes 7. The view is not scrolled here; callers do that where they want it.
    m_anchor = positionAt(placeOf(anchor));
    m_caret = positionAt(placeOf(caret));
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent selected(this, int(selectionStart()), int(selectionEnd()));
        selected.setCursorPosition(int(m_caret));
        QAccessible::updateAccessibility(&selected);
    }
    restartBlink();
    viewport()->update();
}

int RichLogBox::SelStart() const { return int(selectionStart()); }
int RichLogBox::SelLength() const { return int(selectionEnd() - selectionStart()); }
void RichLogBox::setSelStart(int start) {
    select(start, start);
    caretIntoView();
}
void RichLogBox::setSelLength(int length) {
    // The selection grows from its start, whichever end the caret was at, and the caret goes to
    // its new end.
    select(selectionStart(), selectionStart() + std::max(0, length));
    caretIntoView();
}

void RichLogBox::caretIntoView() {
    // As a text box given its selection by code: the view goes to the caret once it is fitted.
    m_caretIntoView = true;
    m_keepTop.reset();
    fitLater();
}
void RichLogBox::SelectAll() { select(0, m_length); }

RtfDocument RichLogBox::range(qint64 from, qint64 to) const {
    RtfDocument result;
    auto& paragraphs = result.paragraphs();
    paragraphs.clear();
    const Place begin = placeOf(from);
    // A range that ends exactly at the start of a paragraph adds that paragraph empty, so the
    // break before it is part of the result. With a first paragraph of length 5, the range 0 to 7
    // gives its text and an empty paragraph.
    for (int i = begin.paragraph; i < count() && positionOf(i) <= to; ++i) {
        const qint64 start = positionOf(i);
        const qint64 a = std::max<qint64>(from - start, 0), b = std::min<qint64>(to - start, paragraph(i).length);
        RtfDocument::Paragraph part;
        qint64 at = 0;
        for (const auto& run : paragraph(i).runs) {
            // Cuts the run to the part inside the range, both measured from the paragraph's start.
            // From runs "Hel" and "lo", the range 1 to 4 takes "el" and "l", each with its own
            // format.
            const qint64 runFrom = std::max(a, at), runTo = std::min<qint64>(b, at + run.text.size());
            if (runTo > runFrom) {
                RtfDocument::Run piece = run;
                piece.text = run.text.sliced(runFrom - at, runTo - runFrom);
                part.runs.append(piece);
            }
            at += run.text.size();
        }
        paragraphs.append(part);
    }
    if (paragraphs.isEmpty()) paragraphs.append(RtfDocument::Paragraph{});
    return result;
}

QString RichLogBox::SelText() const { return range(selectionStart(), selectionEnd()).toPlainText(); }
QString RichLogBox::SelRTF() const { return range(selectionStart(), selectionEnd()).toRtf(); }

std::optional<QColor> RichLogBox::SelColor() const {
    // A run without a colour of its own counts as having the palette's text colour, which is also
    // what it is painted with.
    const auto colorOf = [this](const RtfDocument::Run& run) {
        return run.color ? QColor::fromRgb(QRgb(*run.color)) : palette().color(QPalette::Text);
    };
    const qint64 from = selectionStart(), to = selectionEnd();
    if (from == to) {
        // The character before the caret; at the start of a line the first one on it, and on
        // an empty line what the line carries.
        const Place place = placeOf(from);
        const Paragraph& here = paragraph(place.paragraph);
        if (place.offset > 0) {
            // An offset above 0 means that the character before is in the same paragraph, so the
            // range holds exactly one run.
            const RtfDocument before = range(from - 1, from);
            return colorOf(before.paragraphs().first().runs.first());
        }
        if (!here.runs.isEmpty()) return colorOf(here.runs.first());
        for (int j = place.paragraph - 1; j >= 0; --j)
            if (!paragraph(j).runs.isEmpty()) return colorOf(paragraph(j).runs.last());
        return palette().color(QPalette::Text);
    }
    // Stays empty when the selection has no runs at all, such as one that covers only a break;
    // different colours also give nothing.
    std::optional<QColor> value;
    const RtfDocument selected = range(from, to);
    for (const auto& p : selected.paragraphs())
        for (const auto& run : p.runs) {
            const QColor here = colorOf(run);
            if (value && *value != here) return std::nullopt;
            value = here;
        }
    return value;
}

void RichLogBox::Copy() const {
    // Without a selection the clipboard keeps what it has.
    if (selectionStart() == selectionEnd()) return;
    auto* data = new QMimeData;
    data->setText(SelText());
    data->setData(QStringLiteral("text/rtf"), SelRTF().toLatin1());
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(data);
}

QColor RichLogBox::BackColor() const { return palette().color(QPalette::Base); }

void RichLogBox::setBackColor(const QColor& color) {
    // The viewport fills itself with the Base colour, as the constructor sets it up, so changing
    // the palette is enough.
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void RichLogBox::moveCaret(qint64 caret, bool keepAnchor) {
    // Used for keyboard movement: without keepAnchor both ends go to the caret and the selection
    // collapses. The view follows at once instead of waiting for a fit.
    select(keepAnchor ? m_anchor : caret, caret);
    showCaret();
}

void RichLogBox::showCaret() {
    if (!isVisible()) return;
    const Place place = placeOf(m_caret);
    // Laid out before its line number is asked for, so that the paragraph's own wrapping is known.
    const QTextLayout& layout = layoutOf(place.paragraph);
    const QTextLine line = layout.lineForTextPosition(place.offset);
    const qint64 at = lineOf(place.paragraph) + (line.isValid() ? line.lineNumber() : 0);
    QScrollBar* bar = verticalScrollBar();
    const int page = std::max(1, bar->pageStep());
    if (at < bar->value()) bar->setValue(int(at));
    else if (at >= bar->value() + page) bar->setValue(int(at - page + 1));
}

qint64 RichLogBox::lineMove(qint64 from, int lines) {
    Place place = placeOf(from);
    const QTextLayout* layout = &layoutOf(place.paragraph);
    QTextLine line = layout->lineForTextPosition(place.offset);
    // The horizontal goal is set by the first vertical move and kept for the following ones, so
    // the caret returns to its column after passing shorter lines.
    if (!m_goalX) m_goalX = line.isValid() ? line.cursorToX(place.offset) : 0;
    int target = (line.isValid() ? line.lineNumber() : 0) + lines;
    while (target < 0) {
        if (place.paragraph == 0) return 0;
        layout = &layoutOf(--place.paragraph);
        target += layout->lineCount();
    }
    while (target >= layout->lineCount()) {
        if (place.paragraph == count() - 1) return m_length;
        target -= layout->lineCount();
        layout = &layoutOf(++place.paragraph);
    }
    const QTextLine goal = layout->lineAt(target);
    return positionOf(place.paragraph) + goal.xToCursor(*m_goalX);
}

qint64 RichLogBox::lineEdge(qint64 from, bool end) {
    const Place place = placeOf(from);
    const QTextLine line = layoutOf(place.paragraph).lineForTextPosition(place.offset);
    if (!line.isValid()) return from;
    // The end of a wrapped line has the same offset as the start of the next. For a first line
    // covering offsets 0 to 9, End therefore goes to 9, not 10, which would show the caret one
    // line lower.
    int offset = line.textStart();
    if (end) {
        offset += line.textLength();
        // A wrapped line ends before the break that goes to the next one.
        if (line.lineNumber() < layoutOf(place.paragraph).lineCount() - 1 && offset > line.textStart()) --offset;
    }
    return positionOf(place.paragraph) + offset;
}

qint64 RichLogBox::wordStart(qint64 position, int direction) const {
    Place place = placeOf(position);
    const QString text = textOf(paragraph(place.paragraph).runs);
    // At the edge of a paragraph the move crosses only the break: backwards to the end of the
    // paragraph before, forwards to the start of the next.
    if (direction < 0 && place.offset == 0) return place.paragraph == 0 ? 0 : positionOf(place.paragraph) - 2;
    if (direction > 0 && place.offset >= text.size())
        return place.paragraph == count() - 1 ? m_length : positionOf(place.paragraph + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(place.offset);
    for (;;) {
        const qsizetype next = direction > 0 ? finder.toNextBoundary() : finder.toPreviousBoundary();
        if (next < 0) return positionOf(place.paragraph) + (direction > 0 ? text.size() : 0);
        // Ends of words are boundaries too, but only starts count. In "one two", moving forwards
        // from 0 passes 3 and stops at 4; from 4 no further start follows, so it goes to the
        // paragraph's end.
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) return positionOf(place.paragraph) + next;
    }
}

qint64 RichLogBox::hitTest(QPointF point) const {
    const VisualLine top = topLine();
    const QTextLayout& first = layoutOf(top.paragraph);
    // Has to be the same starting height as in paintEvent, or clicks would land on other lines
    // than those shown.
    qreal y = kMargin - (top.line < first.lineCount() ? first.lineAt(top.line).y() : 0);
    for (int i = top.paragraph; i < count(); ++i) {
        const QTextLayout& layout = layoutOf(i);
        for (int l = 0; l < layout.lineCount(); ++l) {
            const QTextLine line = layout.lineAt(l);
            const bool last = i == count() - 1 && l == layout.lineCount() - 1;
            // A point below the text belongs to the last line. The search also stops at the first
            // line beneath the viewport, so dragging far down does not lay out the rest of the
            // log.
            if (point.y() < y + line.rect().bottom() || last || y + line.y() > viewport()->height())
                return positionOf(i) + line.xToCursor(point.x() - kMargin);
        }
        y += layout.lineCount() > 0 ? layout.lineAt(layout.lineCount() - 1).rect().bottom() : 0;
    }
    return m_length;
}

int RichLogBox::CharFromPoint(QPoint viewportPx) const {
    if (!viewport()->rect().contains(viewportPx)) return -1;
    return int(hitTest(viewportPx));
}

void RichLogBox::restartBlink() {
    // The caret is shown at once after each move instead of possibly being in its dark phase.
    m_caretShown = true;
    const int flash = QApplication::cursorFlashTime();
    // The flash time covers a full cycle, so 1000 ms means 500 shown and 500 hidden. When it is 0
    // or less, no timer runs and the caret stays on.
    if (hasFocus() && flash > 0) m_blink.start(flash / 2, this);
    else m_blink.stop();
}

void RichLogBox::timerEvent(QTimerEvent* event) {
    // Timers other than the caret's go to the base class.
    if (event->timerId() != m_blink.timerId()) return QAbstractScrollArea::timerEvent(event);
    m_caretShown = !m_caretShown;
    viewport()->update();
}

// ---- the user's gestures -------------------------------------------------------------------

void RichLogBox::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy || (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
        Copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        SelectAll();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                          event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    // Any other key gives up the column that vertical moves aim for.
    if (!vertical) m_goalX.reset();
    const int page = std::max(1, verticalScrollBar()->pageStep());
    qint64 to = m_caret;
    switch (event->key()) {
        case Qt::Key_Left:
            if (!shift && m_anchor != m_caret) to = selectionStart();
            else if (ctrl) to = wordStart(m_caret, -1);
            else {
                const Place place = placeOf(m_caret);
                // A break takes two positions, so stepping back from a paragraph's start goes back
                // 2. At the very start this gives -2, which the clamp after the switch turns into
                // 0.
                to = place.offset == 0 ? m_caret - 2 : m_caret - 1;
                const QString text = textOf(paragraph(place.paragraph).runs);
                // Characters outside the basic plane take two units, and the caret must not stop
                // between them.
                if (place.offset > 1 && text[place.offset - 1].isLowSurrogate()) --to;
            }
            break;
        case Qt::Key_Right:
            if (!shift && m_anchor != m_caret) to = selectionEnd();
            else if (ctrl) to = wordStart(m_caret, 1);
            else {
                const Place place = placeOf(m_caret);
                to = place.offset >= paragraph(place.paragraph).length ? m_caret + 2 : m_caret + 1;
                const QString text = textOf(paragraph(place.paragraph).runs);
                if (place.offset + 1 < text.size() && text[place.offset].isHighSurrogate()) ++to;
            }
            break;
        // With Ctrl the caret stays in place; the view is scrolled by a line after the switch.
        case Qt::Key_Up: to = ctrl ? m_caret : lineMove(m_caret, -1); break;
        case Qt::Key_Down: to = ctrl ? m_caret : lineMove(m_caret, 1); break;
        case Qt::Key_PageUp: to = lineMove(m_caret, -page); break;
        case Qt::Key_PageDown: to = lineMove(m_caret, page); break;
        case Qt::Key_Home: to = ctrl ? 0 : lineEdge(m_caret, false); break;
        case Qt::Key_End: to = ctrl ? m_length : lineEdge(m_caret, true); break;
        // Keys the log has no use for are passed on to the parent widget.
        default: event->ignore(); return;
    }
    if (ctrl && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        verticalScrollBar()->triggerAction(event->key() == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub
                                                                      : QAbstractSlider::SliderSingleStepAdd);
        return;
    }
    std::optional<qreal> goal = m_goalX;
    moveCaret(std::clamp<qint64>(to, 0, m_length), shift);
    if (vertical) m_goalX = goal;
}

void RichLogBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        setFocus(Qt::MouseFocusReason);
        popUp(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    m_goalX.reset();
    const qint64 at = hitTest(event->position());
    // With Shift the anchor stays and the selection is extended to the click.
    select(event->modifiers() & Qt::ShiftModifier ? m_anchor : at, at);
    m_selecting = true;
}

void RichLogBox::mouseMoveEvent(QMouseEvent* event) {
    if (!m_selecting || !(event->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(event);
    // Dragged past the top or the bottom: the view goes along.
    if (event->position().y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (event->position().y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Tested after the scroll, so the selection takes in the line that has just come into view.
    select(m_anchor, hitTest(event->position()));
}

void RichLogBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_selecting) return QAbstractScrollArea::mouseReleaseEvent(event);
    m_selecting = false;
    // The selection made with the mouse is the one a middle click pastes elsewhere.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && m_anchor != m_caret) clipboard->setText(SelText(), QClipboard::Selection);
}

void RichLogBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
    // The word under the pointer.
    const qint64 at = hitTest(event->position());
    const Place place = placeOf(at);
    const QString text = textOf(paragraph(place.paragraph).runs);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(place.offset);
    qsizetype from = place.offset, to = place.offset;
    // Inside a word or at its start, the word is taken: a hit at offset 5 of "one two" gives 4 to
    // 7. At a word's end or between words both ends stay at the hit, leaving nothing selected.
    if (!finder.isAtBoundary() || (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) {
        to = finder.toNextBoundary();
        // Looking for the end has moved the finder, so it goes back to the hit before looking for
        // the start.
        finder.setPosition(place.offset);
        from = finder.isAtBoundary() ? place.offset : finder.toPreviousBoundary();
    }
    const qint64 start = positionOf(place.paragraph);
    select(start + std::max<qsizetype>(from, 0), start + (to < 0 ? text.size() : to));
    // Moving the mouse with the button still down then leaves the selected word as it is.
    m_selecting = false;
}

void RichLogBox::popUp(QPoint globalPx) {
    // The menu is built on first use and kept as a child of the box.
    if (!m_popup) {
        m_popup = new QMenu(this);
        m_popup->setObjectName(QStringLiteral("mnuLogPopup"));
        QAction* copy = m_popup->addAction(tr("&Copy\tCtrl+C"));
        copy->setObjectName(QStringLiteral("mnuLogCopy"));
        connect(copy, &QAction::triggered, this, &RichLogBox::Copy);
        QAction* all = m_popup->addAction(tr("Select All\tCtrl+A"));
        all->setObjectName(QStringLiteral("mnuLogSelectAll"));
        connect(all, &QAction::triggered, this, &RichLogBox::SelectAll);
    }
    // Relies on Copy being the first action added; it is refreshed at each showing because the
    // selection changes in between.
    m_popup->actions().first()->setEnabled(m_anchor != m_caret);
    platform::ui::interaction().popup(*m_popup, globalPx);
}

void RichLogBox::contextMenuEvent(QContextMenuEvent* event) {
    // The right button has shown the menu already; the menu key shows it at the caret.
    if (event->reason() == QContextMenuEvent::Mouse) return;
    const Place place = placeOf(m_caret);
    QPoint at = viewport()->rect().center();
    if (const QTextLine line = layoutOf(place.paragraph).lineForTextPosition(place.offset); line.isValid())
        at.setX(kMargin + int(line.cursorToX(place.offset)));
    popUp(viewport()->mapToGlobal(at));
}

void RichLogBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void RichLogBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // An unfocused box does not paint its caret, so the timer has nothing to do until the focus
    // returns.
    m_blink.stop();
    viewport()->update();
}

}  // namespace platform::richtext
