#pragma once
// The message pane rtxtMessages: the engine's messages and the protocol lines appended at
// its end, and the trim that keeps it below its limit.
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfDocument.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <optional>

class QTextDocument;

namespace publishing {

class MessagePane : public platform::richtext::RichTextBox {
    Q_OBJECT
public:
    explicit MessagePane(QWidget* parent = nullptr);

    // Appends the block at the end (its first paragraph continues the last one), puts the
    // caret at the end and trims. The view follows the end when the pane is painted next, once
    // for all the messages appended until then.
    //
    // The blocks and the trim's cuts wait, and go into the document in one change when the
    // pane is painted next (once a frame of its screen at most), on input, or before anything
    // reads or edits the pane through the box's members; a pane not on screen puts them in
    // when the event loop runs next. The paragraphs the trims cut are removed and the blocks
    // that stay are appended, so each text is laid out once, and a block cut before then
    // never. QTextEdit's own document() may lag behind until then.
    void Append(const platform::richtext::RtfDocument& block, bool bDeleteMessageLog, int lNumMessageMax);
    // Drops the oldest messages at a paragraph boundary once the plain text reaches the
    // limit; nothing without bDeleteMessageLog. The cut is the one of MessageLayout::Trim on
    // the pane's RTF; the paragraphs go in place, what stays keeps its formats.
    void AdjustMessageBuffer(bool bDeleteMessageLog, int lNumMessageMax);
    // The length of Text() without building it.
    qsizetype PlainLength() const;
    // The colour and boldness of the pane's last text, which the next block written without
    // formats of its own takes (none: the automatic colour).
    std::optional<unsigned> RunningColor();
    bool RunningBold();

protected:
    void settle() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool pending() const;
    void caretToEnd();
    // Something waits (the edit or the follow): the window's paint does it, and the pane asks
    // for that paint, a frame after the last one at the soonest; a pane not on screen at the
    // next turn of the event loop does it then.
    void waitForThePaint();
    void followAtThePaint();
    void askForThePaint();
    // Makes the waiting edit, then follows the end.
    void catchUp();
    // Makes the waiting edit: the cut paragraphs removed, the waiting blocks appended. False
    // when nothing waited.
    bool flush();
    // The pane's text with what waits, as TextRTF() reads it back once it is in: kept along
    // with the appends and the trims, read from the document again after any other change.
    platform::richtext::RtfDocument& content();
    void watchDocument();
    void forget();
    // Takes the paragraphs 1..count of content() out.
    void cut(int count);

    // The view follows the end at the next catch-up.
    bool m_followPending = false;
    // The call at the next turn of the event loop is posted.
    bool m_turnPosted = false;
    std::optional<platform::richtext::RtfDocument> m_content;
    // The waiting edit: the paragraphs after the document's first one that go, and what is
    // appended after those that stay (as read gives it back, its first paragraph continuing
    // the last one that stays).
    int m_removing = 0;
    platform::richtext::RtfDocument m_appending;
    // What the waiting edit changes PlainLength() by.
    qsizetype m_pendingLength = 0;
    // The pane's own edit, which content() follows.
    bool m_ownEdit = false;
    QPointer<QTextDocument> m_watchedDocument;
    // The window whose paint puts what waits in first, watched while something waits.
    QPointer<QWidget> m_watchedWindow;
    // Runs while the frame after the last catch-up lasts; its end asks for the paint.
    QTimer m_frame;
    QElapsedTimer m_sinceCatchUp;
};

}  // namespace publishing
