#pragma once
// The editor control: holds a text as lines, colours it by the spans and keyword sets its
// host programs into it, and paints, scrolls and places the caret. Hosts drive it through
// these members or late-bound through dispatch() by the ids of its automation interface.
#include "editorcontrol/CEditorStyles.h"
#include "editorcontrol/CTextLine.h"
#include "editorcontrol/ISpanChangeReceiver.h"
#include "editorcontrol/TextBuffer.h"
#include "editorcontrol/TextPosition.h"
#include "platform/ui/Keys.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>

namespace automation {
class PropertyBag;
struct IDispatchById;
}  // namespace automation

namespace quilltext {

class CCompletionList;
class CKeyword;
class CSpan;
class QuilltextDispatch;
enum class SpanKind;

class CQuilltextCtrl : public QAbstractScrollArea, private ISpanChangeReceiver {
    Q_OBJECT
public:
    // Scroll-bar codes; for the horizontal bar Up is left and Down is right.
    enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack };
    static constexpr int kTimerInterval = 100;
    static constexpr int kCaretWidth = 2;
    // Axes of EnsureVisible.
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;
    // How InsertTextAt treats line breaks.
    enum class InsertMode { OneLine, ManyLines };
    static constexpr int kNothingAccepted = -2147483648;
    static constexpr int kHiddenEntryPresses = 4;

    explicit CQuilltextCtrl(QWidget* parent = nullptr);
    ~CQuilltextCtrl() override;

