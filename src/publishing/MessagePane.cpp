/*
 * Appends formatted blocks at the end of the pane and drops its oldest paragraphs when the plain
 * text reaches the limit. The trim follows the append because it measures the text with the new
 * block in it, and the caret is set again after a removal since the text is then shorter.
 */
#include "publishing/MessagePane.h"

#include "publishing/MessageLayout.h"

namespace publishing {

using platform::richtext::RtfDocument;

MessagePane::MessagePane(QWidget* parent) : RichLogBox(parent) {
    setObjectName(QStringLiteral("rtxtMessages"));
    // The pane's text, Latin as a rule, goes without OpenType shaping (scripts that need it
    // are still shaped), with the font's own kerning.
    QFont plain = font();
    plain.setStyleStrategy(QFont::StyleStrategy(plain.styleStrategy() | QFont::PreferNoShaping));
    setFont(plain);
}

void MessagePane::Append(const RtfDocument& block, bool bDeleteMessageLog, int lNumMessageMax) {
    AppendDocument(block);
    setSelStart(int(PlainLength()));
    AdjustMessageBuffer(bDeleteMessageLog, lNumMessageMax);
    ScrollToEnd();
}

void MessagePane::AdjustMessageBuffer(bool bDeleteMessageLog, int lNumMessageMax) {
    if (!bDeleteMessageLog) return;
    const qsizetype length = PlainLength();
    if (length < lNumMessageMax) return;
    const auto dropped = MessageLayout::TrimmedParagraphs(TextRTF(), length, lNumMessageMax);
    if (!dropped || *dropped < 1) return;
    // Paragraph 0 stays, as the cut starts at the first paragraph mark. A cut on that very mark
    // counts 0 paragraphs and has already returned above.
    RemoveParagraphs(1, *dropped);
    setSelStart(int(PlainLength()));
}

std::optional<unsigned> MessagePane::RunningColor() const {
    const RtfDocument::Run* run = LastRun();
    return run ? run->color : std::nullopt;
}

bool MessagePane::RunningBold() const {
    const RtfDocument::Run* run = LastRun();
    return run && run->bold;
}

}  // namespace publishing
