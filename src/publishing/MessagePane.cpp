#include "publishing/MessagePane.h"

#include "publishing/MessageLayout.h"

#include <QTextCursor>
#include <QTextDocument>

namespace publishing {

MessagePane::MessagePane(QWidget* parent) : RichTextBox(parent) {
    setObjectName(QStringLiteral("rtxtMessages"));
    setLocked(true);
}

QString MessagePane::Append(const platform::richtext::RtfDocument& block, bool bDeleteMessageLog, int lNumMessageMax) {
    const QString rtf = block.toRtf();
    moveToEnd();
    setSelRTF(rtf);
    moveToEnd();
    AdjustMessageBuffer(bDeleteMessageLog, lNumMessageMax);
    return rtf;
}

void MessagePane::moveToEnd() {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
}

qsizetype MessagePane::PlainLength() const {
    // Text() joins paragraphs by CR LF: one character more per paragraph break.
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

void MessagePane::AdjustMessageBuffer(bool bDeleteMessageLog, int lNumMessageMax) {
    if (!bDeleteMessageLog) return;
    if (PlainLength() < lNumMessageMax) return;
    const auto trimmed = MessageLayout::Trim(TextRTF(), PlainLength(), lNumMessageMax);
    if (!trimmed) return;
    setTextRTF(*trimmed);
    moveToEnd();
}

}  // namespace publishing
