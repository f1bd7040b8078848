#include "publishing/MessagePane.h"

#include "publishing/MessageLayout.h"

#include <QEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

namespace publishing {

using platform::richtext::RtfDocument;

namespace {

// What the block adds to PlainLength() once in the document: its characters, and one more for
// each paragraph break (CR LF in Text), those between its paragraphs and each carriage return
// in its text, where the document starts a paragraph. Nothing when its text holds another
// character the document makes a paragraph or frame mark of: such a block goes in at once.
std::optional<qsizetype> addedLength(const RtfDocument& block) {
    qsizetype length = 2 * (block.paragraphs().size() - 1);
    for (const auto& paragraph : block.paragraphs())
        for (const auto& run : paragraph.runs) {
            length += run.text.size();
            for (const QChar c : run.text) {
                if (c == u'\r') ++length;
                else if (c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1)) return std::nullopt;
            }
        }
    return length;
}

}  // namespace

MessagePane::MessagePane(QWidget* parent) : RichTextBox(parent) {
    setObjectName(QStringLiteral("rtxtMessages"));
    setLocked(true);
    // Locked, the pane offers no undo; a history would keep every trimmed message.
    setUndoRedoEnabled(false);
    // The pane is laid out again for every message: its text, Latin as a rule, goes without
    // OpenType shaping (scripts that need it are still shaped), with the font's own kerning.
    QFont plain = font();
    plain.setStyleStrategy(QFont::StyleStrategy(plain.styleStrategy() | QFont::PreferNoShaping));
    setFont(plain);
}

void MessagePane::Append(const RtfDocument& block, bool bDeleteMessageLog, int lNumMessageMax) {
    const auto added = addedLength(block);
    if (added && !(bDeleteMessageLog && PlainLength() + *added >= lNumMessageMax)) {
        m_waiting.append(block);
        m_waitingLength += *added;
        if (!m_watchedWindow) {
            m_watchedWindow = window();
            m_watchedWindow->installEventFilter(this);
        }
        followAtNextTurn();
        return;
    }
    // The trim reads the pane's RTF: what waits goes in first, then the block as it always did.
    flush();
    caretToEnd();
    AppendDocument(block);
    AdjustMessageBuffer(bDeleteMessageLog, lNumMessageMax);
    caretToEnd();
}

void MessagePane::flush() {
    if (m_waiting.isEmpty()) return;
    // One document of the waiting blocks, each continuing the last paragraph of the one before,
    // as they would have been appended one by one.
    RtfDocument joined = m_waiting.first();
    auto& paragraphs = joined.paragraphs();
    for (qsizetype i = 1; i < m_waiting.size(); ++i) {
        const auto& next = m_waiting[i].paragraphs();
        paragraphs.last().runs.append(next.first().runs);
        paragraphs.append(next.sliced(1));
    }
    m_waiting.clear();
    m_waitingLength = 0;
    if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = nullptr;
    caretToEnd();
    AppendDocument(joined);
    caretToEnd();
}

void MessagePane::settle() const {
    // The waiting blocks are the pane's text already; only their place in the document waits.
    if (!m_waiting.isEmpty()) const_cast<MessagePane*>(this)->flush();
}

bool MessagePane::eventFilter(QObject* watched, QEvent* event) {
    // The window paints what waits too.
    if (watched == m_watchedWindow && event->type() == QEvent::UpdateRequest) flush();
    return RichTextBox::eventFilter(watched, event);
}

bool MessagePane::viewportEvent(QEvent* event) {
    if (event->isInputEvent()) flush();
    return RichTextBox::viewportEvent(event);
}

void MessagePane::caretToEnd() {
    const QTextCursor caret = textCursor();
    const int end = document()->characterCount() - 1;
    if (caret.position() != end || caret.hasSelection()) {
        QTextCursor moved = caret;
        moved.movePosition(QTextCursor::End);
        setTextCursor(moved);
    }
    followAtNextTurn();
}

void MessagePane::followAtNextTurn() {
    // A caret at the end moves along with what is appended there; showing it waits for the
    // event loop, when the pane is painted, and what waits goes into the document first.
    if (m_followPending) return;
    m_followPending = true;
    QMetaObject::invokeMethod(this, [this] { follow(); }, Qt::QueuedConnection);
}

void MessagePane::follow() {
    flush();
    if (!m_followPending) return;
    m_followPending = false;
    ensureCursorVisible();
}

qsizetype MessagePane::PlainLength() const {
    // Text() joins paragraphs by CR LF: one character more per paragraph break.
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1 + m_waitingLength;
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
