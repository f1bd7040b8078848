/*
 * Checks how MenuState switches, names and pictures the tools and opens the pop-up menus for the
 * situation the program is in. That situation comes from an IToolStateContext, here a FakeContext
 * whose fields a test sets before it calls MenuState; the results are then read from the real
 * tools. Fixture ties these together and records the clicks that would have run a command. Pop-ups
 * go through a scripted interaction, so the expected menu and the entry to choose must be queued
 * before the call that opens it.
 */
#include "mainwindow/MainImages.h"
#include "mainwindow/MainTools.h"
#include "mainwindow/MenuState.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Error.h"
#include "support/ScriptedInteraction.h"

#include <QMainWindow>
#include <gtest/gtest.h>

using namespace mainwindow;
using platform::toolbars::Tool;
using platform::toolbars::ToolBarManager;

namespace {

// Answers MenuState's questions from plain fields. The defaults describe a quiet program: an
// engine that is not running, an empty clipboard and nothing selected.
struct FakeContext : IToolStateContext {
    bool engine = true;
    bool running = false;
    ActiveControl focus = ActiveControl::Other;
    bool search = false;
    bool clipEmpty = true;
    // In the paste tables below, 0 goes with the template sections, 1 with scripts and 3 with
    // components.
    int clipKind = 0;
    // The section of the tree. In the tables below the top nodes have negative numbers
    // ("templates" is -3), the folders under them positive ones ("mapt12" is 7), and the deleted
    // templates 200.
    int space = 0;
    QStringList listKeys;
    // Output, not input: it collects the nodes that MenuState asks to select, so a test can tell
    // that no selection was made.
    QStringList selectedNodes;
    int history = 0;

    bool engineExists() const override { return engine; }
    bool engineRunning() const override { return running; }
    ActiveControl activeControl() const override { return focus; }
    bool searchInitialized() const override { return search; }
    bool clipboardEmpty() const override { return clipEmpty; }
    int clipboardKind() const override { return clipKind; }
    int subSpace() const override { return space; }
    QStringList listSelectedKeys() const override { return listKeys; }
    void selectTreeNode(const QString& key) override { selectedNodes << key; }
    int publishHistoryCount() const override { return history; }
};

// The main window's tools with a dispatcher that honours bSettingToolState.
struct Fixture {
    // The order of these members matters. They are built from top to bottom: makeTools needs the
    // window, and state is handed the tools, the image list and the context.
    QMainWindow window;
    ToolBarManager* tools;
    commoncontrols::ImageList imlMain;
    FakeContext context;
    MenuState state;
    QStringList dispatched;

    Fixture() : tools(makeTools(window)), state(*tools, imlMain, context) {
        // The list is filled after state was built with it, but before a test asks for a picture.
        MainImages::Fill(imlMain);
        QObject::connect(tools, &ToolBarManager::ToolClick, [this](Tool& t) {
            // Mimics the main window's dispatcher: a click that arrives while MenuState itself is
            // changing a tool is dropped, so dispatched holds just the commands a user would have
            // started.
            if (!state.bSettingToolState()) dispatched << t.ID();
        });
    }
    // Static because it runs in the initializer list, while the rest of the Fixture is not built
    // yet; it touches only the window it is given.
    static ToolBarManager* makeTools(QMainWindow& w) {
        w.setCentralWidget(new QWidget);
        auto* t = new ToolBarManager(w);
        t->Install(MainTools::Definitions());
        return t;
    }
    bool on(const char* key) const { return tools->Tools(key).Enabled(); }
    // Brings tools to a known start, so that a test can tell a tool that was switched from one
    // that was left alone.
    void setAll(std::initializer_list<const char*> keys, bool enabled) {
        for (const char* k : keys) tools->Tools(k).setEnabled(enabled);
    }
};

// The nine wizards that follow the code editor. mnuWizardFrameset is left out because it stays
// enabled when these are switched off for a resource, as the last test shows.
const std::initializer_list<const char*> kCodeWizards = {
    "mnuWizardFont", "mnuWizardTable", "mnuWizardDatabaseLookup", "mnuWizardDatabaseTable", "mnuWizardColor",
    "mnuWizardObjectBrowser", "mnuWizardFormElement", "mnuWizardSQLQuery", "mnuWizardStyleTrans"};

}  // namespace

