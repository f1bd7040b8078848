#include "publishing/MessagePane.h"

#include "platform/richtext/RtfTextDocument.h"
#include "publishing/MessageLayout.h"

#include <QEvent>
#include <QScreen>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

namespace publishing {

using platform::richtext::RtfDocument;
namespace textdocument = platform::richtext::textdocument;

namespace {

qsizetype plainLength(const RtfDocument::Paragraph& paragraph) {
    qsizetype length = 0;
    for (const auto& run : paragraph.runs) length += run.text.size();
    return length;
}

// What the document adds to Text() after a paragraph it continues: paragraphs joined by CR LF.
qsizetype plainLength(const RtfDocument& document) {
    qsizetype length = 2 * (document.paragraphs().size() - 1);
    for (const auto& paragraph : document.paragraphs()) length += plainLength(paragraph);
    return length;
}

bool isEmpty(const RtfDocument& document) {
    return document.paragraphs().size() == 1 && document.paragraphs().first().runs.isEmpty();
}

// A paragraph mark that opens a run: the document gives the paragraph it starts that run's
// format, where a break appended between paragraphs takes the format of the text before it.
bool opensARunWithAParagraphMark(const RtfDocument& block) {
    for (const auto& paragraph : block.paragraphs())
        for (const auto& run : paragraph.runs)
            if (!run.text.isEmpty() && textdocument::isParagraphMark(run.text.front())) return true;
    return false;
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
    watchDocument();
    m_frame.setSingleShot(true);
    connect(&m_frame, &QTimer::timeout, this, [this] {
        if (isVisible()) viewport()->update();
        else catchUp();
    });
}

void MessagePane::Append(const RtfDocument& block, bool bDeleteMessageLog, int lNumMessageMax) {
    watchDocument();
    RtfDocument stored;
    textdocument::appendAsStored(stored, block);
    if (opensARunWithAParagraphMark(block)) {
        // Such a block goes in at once, as it is, after what waits; its trim still waits.
        flush();
        const QScopedValueRollback own(m_ownEdit, true);
        caretToEnd();
        AppendDocument(block);
        caretToEnd();
    } else {
        textdocument::appendStored(m_appending, stored);
        m_pendingLength += plainLength(stored);
    }
    if (m_content) textdocument::appendStored(*m_content, stored);
    AdjustMessageBuffer(bDeleteMessageLog, lNumMessageMax);
    followAtThePaint();
}

void MessagePane::followAtThePaint() {
    m_followPending = true;
    waitForThePaint();
}

void MessagePane::waitForThePaint() {
    if (m_watchedWindow != window()) {
        if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
        askForThePaint();
    }
    if (m_turnPosted) return;
    m_turnPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible()) catchUp();
            m_turnPosted = false;
        },
        Qt::QueuedConnection);
}

void MessagePane::askForThePaint() {
    // On screen the pane catches up once a frame at most, so that what is appended and trimmed
    // again within a frame is never laid out; the first message after a pause shows at once.
    if (!isVisible() || m_frame.isActive()) return;
    const qreal rate = screen() ? screen()->refreshRate() : 0;
    const qint64 frame = rate >= 1 ? qint64(1000 / rate) : 16;
    const qint64 since = m_sinceCatchUp.isValid() ? m_sinceCatchUp.elapsed() : frame;
    if (since >= frame) viewport()->update();
    else m_frame.start(int(frame - since));
}

void MessagePane::catchUp() {
    m_frame.stop();
    if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = nullptr;
    if (flush()) m_sinceCatchUp.start();
    // The caret is at the end as a rule: the view shows the end.
    if (std::exchange(m_followPending, false)) ensureCursorVisible();
}

bool MessagePane::pending() const {
    return m_removing > 0 || !isEmpty(m_appending);
}

