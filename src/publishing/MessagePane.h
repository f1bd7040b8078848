#pragma once
// The message pane rtxtMessages: the engine's messages and the protocol lines appended at
// its end, and the trim that keeps it below its limit.
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfDocument.h"

#include <QList>
#include <QPointer>

namespace publishing {

class MessagePane : public platform::richtext::RichTextBox {
    Q_OBJECT
public:
    explicit MessagePane(QWidget* parent = nullptr);

    // Appends the block at the end (its first paragraph continues the last one), puts the
    // caret at the end and trims. The view follows the end when the event loop runs next,
    // once for all the messages appended until then.
    //
    // Blocks that leave the pane below its limit wait, and go into the document in one edit
    // when the event loop runs next, before the window paints, or before anything reads or
    // edits the pane through the box's members, so their text is laid out once. QTextEdit's
    // own document() may lag behind until then.
    void Append(const platform::richtext::RtfDocument& block, bool bDeleteMessageLog, int lNumMessageMax);
    // Drops the oldest messages at a paragraph boundary once the plain text reaches the
    // limit; nothing without bDeleteMessageLog. The cut is the one of MessageLayout::Trim on
    // the pane's RTF; the paragraphs go in place, what stays keeps its formats.
    void AdjustMessageBuffer(bool bDeleteMessageLog, int lNumMessageMax);
    // The length of Text() without building it.
    qsizetype PlainLength() const;

protected:
    void settle() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void caretToEnd();
    void followAtNextTurn();
    // Puts what waits in and shows the end, once for all the appends since the last time.
    void follow();
    // Puts the waiting blocks into the document.
    void flush();

    bool m_followPending = false;
    QList<platform::richtext::RtfDocument> m_waiting;
    qsizetype m_waitingLength = 0;
    // The window whose paint puts the waiting blocks in first.
    QPointer<QWidget> m_watchedWindow;
};

}  // namespace publishing