    // Properties.
    QString Text() const { return m_buffer.Text(); }
    void setText(const QString& text);
    std::int16_t HScrollRange() const { return m_hScrollRange; }
    void setHScrollRange(std::int16_t v);
    bool Locked() const { return m_locked; }
    void setLocked(bool v);
    std::uint32_t LockColor() const { return m_lockColor; }
    void setLockColor(std::uint32_t v);
    std::int16_t TabSpacing() const { return m_tabSpacing; }
    void setTabSpacing(std::int16_t v);
    bool TabArrows() const { return m_tabArrows; }
    void setTabArrows(bool v);
    std::int16_t FontSize() const { return m_fontSize; }
    void setFontSize(std::int16_t v);
    bool SmartIndent() const { return m_smartIndent; }
    void setSmartIndent(bool v);
    std::uint32_t BackColor() const { return m_backColor; }
    void setBackColor(std::uint32_t v);
    std::uint32_t ForeColor() const { return m_foreColor; }
    void setForeColor(std::uint32_t v);
    // The stock Enabled property.
    void setEnabledProperty(bool v);
    // Document offsets of the selection (of the cursor without one).
    int SelStart() const;
    void setSelStart(int offset);
    int SelLength() const;
    // Raises 7 "Invalid length" for a negative length.
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);

    // Methods.
    void Cut();
    void Copy();
    void Paste();
    void Highlight(int startPosition, int length, std::uint32_t rgb);
    void RemoveHighLight();
    void SelectAll();
    void GetCursorInfo(std::shared_ptr<CSpan>& span, std::shared_ptr<CKeyword>& keyword);
    // A position argument: a document offset, or none for the cursor.
    void InsertText(const QString& text, std::optional<int> position = std::nullopt);
    void SelectSpan(std::optional<int> position = std::nullopt);
    void SetCursorPos(int x, int y);
    void ClickHyperlink();
    // Shows the property page as a dialog for the host.
    void ShowPropertyPage();
    std::shared_ptr<CSpan> GetDefaultSpan() const { return m_styles.GetDefaultSpan(); }
    void ResetSpans();
    void Refresh();
    std::shared_ptr<CSpan> DefineCustomSpan(const QString& startDelimiter, const QString& endDelimiter);
    std::shared_ptr<CSpan> DefineQuotedSpan(const QString& delimiters);
    std::shared_ptr<CSpan> DefineLineSpan(const QString& startDelimiter);
    std::shared_ptr<CSpan> DefineAttrValueSpan(const QString& delimiters);
    void SelectSuperSpan() {}
    int DefineIcon(const QImage& picture, std::uint32_t maskColor);
    int GetLinePosition(int lineIndex) const { return m_buffer.GetLinePosition(lineIndex); }
    int GetCursorLine() const { return m_cursor.line + 1; }
    void GetCursorPos(std::int16_t& x, std::int16_t& y) const;
    std::int16_t GetNumVisibleChars() const { return static_cast<std::int16_t>(m_visibleColumns); }
    void SetDefaultSpan(const std::shared_ptr<CSpan>& span);
    void ResetDefaultSpan();
    // Raises 1 "Invalid parameter" for no control.
    void UseSpansFrom(CQuilltextCtrl* other);

    // Persistence with the host's stored form data.
    void InitProperties();
    void ReadProperties(const automation::PropertyBag& bag);
    void WriteProperties(automation::PropertyBag& bag) const;
    bool isModified() const { return m_modified; }
    // The text's revision (see TextBuffer::revision), and the one Text last set.
    std::uint64_t textRevision() const { return m_buffer.revision(); }
    std::uint64_t loadedRevision() const { return m_loadedRevision; }
    void setModified(bool modified) { m_modified = modified; }

    // The late-bound face of the control.
    std::shared_ptr<automation::IDispatchById> dispatch();

    // The view, for the editing, mouse and completion handling.
    void PlaceCaret(const TextPosition& position);
    TextPosition PositionFromPoint(QPoint& point) const;
    void InvalidateLines(int a, int b);
    void RelexAllLater();
    void UpdateScrollRanges();
    bool EnsureVisible(const TextPosition& position, int axes);
    void HideCompletion();
    void VScroll(ScrollCode code, int thumb = 0);
    void HScroll(ScrollCode code, int thumb = 0);
    // One tick of the 100 ms timer.
    void TimerTick();

    // Text edits; each keeps the one-step undo record.
    int InsertTextAt(const QString& text, TextPosition& position, InsertMode mode);
    void SplitLine();
    void DeleteCharAtCursor();
    void JoinLines(const TextPosition& position, bool forward);
    void DeleteSelection();
    void BlockIndent(int delta);
    void Undo();
    QString SelectedText(bool relative) const;
    void CopyToClipboard();
    void PasteFromClipboard();
    void RelexLine();

    // Selection and span searches.
    bool hasSelection() const { return m_selection; }
    const TextPosition& selectionStart() const { return m_selStart; }
    const TextPosition& selectionEnd() const { return m_selEnd; }
    void ExtendSelection(const TextPosition& position);
    void ClearSelection();
    TextPosition SpanStartFrom(const TextPosition& position);
    TextPosition SpanEndFrom(const TextPosition& position);
    std::shared_ptr<CKeyword> HyperlinkAt(const TextPosition& position);

    // Completion at the caret: delay 0 opens now, above 0 after that many ticks, -1 at the
    // stored completion start.
    void OpenCompletion(int delay);
    void NarrowCompletion();
    int AcceptCompletion(bool addBlank);
    void InsertClosingText();

    // The key handlers behind the routing of key events.
    void KeyDownHandler(int keyCode, int shift);
    void CharHandler(int keyAscii);

signals:
    void KeyPress(platform::ui::KeyAsciiArgs& args);
    void KeyUp(platform::ui::KeyArgs& args);
    void DblClick();
    void Change();
    void KeyDown(platform::ui::KeyArgs& args);
    void HyperlinkClick(std::shared_ptr<quilltext::CKeyword> keyword);
    void Click();
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void CursorMove(std::int16_t lineIndex, std::int16_t charIndex);

