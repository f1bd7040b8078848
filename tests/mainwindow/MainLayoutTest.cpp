/*
 * Checks the arithmetic that places the main window's panes and splitters, with numbers only and
 * no window shown. Most tests build an Input with window(), change the fields that matter and
 * compare the Result of Layout with worked positions in twips. The rest call the helpers for
 * dragging, resetting, maximising and storing directly, and some feed a helper's result back into
 * Layout to show that the two agree. Rectangles are written as left, top, width, height.
 */
#include "mainwindow/MainLayout.h"

#include <gtest/gtest.h>

using namespace mainwindow::MainLayout;

namespace {

// A window as it stands after its first pass: the panes at the stored splitter positions.
Input window(int W, int H, bool infoOpen, const QString& tag = "2000") {
    // Fields not set here keep Input's own defaults. The default splitter positions are 3540 for
    // the vertical one and 1905 for the parameters, which the expected numbers below rely on.
    Input in;
    in.W = W;
    in.H = H;
    in.infoPaneOpen = infoOpen;
    in.horSplitterTag = tag;
    in.verSplitterLeft = kDefaultVerSplitbarPos;
    in.paramsSplitterTop = kDefaultParamSplitbarPos;
    in.debugInfoWidth = 6000;
    in.debugInfoHeight = 2000;
    return in;
}

}  // namespace

TEST(MainLayout, RegionsBySizeAndMode) {
    const struct {
        const char* name;
        Input in;
        // Where the splitter lies and the position to be stored. They differ when the info pane is
        // closed: the splitter lies at 9000 - 300 = 8700, while 9000 - 2000 = 7000 is kept for
        // reopening.
        int horTop, lHor;
        // The left edge is 3540 + 90 and the width leaves 30 at the right: 12000 - 3630 - 30 =
        // 8340. The height leaves 60 above and below: 7000 - 120 = 6880.
        Rect pane;
        bool treeVisible;
        int treeWidth;
    } cases[] = {
        // Info pane open: it keeps the 2000 twips of its Tag.
        {"open 12000x9000", window(12000, 9000, true), 7000, 7000, {3630, 60, 8340, 6880}, true, 3180},
        // Closed: the splitter lies at H - 300 and the panes end 360 above the bottom.
        {"closed 12000x9000", window(12000, 9000, false), 8700, 7000, {3630, 60, 8340, 8580}, true, 3180},
        // The wanted top 7000 exceeds 8000 - 1900: limited to 6100.
        {"open, tag 1000, H 8000", window(10000, 8000, true, "1000"), 6100, 6100, {3630, 60, 6340, 5980}, true, 3180},
        // A Tag without a number reads as 0: the wanted top H is limited to H - 1900.
        {"open, tag text", window(10000, 8000, true, "abc"), 6100, 6100, {3630, 60, 6340, 5980}, true, 3180},
        // Just above the smallest laid-out height the lower limit wins over H - 1900.
        {"open, H 4601", window(10000, 4601, true, "2601"), 2765, 2765, {3630, 60, 6340, 2645}, true, 3180},
    };
    for (const auto& c : cases) {
        const Result r = Layout(c.in);
        // Ends the test here when no layout was made, since the values below would then mean
        // nothing.
        ASSERT_TRUE(r.laidOut) << c.name;
        EXPECT_EQ(r.horSplitterTop, c.horTop) << c.name;
        EXPECT_EQ(r.lHorSplitbarPos, c.lHor) << c.name;
        EXPECT_EQ(r.pane, c.pane) << c.name;
        EXPECT_EQ(r.treeVisible, c.treeVisible) << c.name;
        EXPECT_EQ(r.tree.width, c.treeWidth) << c.name;
        EXPECT_EQ(r.info.has_value(), c.in.infoPaneOpen) << c.name;
        EXPECT_EQ(r.lVerSplitbarPos, std::optional<int>(kDefaultVerSplitbarPos)) << c.name;
        EXPECT_EQ(r.verSplitter, (Rect{kDefaultVerSplitbarPos, 0, 90, c.in.H - 300})) << c.name;
        EXPECT_EQ(r.animationTop, c.in.H - 260) << c.name;
        EXPECT_EQ(r.horSplitterWidth, c.in.W - 30) << c.name;
        // Ties the pane to the splitter whatever the case: 60 + 6880 = 7000 - 60.
        EXPECT_EQ(r.pane.top + r.pane.height, r.horSplitterTop - 60) << c.name;
    }
}

