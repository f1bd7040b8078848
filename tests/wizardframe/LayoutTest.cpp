// Where the picture, the page-area frame, the etched lines and the button row stand.
#include "wizardframe/WizardLayout.h"

#include <gtest/gtest.h>

using namespace wizardframe;

namespace {
// Common starting point of the layout tests: design mode and a picture size in pixels, with the
// other settings at their defaults. Results are in twips at 15 to the pixel, so 137 x 15 = 2055
// and 251 x 15 = 3765.
WizardLayout::Settings designed() {
    WizardLayout::Settings s;
    s.designTime = true;
    s.imageListSize = QSize(137, 251);  // 2055 x 3765 twips
    return s;
}
}  // namespace

TEST(WizardLayout, PlacesOfTheDesignedControl) {
    struct Case {
        const char* name;
        // Alters a fresh copy of the designed settings, so a case names only what differs from
        // them.
        std::function<void(WizardLayout::Settings&)> change;
        QRect picture;
        bool pictureVisible;
        QRect frame;
        int imageLineY;  // line3, or -1 when the image lines are hidden
        QPoint buttons;  // or (-1, -1) when the button row is hidden
        int buttonLineY;
    };
    // In the first case the frame starts 90 after the picture, 2055 + 90 = 2145, and takes the
    // rest of the width, 8340 - 2145 = 6195. Its height is 3855 - 90 - 90 = 3675. The button row
    // starts at 8340 - 6495 - 60 = 1785.
    const Case cases[] = {
        {"picture at the left", [](auto&) {}, {0, 60, 2055, 3765}, true, {2145, 90, 6195, 3675}, -1, {1785, 3975}, 3855},
        {"picture at the top with its line",
         [](auto& s) {
             // The picture ends at 60 + 3765 = 3825; the line follows 45 lower at 3870 and the
             // frame another 15 lower at 3885.
             s.ImagePosition = wzTop;
             s.ShowImageLine = true;
         },
         // The frame's height would be 3855 - 3885 - 90: it keeps its designed value.
         {0, 60, 2055, 3765}, true, {0, 3885, 8340, 3765}, 3870, {1785, 3975}, 3855},
        {"picture at the top without its line", [](auto& s) { s.ImagePosition = wzTop; }, {0, 60, 2055, 3765}, true,
         {0, 3885, 8340, 3765}, -1, {1785, 3975}, 3855},
        {"no picture: the frame starts at the left edge, its top stays", [](auto& s) { s.ImagesVisible = false; },
         {0, 60, 2055, 3765}, false, {0, 0, 8340, 3765}, -1, {1785, 3975}, 3855},
        {"no buttons: the frame takes the full height", [](auto& s) { s.ButtonsVisible = false; },
         {0, 60, 2055, 3765}, true, {2145, 90, 6195, 4320}, -1, {-1, -1}, -1},
        {"sized by hand", [](auto& s) { s.ImageHeightAutoSize = wzManual; }, {0, 60, 2070, 3720}, true,
         {2160, 90, 6180, 3675}, -1, {1785, 3975}, 3855},
        {"no image list: the picture keeps its size", [](auto& s) { s.imageListSize.reset(); }, {0, 60, 2070, 3720},
         true, {2160, 90, 6180, 3675}, -1, {1785, 3975}, 3855},
        {"narrower than the picture: the frame keeps its width", [](auto& s) { s.width = 2000; },
         {0, 60, 2055, 3765}, true, {2145, 90, 6105, 3675}, -1, {2000 - 6495 - 60, 3975}, 3855},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new layout for each case, so where a size is kept it is the layout's own initial value
        // and not one left by the case before.
        WizardLayout layout;
        WizardLayout::Settings s = designed();
        c.change(s);
        layout.run(s);
        EXPECT_EQ(layout.picture, c.picture);
        EXPECT_EQ(layout.pictureVisible, c.pictureVisible);
        EXPECT_EQ(layout.frame, c.frame);
        EXPECT_EQ(layout.line3.visible, c.imageLineY >= 0);
        EXPECT_EQ(layout.Line4.visible, c.imageLineY >= 0);
        // Positions are compared only for lines that are shown; a hidden line may hold any
        // figures.
        if (c.imageLineY >= 0) {
            EXPECT_EQ(layout.line3.y, c.imageLineY);
            EXPECT_EQ(layout.Line4.y, c.imageLineY - 15);
            EXPECT_EQ(layout.line3.x2, s.width);
        }
        // Only -1 means hidden. The narrow case has a button row at 2000 - 6555 = -4555, which is
        // negative but still visible.
        EXPECT_EQ(layout.buttonsVisible, c.buttons.x() != -1);
        EXPECT_EQ(layout.Line2.visible, c.buttons.x() != -1);
        if (c.buttons.x() != -1) {
            EXPECT_EQ(layout.buttons.topLeft(), c.buttons);
            EXPECT_EQ(layout.Line2.y, c.buttonLineY);
            EXPECT_EQ(layout.Line1.y, c.buttonLineY - 15);
        }
    }
}

TEST(WizardLayout, FrameDrawnOnlyInDesignModeWithBoxVisible) {
    const struct {
        bool design, box, drawn;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        WizardLayout layout;
        WizardLayout::Settings s = designed();
        s.designTime = c.design;
        s.BoxVisible = c.box;
        layout.run(s);
        EXPECT_EQ(layout.frameVisible, c.drawn) << c.design << c.box;
    }
}

TEST(WizardLayout, ResizingKeepsFiguresInStep) {
    WizardLayout layout;
    WizardLayout::Settings s = designed();
    // One layout goes through all three sizes, growing and then shrinking, so a figure left over
    // from the previous run would show. Even the narrowest width, 6000, is more than the frame's
    // left edge at 2145, so the frame width can follow.
    for (const QSize size : {QSize(8340, 4320), QSize(12000, 7000), QSize(6000, 3000)}) {
        s.width = size.width();
        s.height = size.height();
        layout.run(s);
        // QRect::right() is left + width - 1, hence the added 1: at width 8340 the row ends at
        // 1785 + 6495 = 8280, which is 60 short of the edge.
        EXPECT_EQ(layout.buttons.right() + 1, size.width() - 60);
        EXPECT_EQ(layout.buttons.bottom() + 1, size.height());
        EXPECT_EQ(layout.frame.left() + layout.frame.width(), size.width());
        EXPECT_EQ(layout.Line2.x2, size.width());
    }
}
