#include "codewizards/WebPalette.h"

#include "platform/ui/Colors.h"

#include <array>

namespace codewizards {

namespace {

// Components in steps of 0x33 (0 to 5).
std::uint32_t fromSteps(int r, int g, int b) { return platform::ui::RGB(r * 0x33, g * 0x33, b * 0x33); }

// Hue h of a level (hi, lo) with a = hi - lo: 0 is red, a yellow, 2a green, 3a cyan, 4a blue,
// 5a magenta; the hues between run in the order of the circle.
std::uint32_t hue(int hi, int lo, int h) {
    const int a = hi - lo;
    const int part = h / a;
    const int k = h % a;
    switch (part % 6) {
    case 0: return fromSteps(hi, lo + k, lo);  // red to yellow
    case 1: return fromSteps(hi - k, hi, lo);  // yellow to green
    case 2: return fromSteps(lo, hi, lo + k);  // green to cyan
    case 3: return fromSteps(lo, hi - k, hi);  // cyan to blue
    case 4: return fromSteps(lo + k, lo, hi);  // blue to magenta
    default: return fromSteps(hi, lo, hi - k);  // magenta to red
    }
}

struct Level {
    int hi;
    int lo;
};

// Rows 3 to 11: the wide circle over columns 2 to 32, a pure hue every five columns; the hues
// between stand next to the yellow, cyan and magenta columns.
std::optional<std::uint32_t> wide(const Level& level, int col) {
    const int a = level.hi - level.lo;
    const int offset = col - 2;
    const int part = offset / 5;
    const int within = offset % 5;
    if (within == 0) return hue(level.hi, level.lo, (part % 6) * a);
    // Parts 0, 2, 4 end at yellow, cyan, magenta: their hues gather at the end of the part.
    const bool atEnd = part % 2 == 0;
    const int k = atEnd ? within - (5 - a) : within;  // 1..a-1 when placed
    if (k < 1 || k > a - 1) return std::nullopt;
    return hue(level.hi, level.lo, part * a + k);
}

// Rows 13 to 17: the narrow circle over columns 2 to 20, a pure hue every three columns.
std::optional<std::uint32_t> narrow(const Level& level, int col) {
    if (col < 2 || col > 20) return std::nullopt;
    const int a = level.hi - level.lo;
    const int offset = col - 2;
    const int part = offset / 3;
    const int within = offset % 3;
    if (within == 0) return hue(level.hi, level.lo, (part % 6) * a);
    if (a == 3) return hue(level.hi, level.lo, part * a + within);
    if (a == 2) {
        // The one hue between stands in column 4, 7, 10, 12, 15 or 18.
        static constexpr std::array<int, 6> columns = {4, 7, 10, 12, 15, 18};
        if (col == columns[static_cast<std::size_t>(part)]) return hue(level.hi, level.lo, part * a + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<WebPaletteCell> WebPalette::cell(int col, int row) {
    if (col < 2 || col > 32 || row < 2 || row > 17) return std::nullopt;
    if (row == 2) {
        static const char* const names[] = {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta", "Red"};
        if ((col - 2) % 5 == 0) return WebPaletteCell{0, QString::fromLatin1(names[(col - 2) / 5])};
        return std::nullopt;
    }
    if (row <= 11) {
        static constexpr Level levels[] = {{5, 4}, {5, 3}, {5, 2}, {5, 1}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}};
        if (const auto c = wide(levels[row - 3], col)) return WebPaletteCell{*c, QString()};
        return std::nullopt;
    }
    if (row == 12) return std::nullopt;
    static constexpr Level levels[] = {{4, 3}, {4, 2}, {4, 1}, {3, 1}, {2, 1}};
    if (const auto c = narrow(levels[row - 13], col)) return WebPaletteCell{*c, QString()};
    if (row == 14 && col >= 25 && col <= 30) return WebPaletteCell{hue(3, 2, col - 25), QString()};
    if (row == 17) {
        if (col == 22) return WebPaletteCell{0, QStringLiteral("White")};
        if (col == 31) return WebPaletteCell{0, QStringLiteral("Black")};
        if (col >= 25 && col <= 29) {
            const int step = 5 - (col - 25);
            return WebPaletteCell{fromSteps(step, step, step), QString()};
        }
    }
    return std::nullopt;
}

}  // namespace codewizards