TEST(MenuState, SetMenuStateRunsNoCommandAndALaterClickDoes) {
    Fixture f;
    // Even a manager that raised a click for a change made from code reaches no command.
    Tool& info = f.tools->Tools("mnuViewInfoPane");
    // toggled fires while SetMenuState is still at work, so this raises a click at the very moment
    // when bSettingToolState() has to be true.
    const auto echo = QObject::connect(info.action(), &QAction::toggled, [&] { emit f.tools->ToolClick(info); });
    f.state.SetMenuState("mnuViewInfoPane", 1);
    // Must go before the real click below: trigger() toggles the action too, and the echo would
    // add a second entry to dispatched.
    QObject::disconnect(echo);
    EXPECT_EQ(info.State(), 1);
    EXPECT_TRUE(f.dispatched.isEmpty());
    EXPECT_FALSE(f.state.bSettingToolState());
    info.action()->trigger();
    // The click flips the tool from 1 back to 0 and, with the flag cleared, reaches the
    // dispatcher.
    EXPECT_EQ(info.State(), 0);
    EXPECT_EQ(f.dispatched, QStringList{"mnuViewInfoPane"});
}

// The flag has to be cleared on the way out of an exception as well; if it stayed set, later
// clicks would be dropped without a sign.
TEST(MenuState, AFailedStateChangeLeavesTheDispatcherWorking) {
    Fixture f;
    EXPECT_THROW(f.state.SetMenuState("mnuNoSuchTool", 1), platform::Error);
    EXPECT_FALSE(f.state.bSettingToolState());
    // A different, valid tool proves that clicks get through again after the failure.
    f.tools->Tools("mnuViewMaximizeEditPane").action()->trigger();
    EXPECT_EQ(f.dispatched, QStringList{"mnuViewMaximizeEditPane"});
}

TEST(MenuState, SingleToolsAndPictures) {
    Fixture f;
    f.state.DisableMenu("mnuEditCut");
    EXPECT_FALSE(f.state.MenuEnabled("mnuEditCut"));
    f.state.HideMenu("mnuFile3");
    EXPECT_FALSE(f.tools->Tools("mnuFile3").Visible());
    f.state.SetMenuName("mnuFile1", "&1 HelloWorld.lmd");
    EXPECT_EQ(f.tools->Tools("mnuFile1").Caption(), "&1 HelloWorld.lmd");
    f.state.SetMenuImages();
    EXPECT_TRUE(f.tools->Tools("mnuTable3").hasPicture());
    EXPECT_TRUE(f.tools->Tools("mnuHelpLumivardeOnTheWebLumivardeSupportPages").hasPicture());
    // SetMenuImages gives pictures to the tools listed in MainTools::MenuImages(); Exit stays
    // without one.
    EXPECT_FALSE(f.tools->Tools("mnuFileExit").hasPicture());
    try {
        // The tool exists and the image key does not, so the error comes from the picture lookup.
        f.state.SetMenuImage("mnuFileExit", "nosuchimage");
        ADD_FAILURE();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::ElementNotFound);
    }
}