public:

    TextBuffer& buffer() { return m_buffer; }
    CEditorStyles& styles() { return m_styles; }
    CCompletionList& completionList() const { return *m_completion; }
    const TextPosition& cursor() const { return m_cursor; }
    void setCursor(const TextPosition& position) { m_cursor = position; }
    int firstVisibleLine() const { return m_firstVisible.line; }
    int firstVisibleColumn() const { return m_firstVisibleColumn; }
    int visibleLines() const { return m_visibleLines; }
    int visibleColumns() const { return m_visibleColumns; }
    int lineHeight() const { return m_lineHeight; }
    int charWidth() const { return m_charWidth; }
    QPoint caretPos() const { return m_caret; }
    int completionDelay() const { return m_completionDelay; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void SpanChanged(CSpan& span) override;
    void KeywordChanged(CSpan& span, const QString& name) override;
    void ComputeMetrics();
    void applyBackground();
    void applyLoadedProperties();
    std::shared_ptr<CSpan> defineSpan(SpanKind kind, const QString& start, const QString& end, const char* nameFormat,
                                      const char* routine);
    void scrollAction(Qt::Orientation orientation, int action);
    void invalidateCaret();
    QRect caretRect() const;
    void restartBlink();
    // Moves the pixels of the view, the caret's among them.
    void scrollView(int dx, int dy);
    void setFirstVisibleLine(int index);
    QRect clientRect() const;
    // Editing helpers.
    void beep() const;
    bool shiftHeld() const { return m_liveModifiers & Qt::ShiftModifier; }
    bool ctrlHeld() const { return m_liveModifiers & Qt::ControlModifier; }
    // The line at an index, clamped to the lines there are; positions are clamped to the text.
    CTextLine* lineNear(int index) const;
    TextPosition clamped(const TextPosition& position) const;
    TextPosition positionArg(std::optional<int> offset) const;
    void insertAbsolute(const QString& text, TextPosition& position);
    void invalidateBelow(int y);
    void startSelectionAt(const TextPosition& position);
    LineRange selectionRange(int lineIndex, const CTextLine& line) const;
    LineRange highlightRange(int lineIndex, const CTextLine& line) const;
    // Keyboard helpers.
    void pressKey(int keyCode, int shift);
    void typeChar(int keyAscii);
    bool navigate(int keyCode, bool ctrl);
    void upDown(bool up);
    void navigationEnd(const TextPosition& before);
    void printable(QChar c);
    void escapeKey();
    void hiddenEntry();
    void raiseCursorMove();
    // Mouse helpers.
    void dragTo(QPoint point, bool fromTimer);

    CEditorStyles m_styles;
    TextBuffer m_buffer;
    std::uint64_t m_loadedRevision = 0;
    std::shared_ptr<QuilltextDispatch> m_dispatch;
    CCompletionList* m_completion;
    QTimer m_timer;

    TextPosition m_firstVisible;
    int m_firstVisibleColumn = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_lineHeight = 8;
    int m_charWidth = 8;
    int m_visibleLines = 0;
    int m_visibleColumns = 0;
    int m_maxFirstLine = 0;
    QPoint m_caret;
    bool m_caretShown = false;
    // The blink's phase, and where the caret was drawn last and is not painted over yet.
    bool m_caretOn = true;
    QRect m_paintedCaret;
    QTimer m_blink;
    TextPosition m_cursor;
    TextPosition m_completionStart;
    bool m_selection = false;
    TextPosition m_anchor;
    TextPosition m_selStart;
    TextPosition m_selEnd;
    bool m_highlight = false;
    TextPosition m_highlightStart;
    TextPosition m_highlightEnd;
    bool m_clickSinceFocus = false;
    bool m_dragScrolling = false;
    bool m_doubleClicked = false;
    bool m_forwardingToList = false;
    QPoint m_lastMouse;
    int m_rememberedColumn = -1;
    QString m_undoText;
    TextPosition m_undoStart;
    TextPosition m_undoEnd;
    // The tabs of an empty upper line that Delete joined with the line below it, for the undo
    // record of that join alone.
    struct UndoTabs {
        QString text;
        TextPosition at;
        int upperTabs;
    };
    std::optional<UndoTabs> m_undoTabs;
    int m_hiddenEntryCounter = kHiddenEntryPresses;
    Qt::KeyboardModifiers m_liveModifiers;
    int m_completionDelay = 0;
    bool m_metricsDirty = true;
    bool m_sizeChanged = true;
    bool m_modified = false;

    std::int16_t m_hScrollRange = 0;
    bool m_locked = false;
    std::uint32_t m_lockColor = 0xC0C0C0;
    std::int16_t m_tabSpacing = 4;
    bool m_tabArrows = true;
    std::int16_t m_fontSize = 12;
    bool m_smartIndent = true;
    std::uint32_t m_backColor = 0xFFFFFF;
    std::uint32_t m_foreColor = 0;
};

}  // namespace quilltext