// The limit is the height alone: 4600 is refused and 4601 accepted. While a window position is
// being applied, even a size that is otherwise laid out is refused.
TEST(MainLayout, LowWindowsAndAppliedPositionsAreNotLaidOut) {
    EXPECT_FALSE(Layout(window(12000, 4600, true)).laidOut);
    EXPECT_FALSE(Layout(window(12000, 3000, false)).laidOut);
    Input applying = window(12000, 9000, true);
    applying.applyingWindowPosition = true;
    EXPECT_FALSE(Layout(applying).laidOut);
    EXPECT_TRUE(Layout(window(12000, 4601, false)).laidOut);
}

// The tree's width is the splitter's left less 360, so 500 gives 140. At 360 the tree still counts
// as visible with width 0; one twip less would be negative, so it is hidden.
TEST(MainLayout, TreeAndGoToBarByTheVerticalSplitter) {
    const struct {
        int verLeft;
        bool visible;
        int width;
    } cases[] = {{500, true, 140}, {360, true, 0}, {359, false, 777}, {0, false, 777}};
    for (const auto& c : cases) {
        Input in = window(12000, 9000, false);
        in.verSplitterLeft = c.verLeft;
        // A width no case computes, so finding it again proves that hiding the tree leaves its
        // width alone.
        in.treeWidth = 777;
        const Result r = Layout(in);
        EXPECT_EQ(r.treeVisible, c.visible) << c.verLeft;
        EXPECT_EQ(r.tree.width, c.width) << c.verLeft;
        EXPECT_EQ(r.tree.left, 330);
        EXPECT_EQ(r.pane.left, c.verLeft + 90);
    }
}

// The pane is 8580 high here, so the splitter may go down to 8280. At 8281 it returns to 8580 / 2
// = 4290.
TEST(MainLayout, ParametersSplitterMovesBackOnlyBelowThePanesReach) {
    const struct {
        int paramsTop;
        bool exploded, horBarMoved;
        int expectedTop;
        // Empty means the stored position is left as it was, which keeps the user's own setting
        // through a maximised pane.
        std::optional<int> stored;
    } cases[] = {
        {8280, false, false, 8280, std::nullopt},  // PH 8580: at most PH - 300 stays
        {8281, false, false, 4290, 4290},          // lower: half the pane, stored and written
        {8281, true, false, 4290, std::nullopt},   // maximised before the user dragged it
        {8281, true, true, 4290, 4290},
    };
    for (const auto& c : cases) {
        Input in = window(12000, 9000, false);
        in.paramsSplitterTop = c.paramsTop;
        in.editPaneExploded = c.exploded;
        in.horBarMoved = c.horBarMoved;
        const Result r = Layout(in);
        EXPECT_EQ(r.paramsSplitter.top, c.expectedTop) << c.paramsTop;
        EXPECT_EQ(r.lParamSplitbarPos, c.stored) << c.paramsTop << c.exploded << c.horBarMoved;
        EXPECT_EQ(r.parameters.height, c.expectedTop - 375);
        EXPECT_EQ(r.codeTab.top, c.expectedTop + 60);
        EXPECT_EQ(r.codeTab.height, r.pane.height - r.codeTab.top - 15);
        EXPECT_EQ(r.code.height, r.codeTab.height - 390);
    }
}

