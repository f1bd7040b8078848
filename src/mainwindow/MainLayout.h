#pragma once
// The main window's layout as pure functions in twips: the regions and the controls inside
// the panes from the client area's size, the splitter positions and the window's modes; the
// rules of the three splitter drags; the edit pane's two modes; the stored window position.
// The window applies the results to its controls.
#include <QString>
#include <optional>
#include <vector>

namespace mainwindow::MainLayout {

// Fixed geometry of the window design (twips).
inline constexpr int kGotoLeft = 0, kGotoWidth = 300;
inline constexpr int kVerSplitterWidth = 90;
inline constexpr int kHorSplitterLeft = 15, kHorSplitterHeight = 45;
inline constexpr int kParamsSplitterHeight = 75;
inline constexpr int kTitleHeight = 330;
inline constexpr int kParametersTop = 375;
inline constexpr int kDescriptionTop = 315, kDescriptionHeight = 300, kDetailsHeight = 195;
inline constexpr int kResourceXTop = 765;
inline constexpr int kDataControlHeight = 345;
inline constexpr int kDebugPaneBarHeight = 330;
inline constexpr int kPublishLogsComboHeight = 315;
inline constexpr int kPublishLogsBarWidth = 720;
inline constexpr int kMessagesTop = 60;
inline constexpr int kLineNumberHeight = 285;
inline constexpr int kStatusBarHeight = 300;
inline constexpr int kAnimationWidth = 570, kAnimationHeight = 225;
// A client area this high or lower is not laid out.
inline constexpr int kMinLaidOutHeight = 4600;
// Default splitter positions.
inline constexpr int kDefaultVerSplitbarPos = 3540, kDefaultHorSplitbarPos = 9540, kDefaultParamSplitbarPos = 1905;

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// What the layout reads: the client area, the modes, and the current places of the controls
// whose old values a step reads before another step moves them.
struct Input {
    int W = 0;  // client area below the docked bars
    int H = 0;
    bool applyingWindowPosition = false;
    bool infoPaneOpen = false;      // the tool "mnuViewInfoPane" is checked
    bool editPaneExploded = false;  // bEditPaneExploded
    bool horBarMoved = false;       // bHorBarMoved
    QString horSplitterTag;         // Tag of imgSplitterHorizontal: the info pane's height
    int verSplitterLeft = kDefaultVerSplitbarPos;
    int paramsSplitterTop = kDefaultParamSplitbarPos;
    int templatePaneTop = 60;      // contTemplateComponent.Top
    int treeWidth = 0;             // tvwProject.Width, kept while the tree is hidden
    int publicationLogLeft = 30;   // tvwPublicationLog.Left
    int publishLogsComboLeft = 30; // cmbPublishLogs.Left
    int resourceTabTop = kResourceXTop + 400;
    int debugInfoWidth = 0;        // tabDebugInfo, read while the info pane is closed
    int debugInfoHeight = 0;
    int externalFilenameWidth[2] = {0, 0};   // labExternalFilename(0), (1)
    int externalFileRightsWidth[2] = {0, 0}; // labExternalFileRights(0), (1)
};

struct InfoPane {
    Rect debugPaneBar;     // tlbDebugPane (its width is its own)
    Rect publishLogsCombo; // cmbPublishLogs (its height is its own)
    Rect publishLogsBar;   // tlbPublishLogs (its size is its own)
    Rect publicationLog;   // tvwPublicationLog
    Rect debugInfo;        // tabDebugInfo
    Rect network;          // NetWork1 and tvwSearchResult
};

// Where everything goes. Sizes may come out negative in small windows: the window leaves
// such a control as it is, as a failing step of the layout is skipped.
struct Result {
    bool laidOut = false;  // false: nothing moves
    int animationTop = 0;  // aniAnimation
    int horSplitterTop = 0;
    int horSplitterWidth = 0;
    int lHorSplitbarPos = 0;
    std::optional<int> lVerSplitbarPos;   // not while the edit pane is maximised
    Rect verSplitter;                     // imgSplitterVertical
    Rect pane;                            // L, T, PW, PH: the object panes' rectangle
    int titleWidth = 0;                   // labTemplateTitle, labResource, labTableTitle
    int externalFilenameLeft[2] = {0, 0};
    int externalFileRightsLeft[2] = {0, 0};
    bool treeVisible = false;             // tvwProject and tlbGoto
    Rect tree;                            // tvwProject
    int gotoTop = 0;                      // tlbGoto
    std::optional<InfoPane> info;         // only while the info pane is open
    Rect resourcePane;                    // fraResource
    Rect resourceTab;                     // tabResource
    Rect resourcePicture;                 // picResource
    int resourceScrollWidth = 0, resourceScrollHeight = 0;  // scResource, scrolled back to 0, 0
    Rect resourceComments;                // rtxtResourceComments (left its own)
    int tooltipWidth = 0;                 // txtTooltip
    Rect tablePane;                       // contTables
    Rect tableTab;                        // tabTable (left its own)
    int tableFrameWidth = 0, tableFrameHeight = 0;  // picTable
    Rect tableForm;                       // dvwTable (left its own)
    Rect tableGrid;                       // dbTable
    int tableNavTop = 0;                  // tlbTableNav, tlbTableNav2, DataNav1
    Rect objectList;                      // lvwRoot
    Rect templatePane;                    // contTemplateComponent
    Rect paramsSplitter;                  // imgSplitterHorizontalParams (height its own)
    std::optional<int> lParamSplitbarPos; // set when the splitter moved back; written at once
    Rect parameters;                      // lvwParameters (left its own)
    Rect codeTab;                         // tabCode
    Rect code;                            // txtCode and txtPreprocessedCode (left their own)
    Rect comments;                        // rtxtComments (left its own)
    int descriptionWidth = 0;             // txtDescription
    Rect messages;                        // rtxtMessages (left its own); also lvwIdentifiers, lvwCallStack
    Rect documentContent;                 // txtDocumentContent (left its own)
    int outputSoFarWidth = 0, outputSoFarHeight = 0;  // txtOutputSoFar
};

// The layout pass of the window's Resize handler.
Result Layout(const Input& in);

// Which of a control's Left, Top, Width and Height a layout pass sets; the others stay the
// control's own.
enum Field : unsigned { kLeft = 1, kTop = 2, kWidth = 4, kHeight = 8, kAll = 15 };

// One control placed by the layout, by its design name (index -1 outside control arrays).
struct Placement {
    const char* name;
    int index;
    Rect rect;
    unsigned fields;
};

// Every control the layout pass places, in the order of the pass. The window applies each to
// the control it holds under that name and skips a control it does not hold (yet).
std::vector<Placement> Placements(const Result& r);

// The number a splitter's Tag starts with; 0 when it starts with none.
int TagNumber(const QString& tag);

// Top of the info-pane splitter (or its drag bar) for a wanted top: at least 800 below the
// parameters splitter, at most H - 1900; the lower limit is tested first.
int SetHorSplitter(int desiredTop, int templatePaneTop, int paramsSplitterTop, int H);

// Vertical splitter drag: the drag bar's left for a mouse at X in the splitter grabbed at
// grabX, between 500 and the window's outer width - 800.
int VerticalDragLeft(int splitterLeft, int X, int grabX, int windowOuterWidth);

// Parameters splitter drag: the drag bar's top, between 1300 and the template pane's height
// - 800; at the release the splitter lands kParamsReleaseOffset below the bar.
inline constexpr int kParamsReleaseOffset = 30;
int ParamsDragTop(int splitterTop, int Y, int grabY, int templatePaneHeight);

// The release of the parameters splitter: the splitter lands kParamsReleaseOffset below its
// drag bar, its top is stored and written, and bHorBarMoved becomes True.
struct ParamsRelease {
    int splitterTop = 0;
    bool horBarMoved = true;
};
ParamsRelease ReleaseParams(int dragBarTop);

// The info pane's height kept in the splitter's Tag at its release.
QString HorSplitterTagAt(int H, int splitterTop);

// Where ResetSplitters puts the splitters back: at the edges of the panes as laid out.
struct SplitterEdges {
    int paramsSplitterTop = 0;
    std::optional<int> horSplitterTop;  // only while the info pane is open
    int verSplitterLeft = 0;
};
SplitterEdges ResetSplitters(int codeTabTop, bool infoPaneOpen, int debugPaneBarTop, int templatePaneLeft);

// The edit pane's two modes. Maximising also closes the info pane; the layout runs after both.
struct EditPane {
    bool exploded = false;       // bEditPaneExploded
    bool horBarMoved = false;    // bHorBarMoved
    int verSplitterLeft = 0;
    bool verSplitterEnabled = true;
    int paramsSplitterTop = 0;
};
EditPane ExplodeEditPane(EditPane pane);
EditPane ImplodeEditPane(EditPane pane, int lVerSplitbarPos, int lParamSplitbarPos);

// StoreWindowPosition: what goes into the settings for the window's state and outer geometry.
enum class WindowShow { Normal, Minimized, Maximized };
struct StoredWindow {
    int lWindowState = 0;
    std::optional<Rect> normal;  // lWindowLeft, lWindowTop, lWindowWidth, lWindowHeight
    bool writeNow = false;       // WriteSettings at once
};
StoredWindow StoreWindowPosition(WindowShow show, const Rect& outer);

}  // namespace mainwindow::MainLayout