TEST(MenuState, TextToolsFollowTheFocusedControl) {
    // The last six columns are the states expected after the call. The first two rows differ in
    // search alone, and with it in findNext: Find Next needs both a text control in focus and a
    // search already begun.
    const struct {
        ActiveControl focus;
        bool running;
        bool search;
        bool wizards, completeCode, goToDefinition, deleteTool, cut, findNext;
    } cases[] = {
        {ActiveControl::CodeEditor, false, false, true, true, true, false, true, false},
        {ActiveControl::CodeEditor, false, true, true, true, true, false, true, true},
        {ActiveControl::Comments, false, true, false, false, false, false, true, true},
        {ActiveControl::ResourceComments, false, false, false, false, false, false, true, false},
        {ActiveControl::Description, false, false, false, false, false, false, true, false},
        // A publication in progress changes nothing: everything stays as set before.
        {ActiveControl::CodeEditor, true, true, false, true, false, true, false, false},
        // Another control changes nothing beyond the parameter tools.
        {ActiveControl::Other, false, true, false, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        // The start values are the ones the "changes nothing" rows expect: wizards, Cut, Go To
        // Definition and Find Next off, Delete and Complete Code on. A tool touched by mistake in
        // those rows therefore shows up.
        f.setAll(kCodeWizards, false);
        f.setAll({"mnuEditCut", "mnuViewGoToDefinition", "mnuEditFindNext"}, false);
        f.setAll({"mnuEditDelete", "mnuEditCompleteCode", "mnuEditDeleteParameter"}, true);
        f.context.focus = c.focus;
        f.context.running = c.running;
        f.context.search = c.search;
        f.state.EnableTemplateTextButtons();
        const std::string at = "focus " + std::to_string(int(c.focus)) + (c.running ? " running" : "");
        for (const char* w : kCodeWizards) EXPECT_EQ(f.on(w), c.wizards) << at << " " << w;
        EXPECT_EQ(f.on("mnuEditCompleteCode"), c.completeCode) << at;
        EXPECT_EQ(f.on("mnuViewGoToDefinition"), c.goToDefinition) << at;
        EXPECT_EQ(f.on("mnuEditDelete"), c.deleteTool) << at;
        EXPECT_EQ(f.on("mnuEditCut"), c.cut) << at;
        EXPECT_EQ(f.on("mnuEditFindNext"), c.findNext) << at;
        // This tool starts enabled and is switched off unless a publication is running, whatever
        // has the focus. So the expected value is simply c.running, even in the row for another
        // control.
        EXPECT_EQ(f.on("mnuEditDeleteParameter"), c.running) << at;
        EXPECT_TRUE(f.tools->Redraw()) << at;  // the bars repaint normally afterwards
    }
}

TEST(MenuState, PasteAndCopyForTheSelectedTreeNode) {
    // Paste depends on the clipboard's kind matching the section, Copy on the node itself. With
    // kind 0 on "tId=4" in section 0, Paste is off and Copy on; on the top node "templates" it is
    // the reverse.
    const struct {
        bool empty;
        int kind;
        const char* key;
        int subSpace;
        bool running;
        bool paste, copy;
    } cases[] = {
        {true, 0, "templates", -3, false, false, false},
        {false, 0, "templates", -3, false, true, false},
        {false, 0, "mapt12", 7, false, true, true},
        {false, 0, "mapt12", 7, true, false, false},  // templates, template folder, running
        {false, 0, "tId=4", 0, false, false, true},
        {false, 1, "mapm3", 9, true, true, false},    // scripts, script folder, running: paste still enabled
        {false, 1, "make", -5, true, false, false},
        {false, 1, "make", -5, false, true, false},
        {false, 3, "components", -4, false, true, false},
        {false, 3, "mapc2", 10, true, true, false},
        {false, 3, "cId=9", 3, false, false, true},
        {false, 2, "resources", -7, false, false, false},  // resources are never pasted here
        {false, 5, "databases", -6, false, false, false},
        {false, 2, "pId=1", 2, false, false, false},
        {false, 5, "dbId=1", 5, false, false, false},
        {false, 0, "deletedtemplates", 200, false, false, false},
        {false, 0, "tId=4", 1, false, false, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Paste starts as the opposite of what the row expects, so a call that left it alone would
        // fail. Cut starts enabled in the rows that end with Paste disabled, which shows that it
        // is really switched off there.
        f.setAll({"mnuEditPaste", "mnuEditCopy", "mnuEditCut"}, !c.paste);
        f.context.clipEmpty = c.empty;
        f.context.clipKind = c.kind;
        f.context.space = c.subSpace;
        f.context.running = c.running;
        f.state.EnableCopyPaste(c.key);
        EXPECT_EQ(f.on("mnuEditPaste"), c.paste) << c.key << " kind " << c.kind << (c.running ? " running" : "");
        EXPECT_EQ(f.on("mnuEditCopy"), c.copy) << c.key << (c.running ? " running" : "");
        EXPECT_FALSE(f.on("mnuEditCut")) << c.key;
    }
}

TEST(MenuState, PasteAndCopyForTheObjectList) {
    // The rules differ from the tree's. Kind 3 in section 10 during a publication allows no Paste
    // here, while the tree test expects it for "mapc2". Copy depends on the selection: at least
    // one object and no folder among them, and a running publication does not prevent it.
    const struct {
        int kind;
        int subSpace;
        QStringList selected;
        bool running;
        bool paste, copy;
    } cases[] = {
        {0, 0, {"tId=1"}, false, true, true},
        {0, 7, {"tId=1", "mapt4"}, false, true, false},  // a folder in the selection
        {0, -3, {}, false, true, false},                  // nothing selected
        {0, 1, {"tId=1"}, false, false, true},
        {1, -5, {"tId=2"}, false, true, true},
        {1, -5, {"tId=2"}, true, false, true},
        {3, 3, {"cId=2"}, false, true, true},
        {3, 10, {"cId=2"}, false, false, true},
        {2, -7, {"pId=2"}, false, false, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.context.clipEmpty = false;
        f.context.clipKind = c.kind;
        f.context.space = c.subSpace;
        f.context.listKeys = c.selected;
        f.context.running = c.running;
        // Takes no key, unlike EnableCopyPaste; the selection comes from the context's
        // listSelectedKeys().
        f.state.EnableCopyPasteList();
        const std::string at = "kind " + std::to_string(c.kind) + " subspace " + std::to_string(c.subSpace);
        EXPECT_EQ(f.on("mnuEditPaste"), c.paste) << at;
        EXPECT_EQ(f.on("mnuEditCopy"), c.copy) << at;
        EXPECT_FALSE(f.on("mnuEditCut")) << at;
    }
}

TEST(MenuState, PopupsOfTheTreeAndTheList) {
    Fixture f;
    // Stands in for the user for the rest of this test: a queued pair names the menu that must
    // open and the entry to choose, and "" chooses nothing.
    lvtest::ScopedInteraction seam;
    f.context.space = 6;  // a table: no pop-up, no selection
    f.state.ShowPopup("tbId=1Orders");
    EXPECT_TRUE(f.context.selectedNodes.isEmpty());

    seam->expectPopup("mnuPopupRecycleBin", "mnuFileEmptyRecycleBin");
    f.context.space = 200;
    f.state.ShowPopup("deletedtemplates");
    // The node is selected as part of opening its pop-up; the table above, which has none, left
    // this list empty.
    EXPECT_EQ(f.context.selectedNodes, QStringList{"deletedtemplates"});
    EXPECT_EQ(f.dispatched, QStringList{"mnuFileEmptyRecycleBin"});

    seam->expectPopup("mnuTreePopup", "mnuFileReleaseCurrent");
    f.context.space = 0;
    // Redraw is switched off by hand to show that ShowPopup turns it on again itself.
    f.tools->setRedraw(false);
    f.state.ShowPopup("tId=3");
    EXPECT_TRUE(f.tools->Redraw());  // never shown while redraw is off
    EXPECT_EQ(f.dispatched.last(), "mnuFileReleaseCurrent");

    // The list: nothing selected, or a section that shows no objects: no pop-up.
    f.context.listKeys = {};
    // No pop-up is queued for this call or for the loop below, so none may open.
    f.state.ShowListPopup();
    f.context.listKeys = {"tId=1"};
    for (int space : {4, 5, 6, -2, -6}) {
        f.context.space = space;
        f.state.ShowListPopup();
    }
    // The list's restore menu belongs to section 201; the tree's recycle bin pop-up above was
    // opened in section 200.
    seam->expectPopup("mnuListRestore", "mnuRestore");
    f.context.space = 201;
    f.state.ShowListPopup();
    EXPECT_EQ(f.dispatched.last(), "mnuRestore");

    f.context.space = -3;
    // One key of a deleted section among the selected ones is enough to suppress the pop-up,
    // although "tId=1" alone opens it in the same section below.
    f.context.listKeys = {"tId=1", "deletedscripts"};
    f.state.ShowListPopup();

    seam->expectPopup("mnuListPopup", "");
    f.context.listKeys = {"tId=1"};
    // Disabled first, so that finding it enabled afterwards shows that ShowListPopup sets the
    // tools before the menu opens.
    f.tools->Tools("mnuEditDelete").setEnabled(false);
    f.state.ShowListPopup();
    EXPECT_TRUE(f.on("mnuEditDelete"));
    EXPECT_TRUE(f.on("mnuEditCopy"));
}

namespace {
// Records where pop-ups are placed.
class PlacedInteraction : public lvtest::ScriptedInteraction {
public:
    QList<QPoint> points;
    // Notes the place and passes the call on, so the queued expectations are still checked and
    // used up.
    QAction* popup(QMenu& menu, QPoint globalPx) override {
        points << globalPx;
        return ScriptedInteraction::popup(menu, globalPx);
    }
};
}  // namespace

TEST(MenuState, PopupPlacementAtAPointOrAtTheMouse) {
    Fixture f;
    // Moves the window away from the screen's corner, so that a position computed without the
    // window's offset would differ from the expected one.
    f.window.move(200, 100);
    f.window.show();
    auto placed = std::make_shared<PlacedInteraction>();
    auto previous = platform::ui::installInteraction(placed);
    // One expectation for each of the three calls below; pending() returns an empty text once they
    // are used up.
    placed->expectPopup("mnuCodePopup", "").expectPopup("mnuCodePopup", "").expectPopup("mnuCodePopup", "");
    f.state.ShowPopupMenu("mnuCodePopup", 0, 0);
    f.state.ShowPopupMenu("mnuCodePopup", 150, 300);
    QCursor::setPos(321, 123);
    f.state.ShowPopupMenu("mnuCodePopup", -1, 5);
    // Put back before the assertion below, which would leave the function on failure and keep this
    // test's interaction installed for later tests.
    platform::ui::installInteraction(previous);
    EXPECT_EQ(placed->pending(), "");
    ASSERT_EQ(placed->points.size(), 3);
    // 96 dpi: 15 twips a pixel; 90 and 300 twips are 6 and 20 pixels.
    const QPoint frame = f.window.frameGeometry().topLeft();
    const int dock = f.tools->TopDockHeight();
    // With both coordinates 0, what remains is the fixed offset of 6 and 20 pixels from the frame,
    // plus the height of the tool bars docked at the top.
    EXPECT_EQ(placed->points[0], QPoint(frame.x() + 6, frame.y() + 20 + dock));
    // 150 twips are 10 pixels and 300 are 20, added to the fixed 6 and 20: 16 across and 40 down,
    // again below the docked bars.
    EXPECT_EQ(placed->points[1], QPoint(frame.x() + 16, frame.y() + 40 + dock));
    // A negative x selects the mouse position; the y of 5 passed with it plays no part.
    EXPECT_EQ(placed->points[2], QCursor::pos());
}

TEST(MenuState, GroupsOfSituations) {
    Fixture f;
    // The wizards are enabled first, so the checks below show what EnableResourceButtons takes
    // away again: the code wizards go off, the frameset wizard stays.
    f.state.EnableWizards(true);
    f.state.EnableResourceButtons();
    for (const char* w : kCodeWizards) EXPECT_FALSE(f.on(w)) << w;
    EXPECT_TRUE(f.on("mnuWizardFrameset"));
    EXPECT_TRUE(f.on("mnuFileExportResource"));
    EXPECT_FALSE(f.on("mnuEditCopy"));
    f.state.DisableWizards(true);
    EXPECT_FALSE(f.on("mnuWizardSearchReplaceTable"));

    f.state.EnableGenerate();
    EXPECT_FALSE(f.on("mnuPublishStop"));
    EXPECT_TRUE(f.on("mnuDebugClearBreakpoints"));
    // Called right after EnableGenerate, so the stepping command has to be off whatever the
    // earlier call did; publishing remains possible.
    f.state.DisableGenerate();
    EXPECT_TRUE(f.on("mnuPublishPublish"));
    EXPECT_FALSE(f.on("mnuDebugStepInto"));

    // Goes from 0 to 1 on the same fixture, which shows that one method both disables and enables
    // the tool, by the history count at the time of the call.
    f.context.history = 0;
    f.state.EnablePublishAgain();
    EXPECT_FALSE(f.on("mnuPublishPublishAgain"));
    f.context.history = 1;
    f.state.EnablePublishAgain();
    EXPECT_TRUE(f.on("mnuPublishPublishAgain"));
}