TEST(MainLayout, PanesInsideTheirRectangle) {
    Input in = window(12000, 9000, true);
    in.publicationLogLeft = 30;
    in.publishLogsComboLeft = 30;
    // Different elements get different widths, so a mix-up of the indexes would show. Both
    // controls are aligned to the right, 45 from the edge: 8340 - 45 - 2000 = 6295.
    in.externalFilenameWidth[0] = 2000;
    in.externalFileRightsWidth[1] = 900;
    const Result r = Layout(in);
    // 12000 - 3630 - 30 and 7000 - 120, as in the first test.
    const int PW = 8340, PH = 6880;
    EXPECT_EQ(r.titleWidth, PW - 15);
    EXPECT_EQ(r.externalFilenameLeft[0], PW - 45 - 2000);
    EXPECT_EQ(r.externalFileRightsLeft[1], PW - 45 - 900);
    EXPECT_EQ(r.templatePane, (Rect{3630, 60, PW, PH}));
    EXPECT_EQ(r.objectList, r.templatePane);
    EXPECT_EQ(r.resourcePane, r.templatePane);
    EXPECT_EQ(r.tablePane, r.templatePane);
    EXPECT_EQ(r.resourceTab, (Rect{0, 1165, PW, PH - 1165 - 15}));
    EXPECT_EQ(r.tooltipWidth, PW - 3530);
    EXPECT_EQ(r.tableTab, (Rect{0, 360, PW, PH - 390}));
    EXPECT_EQ(r.tableNavTop, PH - 390 - 330 - 345);
    EXPECT_EQ(r.tableForm.height, r.tableNavTop - 90);
    EXPECT_EQ(r.comments.top, 870);
    EXPECT_EQ(r.comments.height, r.code.height - 810);
    EXPECT_EQ(r.descriptionWidth, PW - 120);

    // The info pane below the splitter at 7000.
    ASSERT_TRUE(r.info);
    EXPECT_EQ(r.info->debugPaneBar.top, 7100);
    EXPECT_EQ(r.info->publishLogsCombo.top, 7490);
    // The height works out as 9000 - 7745 - 460 = 795, so the debug info beside it, 330 higher, is
    // 1125.
    EXPECT_EQ(r.info->publicationLog, (Rect{30, 7865, 300 + 3180 + 30, 9000 - (7100 + 330 + 315) - 460}));
    EXPECT_EQ(r.info->publishLogsBar.left, 30 + 3510 - 720);
    EXPECT_EQ(r.info->publishLogsCombo.width, 30 + 3510 - 720 - 30 - 30);
    EXPECT_EQ(r.info->debugInfo, (Rect{3660, 7490, PW - 60, r.info->publicationLog.height + 330}));
    EXPECT_EQ(r.info->network, (Rect{30, 7490, 12000 - 90, r.info->debugInfo.height}));
    EXPECT_EQ(r.messages.width, r.info->debugInfo.width - 120);
    EXPECT_EQ(r.documentContent.top, 465);

    // Closed, the info views keep the tab control's size.
    const Result closed = Layout(window(12000, 9000, false));
    // Uses the 6000 by 2000 that window() passes in, whereas the open pane above derives the size
    // from the window.
    EXPECT_EQ(closed.messages, (Rect{0, 60, 6000 - 120, 2000 - 390}));
    EXPECT_EQ(closed.documentContent.height, 2000 - 390 - 405);
}

