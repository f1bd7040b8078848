#pragma once
// The editor control: holds a text as lines, colours it by the spans and keyword sets its
// host programs into it, and paints, scrolls and places the caret. Hosts drive it through
// these members or late-bound through dispatch() by the ids of its automation interface.
#include "editorcontrol/CEditorStyles.h"
#include "editorcontrol/ISpanChangeReceiver.h"
#include "editorcontrol/TextBuffer.h"
#include "editorcontrol/TextPosition.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <cstdint>
#include <memory>

namespace automation {
class PropertyBag;
struct IDispatchById;
}  // namespace automation

namespace quilltext {

class CCompletionList;
class CSpan;
class QuilltextDispatch;
enum class SpanKind;

class CQuilltextCtrl : public QAbstractScrollArea, private ISpanChangeReceiver {
    Q_OBJECT
public:
    // Scroll-bar codes; for the horizontal bar Up is left and Down is right.
    enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack };
    static constexpr int kTimerInterval = 100;
    // Axes of EnsureVisible.
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;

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

    // Methods.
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
    // Opens the completion list after the given number of timer ticks.
    void StartCompletionDelay(const TextPosition& start, int ticks);
    // Fills the list for the completion start and shows it when anything was added.
    void OpenCompletion();
    // One tick of the 100 ms timer.
    void TimerTick();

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

private:
    void SpanChanged(CSpan& span) override;
    void ComputeMetrics();
    void applyBackground();
    void applyLoadedProperties();
    std::shared_ptr<CSpan> defineSpan(SpanKind kind, const QString& start, const QString& end, const char* nameFormat,
                                      const char* routine);
    void scrollAction(Qt::Orientation orientation, int action);
    void invalidateCaret();
    void setFirstVisibleLine(int index);
    QRect clientRect() const;

    CEditorStyles m_styles;
    TextBuffer m_buffer;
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
    TextPosition m_cursor;
    TextPosition m_completionStart;
    int m_completionDelay = 0;
    bool m_metricsDirty = true;
    bool m_sizeChanged = true;
    bool m_relexAll = false;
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
