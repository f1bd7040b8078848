/*
 * Shows an editable QTextDocument to callers whose positions count a paragraph break as two
 * characters, while Qt counts it as one. Two private converters translate between the counts, and
 * the selection members go through them. Content is read into an RtfDocument and turned into plain
 * text or RTF from there. Edits to content made by code run with the box's signals blocked and
 * then raise a single Change, while typing reaches Change through Qt's own textChanged. Selection
 * moves from either source end in one method that drops repeats.
 */
#include "platform/richtext/RichTextBox.h"

#include "platform/richtext/RtfTextDocument.h"
#include "platform/ui/Keys.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

namespace platform::richtext {

namespace {

const QString rtfMime = QStringLiteral("text/rtf");

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    // Qt's own HTML paste stays off; formatted text comes in as RTF through insertFromMimeData.
    setAcceptRichText(false);
    connect(this, &QTextEdit::textChanged, this, &RichTextBox::Change);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::noteSelection);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::noteSelection);
}

QString RichTextBox::Text() const {
    // characterCount includes the separator that ends the last paragraph, so an empty document
    // counts 1 and the range read is 0 to 0.
    return textdocument::read(*document(), 0, document()->characterCount() - 1).toPlainText();
}

void RichTextBox::asOneChange(const std::function<void()>& edit) {
    {
        // The blocker silences textChanged and both selection signals during the edit. Its scope
        // must end before Change is emitted, or Change would be blocked as well.
        const QSignalBlocker blocker(this);
        edit();
    }
    emit Change();
    noteSelection();
}

void RichTextBox::setText(const QString& text) {
    asOneChange([&] {
        clear();
        QTextCursor cursor(document());
        textdocument::insert(cursor, RtfDocument::fromPlainText(text));
    });
}

QString RichTextBox::TextRTF() const {
    return textdocument::read(*document(), 0, document()->characterCount() - 1).toRtf();
}

void RichTextBox::setTextRTF(const QString& rtf) {
    if (!rtf.startsWith(QStringLiteral("{\\rtf"))) {
        setText(rtf);
        return;
    }
    // Parsed before the box is cleared: fromRtf throws on oversized input, and the old content
    // then stays.
    const RtfDocument parsed = RtfDocument::fromRtf(rtf);
    asOneChange([&] {
        clear();
        QTextCursor cursor(document());
        textdocument::insert(cursor, parsed);
    });
}

// Walks the paragraphs, taking off each one's length plus two for CR LF. With "ab" and "cd", Text
// position 4 exceeds the first length of 2, leaves 4 - 4 = 0 and gives cursor position 3; Text
// position 3 leaves -1 and gives 3 too.
int RichTextBox::toCursorPosition(int textPosition) const {
    int rest = std::max(0, textPosition);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        // The last paragraph takes whatever is left, so a position past the end lands at the end.
        if (rest <= length || !block.next().isValid()) return block.position() + std::min(rest, length);
        rest -= length + 2;
        if (rest < 0) return block.next().position();  // inside a CR LF: the next paragraph
    }
    return 0;
}

// The inverse of toCursorPosition: in "ab" and "cd", cursor position 3 lies in block 1 and gives 3
// + 1 = 4.
int RichTextBox::toTextPosition(int cursorPosition) const {
    const QTextBlock target = document()->findBlock(cursorPosition);
    // Each paragraph before the target counts one character more (CR LF for its break).
    if (target.isValid()) return cursorPosition + target.blockNumber();
    int text = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && block != target; block = block.next())
        text += block.length() + 1;
    return text + cursorPosition - target.position();
}

int RichTextBox::SelStart() const {
    return toTextPosition(textCursor().selectionStart());
}

int RichTextBox::SelLength() const {
    const QTextCursor cursor = textCursor();
    return toTextPosition(cursor.selectionEnd()) - toTextPosition(cursor.selectionStart());
}

