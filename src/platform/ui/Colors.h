#pragma once
// Colours as the program stores them: &H00BBGGRR&, or a system colour with bit 31 set.
#include <QColor>
#include <QPalette>
#include <cstdint>

namespace platform::ui {

// A stored colour value in a widget's palette.
QColor oleToQColor(std::uint32_t ole, const QPalette& palette = QPalette());
std::uint32_t qColorToOle(const QColor& c);
constexpr std::uint32_t RGB(int r, int g, int b) {
    return static_cast<std::uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr std::uint32_t kSystemColorFlag = 0x80000000u;

}  // namespace platform::ui
