#include "publishing/MessagePane.h"

#include "publishing/MessageLayout.h"

#include <QTextCursor>
#include <QTextDocument>

namespace publishing {

MessagePane::MessagePane(QWidget* parent) : RichTextBox(parent) {
    setObjectName(QStringLiteral("rtxtMessages"));
    setLocked(true);
    // Locked, the pane offers no undo; a history would keep every trimmed message.
    setUndoRedoEnabled(false);
}

QString MessagePane::Append(const platform::richtext::RtfDocument& block, bool bDeleteMessageLog, int lNumMessageMax) {
    caretToEnd();
    AppendDocument(block);
    AdjustMessageBuffer(bDeleteMessageLog, lNumMessageMax);
    caretToEnd();
    return block.toRtf();
}

void MessagePane::caretToEnd() {
    const QTextCursor caret = textCursor();
    const int end = document()->characterCount() - 1;
    if (caret.position() != end || caret.hasSelection()) {
        QTextCursor moved = caret;
        moved.movePosition(QTextCursor::End);
        setTextCursor(moved);
    }
    // A caret at the end moves along with what is appended there; showing it waits for the
    // event loop, when the pane is painted.
    if (m_followPending) return;
    m_followPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_followPending = false;
            ensureCursorVisible();
        },
        Qt::QueuedConnection);
}

qsizetype MessagePane::PlainLength() const {
    // Text() joins paragraphs by CR LF: one character more per paragraph break.
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

void MessagePane::AdjustMessageBuffer(bool bDeleteMessageLog, int lNumMessageMax) {
    if (!bDeleteMessageLog) return;
    const qsizetype length = PlainLength();
    if (length < lNumMessageMax) return;
    const auto dropped = MessageLayout::TrimmedParagraphs(TextRTF(), length, lNumMessageMax);
    if (!dropped) return;
    RemoveParagraphs(1, *dropped);
    caretToEnd();
}

}  // namespace publishing