// The anchor goes to the start and the caret to the end. A negative length selects nothing.
void RichTextBox::select(int textStart, int textLength) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(toCursorPosition(textStart));
    cursor.setPosition(toCursorPosition(textStart + std::max(0, textLength)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void RichTextBox::setSelStart(int start) {
    select(start, 0);
}

void RichTextBox::setSelLength(int length) {
    select(SelStart(), length);
}

QString RichTextBox::SelText() const {
    const QTextCursor cursor = textCursor();
    return textdocument::read(*document(), cursor.selectionStart(), cursor.selectionEnd()).toPlainText();
}

void RichTextBox::setSelText(const QString& text) {
    asOneChange([&] {
        QTextCursor cursor = textCursor();
        // Read before the removal, while the replaced text can still supply the format that the
        // new text takes on.
        const QTextCharFormat format = cursor.charFormat();
        cursor.removeSelectedText();
        const RtfDocument plain = RtfDocument::fromPlainText(text);
        bool first = true;
        for (const auto& paragraph : plain.paragraphs()) {
            // Breaks go between paragraphs only, so text without a line break stays within the
            // current paragraph.
            if (!first) cursor.insertBlock();
            first = false;
            for (const auto& run : paragraph.runs) cursor.insertText(run.text, format);
        }
        setTextCursor(cursor);
    });
}

QString RichTextBox::SelRTF() const {
    const QTextCursor cursor = textCursor();
    return textdocument::read(*document(), cursor.selectionStart(), cursor.selectionEnd()).toRtf();
}

void RichTextBox::setSelRTF(const QString& rtf) {
    // Parsed outside the edit, so an exception leaves the selection untouched. Plain text comes
    // with RtfDocument's default run format, unlike in setSelText, which uses the format in place.
    const RtfDocument inserted =
        rtf.startsWith(QStringLiteral("{\\rtf")) ? RtfDocument::fromRtf(rtf) : RtfDocument::fromPlainText(rtf);
    asOneChange([&] {
        QTextCursor cursor = textCursor();
        cursor.removeSelectedText();
        textdocument::insert(cursor, inserted);
        setTextCursor(cursor);
    });
}

void RichTextBox::AppendDocument(const RtfDocument& document) {
    asOneChange([&] {
        // Moved inside the edit, the cursor finds its place without laying out the last line.
        QTextCursor end(this->document());
        // The edit block makes the insertion one undo step. A cursor separate from textCursor is
        // used, so the user's selection is not replaced.
        end.beginEditBlock();
        end.movePosition(QTextCursor::End);
        textdocument::insert(end, document);
        end.endEditBlock();
    });
}

void RichTextBox::RemoveParagraphs(int first, int count) {
    const QTextBlock from = document()->findBlockByNumber(first);
    // Paragraph 0 has no break before it to remove, so it is refused along with paragraphs that
    // don't exist.
    if (first < 1 || count < 1 || !from.isValid()) return;
    const QTextBlock after = document()->findBlockByNumber(first + count);
    asOneChange([&] {
        QTextCursor cut(document());
        cut.beginEditBlock();
        // Starts on the break before the first removed paragraph. With "a", "b", "c" at positions
        // 0, 2, 4, removing paragraph 1 cuts from 1 to 3 and leaves "a" and "c"; removing two from
        // there finds no paragraph after and cuts from 1 to 5.
        cut.setPosition(from.position() - 1);
        // Up to the break before the first paragraph that stays, or to the end.
        cut.setPosition(after.isValid() ? after.position() - 1 : document()->characterCount() - 1, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        // A paragraph break takes the format of the text before it, as when the box is filled
        // from the start; an empty paragraph hands its own on. So the empty lines after the
        // cut take their height from the paragraph now before them.
        QTextCursor mark(cut.block());
        mark.movePosition(QTextCursor::EndOfBlock);
        const QTextCharFormat carried = mark.charFormat();
        for (QTextBlock b = cut.block().next(); b.isValid(); b = b.next()) {
            mark.setPosition(b.position());
            mark.setBlockCharFormat(carried);
            // Length counts the separator, so over 1 means the paragraph has text. It still
            // receives the carried format, but the breaks after it follow its own text.
            if (b.length() > 1) break;
        }
        cut.endEditBlock();
    });
}

// charFormat describes the character before the cursor, so the walk runs from start + 1 through
// end: a selection from 2 to 5 looks at positions 3, 4 and 5. It stops at the first difference. A
// selection holding just a paragraph break yields no value either.
std::optional<bool> RichTextBox::selectionFlag(bool (*flag)(const QTextCharFormat&)) const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return flag(currentCharFormat());
    std::optional<bool> value;
    for (int position = cursor.selectionStart() + 1; position <= cursor.selectionEnd(); ++position) {
        QTextCursor at(document());
        at.setPosition(position);
        if (at.atBlockStart()) continue;  // the paragraph break has no format of its own
        const bool here = flag(at.charFormat());
        if (value && *value != here) return std::nullopt;
        value = here;
    }
    return value;
}

// Merging changes just the properties set in the given format, so turning on bold keeps italic and
// colour.
void RichTextBox::mergeSelectionFormat(const QTextCharFormat& format) {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

std::optional<bool> RichTextBox::SelBold() const {
    // Semi-bold and heavier weights count as bold, though the setter writes Bold itself.
    return selectionFlag([](const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; });
}
void RichTextBox::setSelBold(bool on) {
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeSelectionFormat(format);
}
std::optional<bool> RichTextBox::SelItalic() const {
    return selectionFlag([](const QTextCharFormat& f) { return f.fontItalic(); });
}
void RichTextBox::setSelItalic(bool on) {
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeSelectionFormat(format);
}
std::optional<bool> RichTextBox::SelUnderline() const {
    return selectionFlag([](const QTextCharFormat& f) { return f.fontUnderline(); });
}
void RichTextBox::setSelUnderline(bool on) {
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeSelectionFormat(format);
}

std::optional<QColor> RichTextBox::SelColor() const {
    // Text without a colour of its own shows the palette's text colour. This needs the box, which
    // a plain function pointer can't carry, so the walk of selectionFlag is repeated here.
    const auto colorOf = [this](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : palette().color(QPalette::Text);
    };
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return colorOf(currentCharFormat());
    std::optional<QColor> value;
    for (int position = cursor.selectionStart() + 1; position <= cursor.selectionEnd(); ++position) {
        QTextCursor at(document());
        at.setPosition(position);
        if (at.atBlockStart()) continue;
        const QColor here = colorOf(at.charFormat());
        if (value && *value != here) return std::nullopt;
        value = here;
    }
    return value;
}

void RichTextBox::setSelColor(const QColor& color) {
    QTextCharFormat format;
    format.setForeground(color);
    mergeSelectionFormat(format);
}

void RichTextBox::setLocked(bool locked) {
    setReadOnly(locked);
    // Must follow setReadOnly, which resets the interaction flags to its own set for read-only
    // text.
    if (locked) setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByKeyboard);
}

QColor RichTextBox::BackColor() const {
    return palette().color(QPalette::Base);
}

void RichTextBox::setBackColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

int RichTextBox::CharFromPoint(QPoint px) const {
    // The frame and scroll bars lie outside the viewport, so points on them give -1.
    const QPoint inViewport = viewport()->mapFrom(this, px);
    if (!viewport()->rect().contains(inViewport)) return -1;
    return toTextPosition(cursorForPosition(inViewport).position());
}

QMimeData* RichTextBox::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(SelText());
    // toRtf escapes everything beyond ASCII, so Latin-1 loses nothing here.
    data->setData(rtfMime, SelRTF().toLatin1());
    return data;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(rtfMime) || source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    // RTF wins when both forms are offered, since plain text would drop the formats.
    if (source->hasFormat(rtfMime)) setSelRTF(QString::fromLatin1(source->data(rtfMime)));
    else if (source->hasText()) setSelText(source->text());
}

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    // Handlers write through the pointer, and zero stops the key before the next step. Other
    // values don't alter what the box receives, as the base class gets the original event.
    int keyCode = platform::ui::vbKeyCode(event);
    if (keyCode != 0) {
        emit KeyDown(&keyCode, platform::ui::vbShiftOf(event->modifiers()));
        if (keyCode == 0) return;
    }
    if (int keyAscii = platform::ui::keyAsciiOf(event); keyAscii != 0) {
        emit KeyPress(&keyAscii);
        if (keyAscii == 0) return;
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent* event) {
    // The base class runs first, so Click handlers see the caret and selection already updated.
    QTextEdit::mouseReleaseEvent(event);
    emit Click();
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QTextEdit::mouseDoubleClickEvent(event);
    emit DblClick();
}

void RichTextBox::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    emit GotFocus();
}

void RichTextBox::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    emit LostFocus();
}

void RichTextBox::dragMoveEvent(QDragMoveEvent* event) {
    QTextEdit::dragMoveEvent(event);
    emit DragOver(event);
}

void RichTextBox::dropEvent(QDropEvent* event) {
    // Handlers come first: one that accepts the event replaces the box's own drop.
    emit DragDrop(event);
    if (!event->isAccepted()) QTextEdit::dropEvent(event);
}

void RichTextBox::noteSelection() {
    const std::pair<int, int> now{SelStart(), SelLength()};
    if (now == m_lastSelection) return;
    // Stored before the signal, so a handler that moves the selection again compares with the
    // current one. The comparison above also folds Qt's two selection signals for one move into a
    // single SelChange.
    m_lastSelection = now;
    emit SelChange();
}

}  // namespace platform::richtext
