#pragma once
// What the message pane appends for the engine's messages and for protocol lines, as rich
// text without a display, the trace lines it leaves out, and the trim that keeps the pane
// below its limit.
#include "platform/richtext/RtfDocument.h"

#include <QString>
#include <optional>

namespace lvengine {
class EngineMessage;
}

namespace publishing {

class MessageLayout {
public:
    static constexpr unsigned kRed = 0xFF0000;
    static constexpr unsigned kBlue = 0x0000FF;
    static constexpr unsigned kDarkGreen = 0x006400;

    // The block of one engine message, appended at the end of the pane: its first paragraph
    // continues the pane's last one, then a blank line, the heading ("Error", "Warning" or
    // "Message"; none for plain text), the title, the tab-indented message and the
    // "Template: ", "Parameters: " and "Component: " lines of the texts that are set.
    // A status outside 0 to 3 has no heading and keeps the format the pane's end carries.
    struct Format {
        std::optional<unsigned> color;
        bool bold = false;
    };
    static platform::richtext::RtfDocument MessageBlock(const lvengine::EngineMessage& message,
                                                        const Format& running);
    static platform::richtext::RtfDocument MessageBlock(const lvengine::EngineMessage& message);
    // Statuses 0, 1 and 3 open the info pane on its debug view.
    static bool OpensInfoPane(int status) { return status == 0 || status == 1 || status == 3; }

    // A protocol line in dark green: with a title, the title in bold and the tab-indented
    // text; without one, the text alone.
    static platform::richtext::RtfDocument ProtocolLine(const QString& message, const QString& title);

    // A trace line of the window's FTP connection without its line breaks, or nothing for
    // the lines never shown: "send" and every line starting "pass", in any letter case.
    static std::optional<QString> TraceLine(const QString& line);

    // The pane's RTF after the trim, or nothing when it stays: below the limit of plain
    // characters nothing changes; at or above it the header stays and the body loses
    // everything before the first "\par " at or after the limit. With no such mark the body
    // is kept whole, so the newest message never goes.
    static std::optional<QString> Trim(const QString& rtf, qsizetype plainLength, qsizetype limit);
    // The same trim counted in paragraphs: how many of those after the first one go (the pane
    // removes them in place), or nothing when the pane stays.
    static std::optional<int> TrimmedParagraphs(const QString& rtf, qsizetype plainLength, qsizetype limit);
};

}  // namespace publishing
