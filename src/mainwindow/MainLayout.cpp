/*
 * Works out where the main window's controls go, using plain numbers and touching no control.
 * Layout turns a snapshot of sizes, modes and splitter positions into a Result, and Placements
 * flattens that into one entry per control with a mask of the fields to set. The smaller functions
 * limit splitter drags, switch the edit pane's modes and pick the window state to store. They keep
 * no state between calls, so positions that must survive travel through arguments and return
 * values.
 */
#include "mainwindow/MainLayout.h"

namespace mainwindow::MainLayout {

// Skips leading spaces, takes one optional sign and reads digits up to the first other character:
// " -120px" gives -120, while "abc" and an empty tag give 0.
int TagNumber(const QString& tag) {
    int i = 0;
    while (i < tag.size() && tag[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < tag.size() && (tag[i] == QLatin1Char('-') || tag[i] == QLatin1Char('+'))) negative = tag[i++] == '-';
    long long value = 0;
    for (; i < tag.size() && tag[i].isDigit() && value < 1'000'000'000; ++i) value = value * 10 + tag[i].digitValue();
    return static_cast<int>(negative ? -value : value);
}

// With the template pane at 60 and the parameters splitter at 1905, the lower limit is 2765. For H
// = 9000 the upper limit is 7100, so a wanted 2000 becomes 2765 and a wanted 8000 becomes 7100.
int SetHorSplitter(int desiredTop, int templatePaneTop, int paramsSplitterTop, int H) {
    const int lowerLimit = templatePaneTop + paramsSplitterTop + 800;
    if (desiredTop < lowerLimit) return lowerLimit;
    if (desiredTop > H - 1900) return H - 1900;
    return desiredTop;
}

// X and grabX are both measured from the splitter, so their difference is the distance dragged. A
// splitter at 3540 grabbed at 40 with the mouse now at 240 gives 3740.
int VerticalDragLeft(int splitterLeft, int X, int grabX, int windowOuterWidth) {
    const int x = splitterLeft + X - grabX;
    if (x < 500) return 500;
    if (x > windowOuterWidth - 800) return windowOuterWidth - 800;
    return x;
}

// The 30 subtracted here is added again by ReleaseParams, so the splitter moves exactly as far as
// the mouse. From 1905, grabbed at 20 and dragged to 120, the bar stands at 1975 and the splitter
// lands on 2005.
int ParamsDragTop(int splitterTop, int Y, int grabY, int templatePaneHeight) {
    const int y = splitterTop + Y - grabY - 30;
    if (y < 1300) return 1300;
    if (y > templatePaneHeight - 800) return templatePaneHeight - 800;
    return y;
}

// The flag is what makes ImplodeEditPane keep the dragged position instead of the stored one.
ParamsRelease ReleaseParams(int dragBarTop) { return {dragBarTop + kParamsReleaseOffset, true}; }

// Stores the distance from the bottom, which Layout subtracts from H again. A splitter at 6500 in
// a height of 9000 gives "2500"; at a height of 10000 Layout then wants it at 7500.
QString HorSplitterTagAt(int H, int splitterTop) { return QString::number(H - splitterTop); }

// Each offset undoes one that Layout adds: the code tab lies 60 below its splitter, the debug pane
// bar 100 below the horizontal one, and the panes start 90 right of the vertical one. Changing an
// offset there means changing it here.
SplitterEdges ResetSplitters(int codeTabTop, bool infoPaneOpen, int debugPaneBarTop, int templatePaneLeft) {
    SplitterEdges edges;
    edges.paramsSplitterTop = codeTabTop - 60;
    if (infoPaneOpen) edges.horSplitterTop = debugPaneBarTop - 100;
    edges.verSplitterLeft = templatePaneLeft - 90;
    return edges;
}

EditPane ExplodeEditPane(EditPane pane) {
    pane.exploded = true;
    // At 0 there is no room left for the project tree, so Layout reports it as not visible.
    pane.verSplitterLeft = 0;
    pane.verSplitterEnabled = false;
    pane.paramsSplitterTop = 1300;
    // Cleared so that the flag afterwards tells whether the splitter was dragged while the pane
    // was maximised.
    pane.horBarMoved = false;
    return pane;
}

EditPane ImplodeEditPane(EditPane pane, int lVerSplitbarPos, int lParamSplitbarPos) {
    pane.exploded = false;
    pane.verSplitterLeft = lVerSplitbarPos;
    // A splitter dragged in the maximised mode stays where it was put; otherwise the position from
    // before returns.
    if (!pane.horBarMoved) pane.paramsSplitterTop = lParamSplitbarPos;
    pane.verSplitterEnabled = true;
    return pane;
}

StoredWindow StoreWindowPosition(WindowShow show, const Rect& outer) {
    StoredWindow stored;
    switch (show) {
        // Leaves the defaults: state 0, no rectangle and no immediate write.
        case WindowShow::Minimized: break;
        // No rectangle is returned, so the maximised size is not offered as the normal one.
        case WindowShow::Maximized:
            stored.lWindowState = 2;
            stored.writeNow = true;
            break;
        case WindowShow::Normal: stored.normal = outer; break;
    }
    return stored;
}

Result Layout(const Input& in) {
    Result r;
    const int W = in.W;
    const int H = in.H;
    // A height of exactly 4600 is still refused. The result keeps laidOut false, and Placements
    // then returns an empty list.
    if (in.applyingWindowPosition || H <= kMinLaidOutHeight) return r;
    r.laidOut = true;

    r.animationTop = H - 260;

    // The info pane keeps its height, within the splitter's limits.
    r.horSplitterTop = SetHorSplitter(H - TagNumber(in.horSplitterTag), in.templatePaneTop, in.paramsSplitterTop, H);
    // Taken before the next line moves the splitter for a closed info pane, so the remembered
    // position is the one for the open pane.
    r.lHorSplitbarPos = r.horSplitterTop;
    if (!in.infoPaneOpen) r.horSplitterTop = H - 300;

    const int verLeft = in.verSplitterLeft;
    r.verSplitter = {verLeft, 0, kVerSplitterWidth, H - kStatusBarHeight};
    const int S = r.horSplitterTop;
    // Maximising puts the splitter at 0; storing that would lose the position that ImplodeEditPane
    // has to restore.
    if (!in.editPaneExploded) r.lVerSplitbarPos = verLeft;

    // For W = 12000, a vertical splitter at 3540 and S = 6500, the panes start at L = 3630 and are
    // 8340 wide and 6380 high.
    const int L = verLeft + 90;
    const int T = 60;
    const int PH = S - T - 60;
    const int PW = W - L - 30;
    r.pane = {L, T, PW, PH};

    r.titleWidth = PW - 15;
    for (int i = 0; i < 2; ++i) {
        r.externalFilenameLeft[i] = PW - 45 - in.externalFilenameWidth[i];
        r.externalFileRightsLeft[i] = PW - 45 - in.externalFileRightsWidth[i];
    }

    const int treeLeft = kGotoLeft + kGotoWidth + 30;
    // With the splitter at 3540 the tree starts at 330 and is 3180 wide. A negative width hides
    // the tree, and its old width is kept because the publication log's width depends on it.
    const int D = verLeft - treeLeft - 30;
    r.treeVisible = D >= 0;
    r.tree = {treeLeft, T, r.treeVisible ? D : in.treeWidth, PH};
    r.gotoTop = T;

    if (in.infoPaneOpen) {
        InfoPane p;
        p.debugPaneBar = {30, S + 100, 0, kDebugPaneBarHeight};
        const int comboTop = p.debugPaneBar.top + kDebugPaneBarHeight + 60;
        // With a tree 3180 wide the log is 3510 wide, so from a left of 30 it ends at 3540, the
        // vertical splitter's left edge.
        const int logWidth = kGotoLeft + kGotoWidth + r.tree.width + 30;
        const int barLeft = in.publicationLogLeft + logWidth - kPublishLogsBarWidth;
        p.publishLogsBar = {barLeft, comboTop, kPublishLogsBarWidth, 0};
        const int comboWidth = barLeft - in.publishLogsComboLeft - 30;
        const int logHeight = H - (p.debugPaneBar.top + kDebugPaneBarHeight + kPublishLogsComboHeight) - 460;
        p.publicationLog = {30, comboTop + kPublishLogsComboHeight + 60, logWidth, logHeight};
        p.publishLogsCombo = {30, comboTop, comboWidth, kPublishLogsComboHeight};
        p.debugInfo = {L + 30, comboTop, PW - 60, logHeight + kPublishLogsComboHeight + 15};
        p.network = {30, p.debugInfo.top, W - 90, p.debugInfo.height};
        r.info = p;
    }

    r.resourcePane = {L, T, PW, PH};
    r.resourceTab = {0, kResourceXTop + 400, PW, PH - in.resourceTabTop - 15};

    r.tablePane = {L, T, PW, PH};
    const int tableTabHeight = PH - (kTitleHeight + 60);
    r.tableTab = {0, kTitleHeight + 30, PW, tableTabHeight};
    r.tableFrameWidth = PW - 120;
    r.tableFrameHeight = tableTabHeight - 420;
    r.tableNavTop = tableTabHeight - 330 - kDataControlHeight;
    r.tableForm = {0, 60, PW - 120, r.tableNavTop - 90};
    r.tableGrid = {0, 0, r.tableFrameWidth - 60, r.tableFrameHeight - 60};

    r.objectList = {L, T, PW, PH};

    // Derived from the resource tab's rectangle, so that must be set first.
    r.resourcePicture = {65, 65, r.resourceTab.width - 130, r.resourceTab.height - 65 - 345};
    r.resourceScrollWidth = r.resourcePicture.width - 60;
    r.resourceScrollHeight = r.resourcePicture.height - 60;
    r.resourceComments = {0, 60, r.resourceTab.width - 120, r.resourceTab.height - 420};
    r.tooltipWidth = r.resourceTab.width - 3530;

    r.templatePane = {L, T, PW, PH};

    // A parameters splitter below the pane's reach moves back to half the pane's height.
    int P = in.paramsSplitterTop;
    // In a pane 1900 high the limit is 1600, so a splitter at 1905 moves to 950.
    if (P > PH - 300) {
        P = PH / 2;
        // The top that ExplodeEditPane sets is not a chosen position, so moving it back must not
        // replace the stored one. Once the splitter has been dragged, the new top is stored in
        // that mode too.
        if (!(in.editPaneExploded && !in.horBarMoved)) r.lParamSplitbarPos = P;
    }
    r.paramsSplitter = {0, P, PW, kParamsSplitterHeight};

    r.parameters = {0, kParametersTop, PW, P - kParametersTop};
    r.codeTab = {0, P + 60, PW, PH - (P + 60) - 15};
    r.code = {0, 60, PW - 120, r.codeTab.height - 390};
    // The top of 870 and the height of code.height - 810 make the comments end at the same bottom
    // edge as the code, which starts at 60.
    r.comments = {0, kDescriptionTop + 60 + kDescriptionHeight + kDetailsHeight, r.code.width,
                  r.code.height - (kDescriptionHeight + kDescriptionTop + kDetailsHeight)};
    r.descriptionWidth = r.comments.width;

    // While the info pane is closed its tab is not laid out, so the tab's current size from the
    // input stands in.
    const int debugWidth = r.info ? r.info->debugInfo.width : in.debugInfoWidth;
    const int debugHeight = r.info ? r.info->debugInfo.height : in.debugInfoHeight;
    r.messages = {0, kMessagesTop, debugWidth - 120, debugHeight - 390};
    r.outputSoFarHeight = r.messages.height;
    r.documentContent = {0, kMessagesTop + kLineNumberHeight + 120, r.messages.width,
                         r.messages.height - (kLineNumberHeight + 120)};
    r.outputSoFarWidth = r.messages.width;

    r.horSplitterWidth = W - 2 * kHorSplitterLeft;
    return r;
}

// Zeros in a rectangle are fillers wherever the field mask leaves that field out. The mask must
// therefore name each value that is meant to be applied. Tree visibility is not carried in the
// list and has to be read from treeVisible.
std::vector<Placement> Placements(const Result& r) {
    std::vector<Placement> p;
    if (!r.laidOut) return p;
    const auto add = [&](const char* name, const Rect& rect, unsigned fields, int index = -1) {
        p.push_back({name, index, rect, fields});
    };
    add("aniAnimation", {0, r.animationTop, 0, 0}, kTop);
    add("imgSplitterHorizontal", {kHorSplitterLeft, r.horSplitterTop, r.horSplitterWidth, kHorSplitterHeight}, kTop | kWidth);
    add("imgSplitterVertical", r.verSplitter, kTop | kHeight);
    for (const char* title : {"labTableTitle", "labTemplateTitle", "labResource"}) add(title, {0, 0, r.titleWidth, 0}, kWidth);
    for (int i = 0; i < 2; ++i) {
        add("labExternalFilename", {r.externalFilenameLeft[i], 0, 0, 0}, kLeft, i);
        add("labExternalFileRights", {r.externalFileRightsLeft[i], 0, 0, 0}, kLeft, i);
    }
    add("tvwProject", r.tree, kAll);
    add("tlbGoto", {kGotoLeft, r.gotoTop, 0, 0}, kTop);
    // With the info pane closed its controls get no entry and so keep their places.
    if (r.info) {
        const InfoPane& i = *r.info;
        add("tlbDebugPane", i.debugPaneBar, kLeft | kTop);
        add("cmbPublishLogs", i.publishLogsCombo, kLeft | kTop | kWidth);
        add("tlbPublishLogs", i.publishLogsBar, kLeft | kTop);
        add("tvwPublicationLog", i.publicationLog, kAll);
        add("tabDebugInfo", i.debugInfo, kAll);
        add("NetWork1", i.network, kAll);
        add("tvwSearchResult", i.network, kAll);
    }
    add("fraResource", r.resourcePane, kAll);
    add("tabResource", r.resourceTab, kTop | kWidth | kHeight);
    add("contTables", r.tablePane, kAll);
    add("tabTable", r.tableTab, kTop | kWidth | kHeight);
    add("picTable", {0, 0, r.tableFrameWidth, r.tableFrameHeight}, kWidth | kHeight);
    add("dvwTable", r.tableForm, kTop | kWidth | kHeight);
    add("dbTable", r.tableGrid, kAll);
    for (const char* nav : {"tlbTableNav", "tlbTableNav2", "DataNav1"}) add(nav, {0, r.tableNavTop, 0, 0}, kTop);
    add("lvwRoot", r.objectList, kAll);
    add("picResource", r.resourcePicture, kAll);
    add("scResource", {0, 0, r.resourceScrollWidth, r.resourceScrollHeight}, kWidth | kHeight);
    add("rtxtResourceComments", r.resourceComments, kTop | kWidth | kHeight);
    add("txtTooltip", {0, 0, r.tooltipWidth, 0}, kWidth);
    add("contTemplateComponent", r.templatePane, kAll);
    add("imgSplitterHorizontalParams", r.paramsSplitter, kLeft | kTop | kWidth);
    add("lvwParameters", r.parameters, kWidth | kHeight);
    add("tabCode", r.codeTab, kAll);
    add("txtCode", r.code, kTop | kWidth | kHeight);
    add("txtPreprocessedCode", r.code, kTop | kWidth | kHeight);
    add("rtxtComments", r.comments, kTop | kWidth | kHeight);
    add("txtDescription", {0, 0, r.descriptionWidth, 0}, kWidth);
    add("rtxtMessages", r.messages, kWidth | kHeight);
    add("txtOutputSoFar", {0, 0, r.outputSoFarWidth, r.outputSoFarHeight}, kWidth | kHeight);
    add("txtDocumentContent", r.documentContent, kTop | kWidth | kHeight);
    add("lvwIdentifiers", r.messages, kWidth | kHeight);
    add("lvwCallStack", r.messages, kWidth | kHeight);
    return p;
}

}  // namespace mainwindow::MainLayout
