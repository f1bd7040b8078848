#pragma once
// A read-only rich-text log: paragraphs of formatted runs appended at the end and cut from the
// start, laid out only where they are painted, so that adding to a long log costs what adding to
// a short one costs. The user selects with the mouse and the keys, copies (Ctrl+C, the pop-up
// menu), and scrolls; the text, its RTF and the selection read as RichTextBox reads them:
// positions count in Text, where a paragraph break is CR LF (two characters).
#include "platform/richtext/RtfDocument.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QVariant>
#include <deque>
#include <memory>
#include <optional>

class QMenu;
class QTextLayout;

namespace platform::richtext {

class RichLogBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RichLogBox(QWidget* parent = nullptr);
    ~RichLogBox() override;

    QString Text() const;
    void setText(const QString& text);
    // Text not starting "{\rtf" loads as plain text.
    QString TextRTF() const;
    void setTextRTF(const QString& rtf);
    // The text as it is kept: what TextRTF writes, without writing it.
    RtfDocument Contents() const;
    // The length of Text() without building it.
    qsizetype PlainLength() const { return m_length; }
    // The last run of the text, none when it is empty.
    const RtfDocument::Run* LastRun() const;

    // Adds the document at the end, its first paragraph continuing the last one.
    void AppendDocument(const RtfDocument& document);
    // Removes count paragraphs from the first one given on (from 1), with the paragraph break
    // before them; the caret and the selection keep to the text they were in.
    void RemoveParagraphs(int first, int count);

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    QString SelRTF() const;
    // The colour of the selection, none when it mixes; of the text before the caret when
    // nothing is selected.
    std::optional<QColor> SelColor() const;
    void SelectAll();
    // The selection as plain text and RTF on the clipboard.
    void Copy() const;

    QColor BackColor() const;
    void setBackColor(const QColor& color);
    QVariant Tag() const { return property("Tag"); }
    void setTag(const QVariant& tag) { setProperty("Tag", tag); }

    // Scrolls the last line into view, once the log is laid out for the screen (at once when it
    // is hidden: it shows its end when it is shown).
    void ScrollToEnd();
    // True when the last line is in view.
    bool ShowsTheEnd() const;
    // The character under a point of the viewport, in SelStart units.
    int CharFromPoint(QPoint viewportPx) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Paragraph {
        QList<RtfDocument::Run> runs;
        qsizetype length = 0;
        // Where the paragraph starts in Text and in the lines of the view, counted from the
        // first paragraph after the first one (so that cutting there changes no other).
        qint64 start = 0;
        qint64 line = 0;
        // Its lines at the width it was last laid out at; one until it is laid out.
        int lines = 1;
        std::unique_ptr<QTextLayout> layout;
    };
    // Where a position stands: the paragraph and the offset in it.
    struct Place {
        int paragraph = 0;
        int offset = 0;
    };
    struct VisualLine {
        int paragraph = 0;
        int line = 0;
    };

    int count() const { return 1 + int(m_rest.size()); }
    Paragraph& paragraph(int i) { return i == 0 ? m_first : m_rest[size_t(i - 1)]; }
    const Paragraph& paragraph(int i) const { return i == 0 ? m_first : m_rest[size_t(i - 1)]; }
    qint64 positionOf(int i) const;
    qint64 lineOf(int i) const;
    qint64 totalLines() const;
    Place placeOf(qint64 position) const;
    qint64 positionAt(Place place) const { return positionOf(place.paragraph) + place.offset; }
    int paragraphAtLine(qint64 line) const;

    void reset(const RtfDocument& stored);
    void push(const RtfDocument::Paragraph& stored);
    // The paragraph laid out at the view's width; its count of lines is corrected from i on.
    QTextLayout& layoutOf(int i) const;
    void dropLayouts() const;
    void correctLines(int from) const;
    qreal lineHeight(int paragraph, int line) const;
    int linesOnLastPage() const;
    QFont fontOf(const RtfDocument::Run& run) const;
    QFont carriedFont(int paragraph) const;

    // The scroll bar fitted to the text, and the end shown when asked; waits for the event
    // loop while the box is on screen, so that many appends are fitted once.
    void fitLater();
    void fit();

    void select(qint64 anchor, qint64 caret);
    void moveCaret(qint64 caret, bool keepAnchor);
    void showCaret();
    void caretIntoView();
    qint64 selectionStart() const { return std::min(m_anchor, m_caret); }
    qint64 selectionEnd() const { return std::max(m_anchor, m_caret); }
    RtfDocument range(qint64 from, qint64 to) const;
    qint64 lineMove(qint64 from, int lines);
    qint64 lineEdge(qint64 from, bool end);
    qint64 wordStart(qint64 position, int direction) const;
    qint64 hitTest(QPointF viewportPx) const;
    // The visual line at the top of the view and the pixels of the view above its top.
    VisualLine topLine() const;
    void restartBlink();
    // The pop-up menu: Copy and Select All.
    void popUp(QPoint globalPx);

    Paragraph m_first;
    std::deque<Paragraph> m_rest;
    qsizetype m_length = 0;
    qint64 m_anchor = 0;
    qint64 m_caret = 0;
    // The caret's x when moving up and down, kept while it moves so.
    std::optional<qreal> m_goalX;
    // Paragraphs holding a layout.
    mutable std::vector<int> m_laidOut;
    mutable int m_layoutWidth = -1;
    mutable int m_linesChangedFrom = -1;
    bool m_fitPosted = false;
    bool m_toEnd = false;
    // The caret scrolled into view at the next fit.
    bool m_caretIntoView = false;
    // The line kept at the top of the view at the next fit.
    std::optional<VisualLine> m_keepTop;
    bool m_selecting = false;
    bool m_caretShown = true;
    QBasicTimer m_blink;
    QMenu* m_popup = nullptr;
};

}  // namespace platform::richtext
