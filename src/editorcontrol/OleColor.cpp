/*
 * Sorts a colour value by its upper bits: a zero top byte passes unchanged, while a flagged index
 * from 0 to 30 is resolved through the palette.
 */
#include "editorcontrol/OleColor.h"

#include "platform/ui/Colors.h"

#include <QGuiApplication>

namespace quilltext::color {

namespace {
constexpr std::uint32_t kLastSystemColor = 30;
}

std::optional<std::uint32_t> translate(std::uint32_t ole) {
    if ((ole & 0xFF000000u) == 0) return ole;
    if ((ole & 0xFFFFFF00u) == platform::ui::kSystemColorFlag && (ole & 0xFF) <= kLastSystemColor)
        return platform::ui::qColorToOle(platform::ui::oleToQColor(ole, QGuiApplication::palette()));
    return std::nullopt;
}

}  // namespace quilltext::color
