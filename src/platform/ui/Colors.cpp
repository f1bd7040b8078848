/*
 * Converts stored colour numbers to QColor and back, taking system colours from a palette.
 */
#include "platform/ui/Colors.h"

namespace platform::ui {

QColor oleToQColor(std::uint32_t ole, const QPalette& palette) {
    if ((ole & kSystemColorFlag) == 0) {
        // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
        return QColor(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF);
    }
    switch (ole & 0xFF) {
        case 5: return palette.color(QPalette::Base);
        case 8: return palette.color(QPalette::Text);
        case 13: return palette.color(QPalette::Highlight);
        case 14: return palette.color(QPalette::HighlightedText);
        case 15: return palette.color(QPalette::Button);
        case 16: return palette.color(QPalette::Dark);
        case 17: return palette.color(QPalette::Disabled, QPalette::Text);
        case 18: return palette.color(QPalette::ButtonText);
        case 20: return palette.color(QPalette::Light);
        case 23: return palette.color(QPalette::ToolTipText);
        case 24: return palette.color(QPalette::ToolTipBase);
        // An index without a case of its own gets the window background.
        default: return palette.color(QPalette::Window);
    }
}

// Alpha is dropped and bit 31 stays clear, so a system colour read through a palette comes back as
// a plain colour.
std::uint32_t qColorToOle(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace platform::ui
