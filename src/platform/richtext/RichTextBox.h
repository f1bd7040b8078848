#pragma once
// The rich-text box of the system's windows: a QTextEdit with the members and events the
// windows use. Positions count in Text, where a paragraph break is CR LF (two characters)
// and a line break inside a paragraph LF.
#include "platform/richtext/RtfDocument.h"

#include <QColor>
#include <QTextEdit>
#include <QVariant>
#include <functional>
#include <optional>

namespace platform::richtext {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    // Text not starting "{\rtf" loads as plain text.
    QString TextRTF() const;
    void setTextRTF(const QString& rtf);

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);
    QString SelRTF() const;
    void setSelRTF(const QString& rtf);

    // Adds the document at the end of the text in one edit, its first paragraph continuing the
    // last one: the rest is neither laid out again nor scrolled, and a caret at the end stays
    // at the end.
    void AppendDocument(const RtfDocument& document);
    // Removes count paragraphs from the first one given on in one edit, with the paragraph
    // break before them; the paragraphs after keep their text and formats.
    void RemoveParagraphs(int first, int count);

    // No value when the selection mixes; on an empty selection the setters set the format of
    // what is typed or inserted next.
    std::optional<bool> SelBold() const;
    void setSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool on);
    std::optional<QColor> SelColor() const;
    void setSelColor(const QColor& color);

    // A locked box keeps its caret, keyboard selection, Ctrl+C and Ctrl+A.
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked);
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    QVariant Tag() const { return property("Tag"); }
    void setTag(const QVariant& tag) { setProperty("Tag", tag); }

    // The character under a point of the control (pixels), in SelStart units; -1 outside.
    int CharFromPoint(QPoint px) const;

    void Cut() { cut(); }
    void Copy() { copy(); }
    void Paste() { paste(); }

signals:
    void Change();
    void SelChange();
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();
    // Before the box sees the key, also while locked, as virtual-key code and shift mask
    // (platform/ui/Keys.h); setting the code to 0 swallows it. Then the character typed, if
    // any (Enter 13, Ctrl with a letter 1-26); 0 swallows it.
    void KeyDown(int* keyCode, int shift);
    void KeyPress(int* keyAscii);
    void DragOver(QDragMoveEvent* event);
    void DragDrop(QDropEvent* event);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int toCursorPosition(int textPosition) const;
    int toTextPosition(int cursorPosition) const;
    void select(int textStart, int textLength);
    // A change made by code raises Change once, and SelChange when the selection moved.
    void asOneChange(const std::function<void()>& edit);
    std::optional<bool> selectionFlag(bool (*flag)(const QTextCharFormat&)) const;
    void mergeSelectionFormat(const QTextCharFormat& format);
    void noteSelection();

    std::pair<int, int> m_lastSelection{-1, -1};
};

}  // namespace platform::richtext