TEST(MainLayout, InfoPaneSplitterLimits) {
    const struct {
        // The lower limit is 60 + 1905 + 800 = 2765 and the upper one H - 1900. At H 4601 the
        // upper limit is 2701, below the lower one, so the order of the two tests decides the
        // result.
        int desired, templateTop, paramsTop, H, top;
    } cases[] = {
        {2000, 60, 1905, 8000, 2765},  // below the lower limit
        {2000, 60, 1905, 4601, 2765},  // the lower limit is tested first
        {3000, 60, 1905, 4601, 2701},  // then H - 1900
        {5000, 60, 1905, 8000, 5000},
        {7000, 60, 1905, 8000, 6100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetHorSplitter(c.desired, c.templateTop, c.paramsTop, c.H), c.top) << c.desired << " " << c.H;
}

TEST(MainLayout, SplitterDrags) {
    // Vertical: grabbed 40 twips inside, stops at 500 and at the outer width - 800.
    EXPECT_EQ(VerticalDragLeft(3540, 1000, 40, 12000), 4500);
    // 3540 - 3500 - 40 would be 0, so the left stop applies.
    EXPECT_EQ(VerticalDragLeft(3540, -3500, 40, 12000), 500);
    EXPECT_EQ(VerticalDragLeft(3540, 9000, 40, 12000), 11200);
    // Parameters: 30 above the mouse, between 1300 and the pane's height - 800.
    EXPECT_EQ(ParamsDragTop(1905, 500, 20, 8580), 2355);
    EXPECT_EQ(ParamsDragTop(1905, -1000, 20, 8580), 1300);
    EXPECT_EQ(ParamsDragTop(1905, 9000, 20, 8580), 7780);
    // The release offset of 30 is added after the limit, so a released splitter may lie 30 below
    // the drag's lowest stop.
    EXPECT_EQ(ParamsDragTop(1905, 9000, 20, 8580) + kParamsReleaseOffset, 7810);
    // Info pane: released 2000 above the bottom, the pane keeps that height when resized.
    const QString tag = HorSplitterTagAt(9000, 7000);
    // The tag holds the distance from the bottom, 9000 - 7000, so a window grown to 10000 puts the
    // splitter at 8000.
    EXPECT_EQ(tag, "2000");
    Input grown = window(12000, 10000, true, tag);
    EXPECT_EQ(Layout(grown).horSplitterTop, 8000);
    EXPECT_EQ(TagNumber(" 2000 twips"), 2000);
    EXPECT_EQ(TagNumber(""), 0);
    EXPECT_EQ(TagNumber("-15"), -15);

    // Works back from the panes to the splitters, undoing the layout's offsets: 1965 - 60, 7100 -
    // 100 and 3630 - 90. With the info pane closed there is no horizontal position to give.
    const SplitterEdges open = ResetSplitters(1965, true, 7100, 3630);
    EXPECT_EQ(open.paramsSplitterTop, 1905);
    EXPECT_EQ(open.horSplitterTop, std::optional<int>(7000));
    EXPECT_EQ(open.verSplitterLeft, 3540);
    EXPECT_FALSE(ResetSplitters(1965, false, 7100, 3630).horSplitterTop);
}

TEST(MainLayout, MaximisedEditPaneAndBack) {
    // 2500 differs from both 1300 and the stored 1905, so the checks show that neither maximising
    // nor restoring falls back on it.
    EditPane normal{false, false, 3540, true, 2500};
    const EditPane max = ExplodeEditPane(normal);
    EXPECT_TRUE(max.exploded);
    EXPECT_FALSE(max.verSplitterEnabled);
    EXPECT_EQ(max.verSplitterLeft, 0);
    EXPECT_EQ(max.paramsSplitterTop, 1300);

    Input in = window(12000, 9000, false);
    in.verSplitterLeft = max.verSplitterLeft;
    in.paramsSplitterTop = max.paramsSplitterTop;
    in.editPaneExploded = true;
    const Result r = Layout(in);
    EXPECT_EQ(r.pane.left, 90);
    EXPECT_EQ(r.pane.width, 12000 - 120);
    EXPECT_FALSE(r.treeVisible);
    EXPECT_FALSE(r.lVerSplitbarPos);  // the user's position stays stored

    // Without a drag the stored 1905 returns. After a drag while maximised, the dragged 2200
    // stays; the vertical splitter goes back to 3540.
    EXPECT_EQ(ImplodeEditPane(max, 3540, 1905).paramsSplitterTop, 1905);
    EditPane dragged = max;
    dragged.horBarMoved = true;
    dragged.paramsSplitterTop = 2200;
    const EditPane back = ImplodeEditPane(dragged, 3540, 1905);
    EXPECT_EQ(back.paramsSplitterTop, 2200);
    EXPECT_EQ(back.verSplitterLeft, 3540);
    EXPECT_TRUE(back.verSplitterEnabled);
    EXPECT_FALSE(back.exploded);
}

// Only a normal window yields a rectangle to store. A minimised one is stored with state 0, the
// same as normal, and a maximised one with 2, the only case that asks to be written at once.
TEST(MainLayout, StoredWindowPosition) {
    const Rect outer{300, 200, 12000, 9000};
    const StoredWindow minimised = StoreWindowPosition(WindowShow::Minimized, outer);
    EXPECT_EQ(minimised.lWindowState, 0);
    EXPECT_FALSE(minimised.normal);
    EXPECT_FALSE(minimised.writeNow);
    const StoredWindow maximised = StoreWindowPosition(WindowShow::Maximized, outer);
    EXPECT_EQ(maximised.lWindowState, 2);
    EXPECT_FALSE(maximised.normal);
    EXPECT_TRUE(maximised.writeNow);
    const StoredWindow normal = StoreWindowPosition(WindowShow::Normal, outer);
    EXPECT_EQ(normal.lWindowState, 0);
    EXPECT_EQ(normal.normal, std::optional<Rect>(outer));
    EXPECT_FALSE(normal.writeNow);
}
