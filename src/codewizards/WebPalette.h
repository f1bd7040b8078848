#pragma once
// The 216-colour web palette as the Color wizard's grid lays it out: columns 1 to 33 and rows
// 1 to 18, the colours in rows 2 to 17 and columns 2 to 32. Every colour is made of the steps
// 00, 33, 66, 99, CC and FF; a level (brightest, darkest component) with a steps between them
// has 6a hues around red, yellow, green, cyan, blue, magenta and back to red.
#include <QString>
#include <cstdint>
#include <optional>

namespace codewizards {

struct WebPaletteCell {
    std::uint32_t colour = 0;  // a colour value, red in the low byte
    QString text;              // white text of a heading or label cell
};

class WebPalette {
public:
    static constexpr int kCols = 33;
    static constexpr int kRows = 18;
    // The cell's colour and text; none for a cell left empty.
    static std::optional<WebPaletteCell> cell(int col, int row);
};

}  // namespace codewizards
