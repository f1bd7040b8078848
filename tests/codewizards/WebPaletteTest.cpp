// The web palette's layout: every web-safe colour once, the heading and label cells black
// with white text, the hue circles of both halves as the palette shows them.
#include "codewizards/WebPalette.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QSet>
#include <gtest/gtest.h>

using codewizards::WebPalette;
using vellumkit::VellumUtility;

namespace {

QString hexAt(int col, int row) {
    const auto cell = WebPalette::cell(col, row);
    return cell ? VellumUtility::ColorToHex(cell->colour).mid(1) : QString();
}

TEST(WebPalette, EveryWebSafeColourHasOneCell) {
    QSet<std::uint32_t> seen;
    int labelled = 0;
    for (int row = 1; row <= WebPalette::kRows; ++row)
        for (int col = 1; col <= WebPalette::kCols; ++col) {
            const auto cell = WebPalette::cell(col, row);
            if (!cell) continue;
            if (!cell->text.isEmpty()) {
                EXPECT_EQ(cell->colour, 0u) << col << "," << row;
                ++labelled;
                continue;
            }
            const std::uint32_t c = cell->colour;
            // Each circle ends with the red it began with.
            if ((row <= 11 && col == 32) || (row >= 13 && col == 20)) {
                EXPECT_EQ(c, WebPalette::cell(2, row)->colour) << row;
                continue;
            }
            for (int shift : {0, 8, 16}) EXPECT_EQ(((c >> shift) & 0xFF) % 0x33, 0u) << col << "," << row;
            EXPECT_FALSE(seen.contains(c)) << "twice: " << hexAt(col, row).toStdString();
            seen.insert(c);
        }
    EXPECT_EQ(labelled, 9);  // seven headings, "White" and "Black"
    EXPECT_EQ(seen.size(), 215);
    EXPECT_FALSE(seen.contains(0u));  // black stands in the labelled cells
}

TEST(WebPalette, RowsFollowTheHueCircle) {
    struct Case { int row; std::vector<std::pair<int, const char*>> cells; };
    const Case cases[] = {
        // the level (FF, 00) fills every column
        {7, {{2, "FF0000"}, {3, "FF3300"}, {4, "FF6600"}, {5, "FF9900"}, {6, "FFCC00"}, {7, "FFFF00"}, {8, "CCFF00"},
             {12, "00FF00"}, {17, "00FFFF"}, {22, "0000FF"}, {27, "FF00FF"}, {31, "FF0033"}, {32, "FF0000"}}},
        // the level (FF, 33): the hues between gather beside yellow, cyan and magenta
        {6, {{2, "FF3333"}, {3, ""}, {4, "FF6633"}, {6, "FFCC33"}, {7, "FFFF33"}, {8, "CCFF33"}, {10, "66FF33"},
             {11, ""}, {13, ""}, {14, "33FF66"}, {17, "33FFFF"}, {18, "33CCFF"}, {21, ""}, {23, ""}, {24, "6633FF"},
             {27, "FF33FF"}, {28, "FF33CC"}, {31, ""}}},
        // the level (FF, CC): pure hues only
        {3, {{2, "FFCCCC"}, {3, ""}, {7, "FFFFCC"}, {8, ""}, {12, "CCFFCC"}, {32, "FFCCCC"}}},
        {11, {{2, "330000"}, {7, "333300"}, {27, "330033"}, {28, ""}}},
        {12, {{2, ""}, {7, ""}}},
        // the narrow circle
        {13, {{2, "CC9999"}, {3, ""}, {5, "CCCC99"}, {20, "CC9999"}, {21, ""}}},
        {14, {{2, "CC6666"}, {3, ""}, {4, "CC9966"}, {5, "CCCC66"}, {7, "99CC66"}, {10, "66CC99"}, {11, "66CCCC"}, {12, "6699CC"},
              {15, "9966CC"}, {18, "CC6699"}, {19, ""},
              {25, "996666"}, {26, "999966"}, {27, "669966"}, {28, "669999"}, {29, "666699"}, {30, "996699"}}},
        {15, {{2, "CC3333"}, {3, "CC6633"}, {4, "CC9933"}, {5, "CCCC33"}, {6, "99CC33"}, {7, "66CC33"}, {19, "CC3366"}}},
        {16, {{4, "996633"}, {7, "669933"}, {12, "336699"}}},
        {17, {{2, "663333"}, {22, "000000"}, {25, "FFFFFF"}, {26, "CCCCCC"}, {29, "333333"}, {31, "000000"}}},
        {2, {{2, "000000"}, {3, ""}, {32, "000000"}}},
        {1, {{2, ""}}},
        {18, {{2, ""}}},
    };
    for (const Case& c : cases)
        for (const auto& [col, hex] : c.cells) EXPECT_EQ(hexAt(col, c.row), hex) << "row " << c.row << " col " << col;

    struct Label { int col, row; const char* text; };
    const Label labels[] = {{2, 2, "Red"}, {7, 2, "Yellow"}, {27, 2, "Magenta"}, {32, 2, "Red"}, {22, 17, "White"},
                            {31, 17, "Black"}};
    for (const Label& l : labels) EXPECT_EQ(WebPalette::cell(l.col, l.row)->text, l.text);
}

}  // namespace