bool MessagePane::flush() {
    if (!pending()) return false;
    const int removing = std::exchange(m_removing, 0);
    const RtfDocument appending = std::exchange(m_appending, RtfDocument());
    m_pendingLength = 0;
    const QScopedValueRollback own(m_ownEdit, true);
    caretToEnd();
    // Two edits, so that each lays out only the paragraphs it touches; the append first, so
    // that the document is never shorter than the view in between (a scroll bar going and
    // coming back lays the whole document out twice).
    if (!isEmpty(appending)) AppendDocument(appending);
    if (removing > 0) RemoveParagraphs(1, removing);
    caretToEnd();
    return true;
}

void MessagePane::settle() const {
    // What waits is the pane's text already; only its place in the document waits.
    if (pending()) const_cast<MessagePane*>(this)->flush();
}

bool MessagePane::eventFilter(QObject* watched, QEvent* event) {
    // The window's paint, once the frame after the last catch-up is over: what waits goes in
    // first, and the view follows, in the same paint. A document a read already brought in
    // is followed at any paint.
    if (watched == m_watchedWindow && event->type() == QEvent::UpdateRequest && (!m_frame.isActive() || !pending()))
        catchUp();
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
    // A caret at the end moves along with what is appended there; showing it waits for the
    // catch-up, which whoever made the edit waits for.
    m_followPending = true;
}

qsizetype MessagePane::PlainLength() const {
    // Text() joins paragraphs by CR LF: one character more per paragraph break.
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1 + m_pendingLength;
}

namespace {
const RtfDocument::Run* lastRun(const RtfDocument& doc) {
    const auto& paragraphs = doc.paragraphs();
    for (auto p = paragraphs.crbegin(); p != paragraphs.crend(); ++p)
        if (!p->runs.isEmpty()) return &p->runs.last();
    return nullptr;
}
}  // namespace

std::optional<unsigned> MessagePane::RunningColor() {
    const RtfDocument::Run* run = lastRun(content());
    return run ? run->color : std::nullopt;
}

bool MessagePane::RunningBold() {
    const RtfDocument::Run* run = lastRun(content());
    return run && run->bold;
}

void MessagePane::watchDocument() {
    if (m_watchedDocument == document()) return;
    if (m_watchedDocument) disconnect(m_watchedDocument, &QTextDocument::contentsChange, this, nullptr);
    m_watchedDocument = document();
    connect(m_watchedDocument, &QTextDocument::contentsChange, this, [this] {
        if (!m_ownEdit) forget();
    });
    forget();
}

void MessagePane::forget() {
    m_content.reset();
    // Which paragraphs the waiting cut meant is not known any more: the next trim cuts again
    // what is then too much.
    m_removing = 0;
    m_pendingLength = plainLength(m_appending);
}

RtfDocument& MessagePane::content() {
    if (!m_content) {
        // Nothing is cut while the content is unknown: the document with what waits after it.
        m_content = textdocument::read(*document(), 0, document()->characterCount() - 1);
        textdocument::appendStored(*m_content, m_appending);
    }
    return *m_content;
}

void MessagePane::cut(int count) {
    auto& paragraphs = m_content->paragraphs();
    qsizetype removed = 2 * count;
    for (int i = 1; i <= count; ++i) removed += plainLength(paragraphs[i]);
    paragraphs.remove(1, count);
    m_pendingLength -= removed;
    // The content is the document's first paragraph, those of its others that stay, the last
    // one continued by the first appended paragraph, and the other appended ones.
    const int others = document()->blockCount() - 1;
    const int staying = others - m_removing;
    if (count < staying) {
        m_removing += count;
        return;
    }
    m_removing = others;
    auto& appended = m_appending.paragraphs();
    if (staying == 0) {
        appended.remove(1, count);
    } else {
        appended.remove(0, count - staying + 1);
        appended.prepend(RtfDocument::Paragraph{});
    }
}

void MessagePane::AdjustMessageBuffer(bool bDeleteMessageLog, int lNumMessageMax) {
    if (!bDeleteMessageLog) return;
    const qsizetype length = PlainLength();
    if (length < lNumMessageMax) return;
    const auto dropped = MessageLayout::TrimmedParagraphs(content().toRtf(), length, lNumMessageMax);
    if (!dropped || *dropped < 1) return;
    cut(*dropped);
    followAtThePaint();
}

}  // namespace publishing
