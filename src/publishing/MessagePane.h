#pragma once
// The message pane rtxtMessages: the engine's messages and the protocol lines appended at
// its end, and the trim that keeps it below its limit.
#include "platform/richtext/RichLogBox.h"
#include "platform/richtext/RtfDocument.h"

#include <optional>

namespace publishing {

class MessagePane : public platform::richtext::RichLogBox {
    Q_OBJECT
public:
    explicit MessagePane(QWidget* parent = nullptr);

    // Appends the block at the end (its first paragraph continues the last one), puts the
    // caret at the end, trims, and shows the end.
    void Append(const platform::richtext::RtfDocument& block, bool bDeleteMessageLog, int lNumMessageMax);
    // Drops the oldest messages at a paragraph boundary once the plain text reaches the
    // limit; nothing without bDeleteMessageLog. The cut is the one of MessageLayout::Trim on
    // the pane's RTF; the paragraphs go in place, what stays keeps its formats.
    void AdjustMessageBuffer(bool bDeleteMessageLog, int lNumMessageMax);
    // The colour and boldness of the pane's last text, which the next block written without
    // formats of its own takes (none: the automatic colour).
    std::optional<unsigned> RunningColor() const;
    bool RunningBold() const;
};

}  // namespace publishing
