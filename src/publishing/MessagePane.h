#pragma once
// The message pane rtxtMessages: the engine's messages and the protocol lines appended at
// its end, and the trim that keeps it below its limit.
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfDocument.h"

namespace publishing {

class MessagePane : public platform::richtext::RichTextBox {
    Q_OBJECT
public:
    explicit MessagePane(QWidget* parent = nullptr);

    // Appends the block at the end (its first paragraph continues the last one), puts the
    // caret at the end and trims; the RTF of the block as appended. The view follows the end
    // when the event loop runs next, once for all the messages appended until then.
    QString Append(const platform::richtext::RtfDocument& block, bool bDeleteMessageLog, int lNumMessageMax);
    // Drops the oldest messages at a paragraph boundary once the plain text reaches the
    // limit; nothing without bDeleteMessageLog. The cut is the one of MessageLayout::Trim on
    // the pane's RTF; the paragraphs go in place, what stays keeps its formats.
    void AdjustMessageBuffer(bool bDeleteMessageLog, int lNumMessageMax);
    // The length of Text() without building it.
    qsizetype PlainLength() const;

private:
    void caretToEnd();

    bool m_followPending = false;
};

}  // namespace publishing
