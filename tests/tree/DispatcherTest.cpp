// The selection dispatcher: the tool states of every kind with the engine idle and running,
// the object list it fills, the history it records, rows deleted by another process, a
// refused release and a refused table record.
#include "platform/commoncontrols/ListView.h"
#include "tree/TreeFixture.h"
#include "PeerProcess.h"

#include <QTest>

using namespace lvtest;

namespace {

// Builds a tree with one object or folder of each kind, clicks nodes through ClickSelectedNode and
// checks what the dispatch leaves behind: tool states, kind, list, history and selection. The host
// is a fake whose fields say whether the engine runs and whether an object or table may be
// released, and which keeps the tool states and calls it is given. A dispatch may move the
// selection itself, so tests read the selected node again after the click. The flag bInNodeClick
// must be false again after a refused click as well as a completed one.
class DispatcherTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        add(project().TemplateFolders(), {{"Name", "tf"}, {"FolderId", 0}});
        add(project().MakeFolders(), {{"Name", "sf"}, {"FolderId", 0}});
        add(project().ComponentFolders(), {{"Name", "cf"}, {"FolderId", 0}});
        add(project().ResourceFolders(), {{"Name", "rf"}, {"FolderId", 0}});
        // The order fixes the keys used below: page becomes tId=1 and script tId=2. The rows in
        // the other tables are the first of theirs, so their keys end in 1.
        add(project().Templates(), {{"Name", "page"}, {"Type", 0}});
        add(project().Templates(), {{"Name", "script"}, {"Type", 1}});
        add(project().Components(), {{"Name", "comp"}});
        add(project().Resources(), {{"Name", "pic"}});
        add(project().Databases(), {{"Name", "db"}, {"Type", 0}, {"Filename", "none.db"}});
        ASSERT_TRUE(build());
    }
    void click(const QString& key) { projectTree->ClickSelectedNode(key, false, false); }
};

// The tool-state table after a dispatch while the engine is idle: E enabled, D disabled,
// "." left as it was, for section, bin, template folder, script folder, database, table
// (none here), template, script, resource, component.
struct ToolRow {
    const char* tool;
    const char* states;  // one letter per column below
};
// The position here picks the letter in a row's states. In DDEEDEEEE for mnuEditDelete the fifth
// letter, D, belongs to dbId=1. A new column therefore needs a letter at the same place in each
// row of the table.
const char* const kColumns[] = {"templates", "deletedtemplates", "mapt1", "mapm1", "dbId=1",
                                "tId=1",     "tId=2",            "pId=1", "cId=1"};
const ToolRow kIdleTable[] = {
    {"mnuEditProperties", "DDEDEEEEE"},
    {"mnuEditRename", "DDEEEEEEE"},
    {"mnuEditDelete", "DDEEDEEEE"},  // a database only through the table view
    {"mnuFileReleaseCurrent", "DDDDDEEEE"},
    {"mnuFileSaveCurrentObject", "DDDDDEEEE"},
    {"mnuViewRelationships", "DDDDEEEEE"},
    {"mnuEditSaveAsComponent", "DDDDD..D."},
    {"mnuEditResetResourceHeightAndWidth", "DDDDDDDE."},
    {"mnuEditCut", "DDDDDDDDD"},
    {"mnuInsertFolder", "EDEEDEEEE"},
    {"mnuInsertParameter", "DDDDDEEDE"},
    {"mnuPublishPublish", "EEEEEEEEE"},
    {"mnuPublishPause", "DDDDDDDDD"},
    {"mnuDebugStepInto", "DDDDDEEDD"},
    {"mnuDebugBreakpoint", "DDDDDEEDE"},
    {"mnuFileEmptyRecycleBin", "DEDDDDDDD"},
    {"mnuEditReplace", "DDDDDDDDD"},
};

// The tools are removed from the host before each click, as a state set for the previous node
// would otherwise pass for one set now.
TEST_F(DispatcherTest, ToolStatesOfEveryKindWhileIdle) {
    ScopedInteraction script;
    for (std::size_t col = 0; col < std::size(kColumns); ++col) {
        const QString key = QString::fromLatin1(kColumns[col]);
        // A marker that shows which tools the dispatch left alone.
        for (const ToolRow& row : kIdleTable) host.tools.remove(QString::fromLatin1(row.tool));
        click(key);
        for (const ToolRow& row : kIdleTable) {
            // A dot wants the tool still absent. For a letter the default passed to value() is the
            // opposite of what is wanted, so a tool the dispatch did not set fails: for E the
            // default is false while true is expected.
            const char want = row.states[col];
            const QString tool = QString::fromLatin1(row.tool);
            if (want == '.')
                EXPECT_FALSE(host.tools.contains(tool)) << row.tool << " after " << kColumns[col];
            else
                EXPECT_EQ(host.tools.value(tool, want != 'E'), want == 'E') << row.tool << " after " << kColumns[col];
        }
    }
}

// The sections have negative kinds, objects and folders small positive ones, and the templates bin
// 200. The flag is checked after each click because a dispatch that left it set would look
// unfinished to the next.
TEST_F(DispatcherTest, KindsAndTheListWhileIdleAndRunning) {
    ScopedInteraction script;
    const std::pair<const char*, int> kinds[] = {
        {"project", 4}, {"templates", -3}, {"make", -5}, {"components", -4}, {"resources", -7}, {"databases", -6},
        {"deletedtemplates", 200}, {"mapt1", 7}, {"mapm1", 9}, {"mapc1", 10}, {"mapp1", 11}, {"dbId=1", 5},
        {"tId=1", 0}, {"tId=2", 1}, {"pId=1", 2}, {"cId=1", 3}};
    for (const auto& [key, kind] : kinds) {
        click(key);
        EXPECT_EQ(projectTree->SubSpace(), kind) << key;
        EXPECT_FALSE(projectTree->bInNodeClick());
    }
    click("templates");
    QStringList listed;
    for (int i = 1; i <= lvw.Count(); ++i) listed << lvw.Items(i)->Key();
    // The script is not listed, since it belongs under make; the section's own bin comes last.
    EXPECT_EQ(listed, (QStringList{"mapt1", "tId=1", "deletedtemplates"}));
    EXPECT_EQ(lvw.ColumnHeaderCount(), 1);
    // While the engine runs a folder leaves the kind and the list as they were.
    host.running = true;
    // Cleared so that the publish mode call found below must come from the click on the folder.
    host.calls.clear();
    click("mapt1");
    EXPECT_EQ(projectTree->SubSpace(), -3);
    EXPECT_EQ(lvw.Count(), 3);
    EXPECT_TRUE(host.calls.contains("PutInterfaceInPublishMode"));
    // An object still changes the kind while the engine runs, unlike the folder before it.
    click("tId=1");
    EXPECT_EQ(projectTree->SubSpace(), 0);
}

TEST_F(DispatcherTest, HistoryBackForwardAndPopupJumps) {
    ScopedInteraction script;
    // Drops whatever was recorded before, so that positions 1 to 5 are the five clicks below.
    projectTree->ResetHistories();
    for (const char* k : {"templates", "tId=1", "cId=1", "pId=1", "dbId=1"}) projectTree->ClickSelectedNode(k, false, false);
    tree::classHistory& h = projectTree->objHistory();
    EXPECT_EQ(h.NumKeys(), 5);
    projectTree->Back();
    EXPECT_EQ(tvw.SelectedItem()->Key(), "pId=1");
    EXPECT_EQ(h.NumKeys(), 5);  // opening the entry Back moved to adds nothing
    projectTree->Forward();
    EXPECT_EQ(tvw.SelectedItem()->Key(), "dbId=1");
    // The dump runs from the newest entry backwards and here includes the current one: index 0 is
    // position 5 (dbId=1), so index 3 is position 2 (tId=1). After the jump the three later
    // entries are still there to go forward to.
    const QString second = h.GetBackDump(true).split(QChar(0)).at(3);  // position 2
    projectTree->GoToHistoryEntry(second);
    EXPECT_EQ(tvw.SelectedItem()->Key(), "tId=1");
    EXPECT_EQ(h.NumKeys(), 5);
    EXPECT_EQ(h.GetNextDump().split(QChar(0)).size(), 3);
}

// The tree was built before the other process deleted the row, so the node is still there to
// click. The dispatch finds no row, reports it and removes the node, and the kind must then be
// that of the newly selected node.
TEST_F(DispatcherTest, AResourceDeletedByAnotherProcessGoesFromTheTree) {
    PeerProcess peer(path);
    ASSERT_TRUE(peer.sql("DELETE FROM Resources").startsWith("ok 1"));
    ScopedInteraction script;
    script->expectMessage("This object does no longer exist.");
    projectTree->ClickSelectedNode("pId=1", false, false);
    EXPECT_EQ(tvw.find("pId=1"), nullptr);
    EXPECT_EQ(projectTree->SubSpace(), 203);  // the neighbour the tree selected instead
    EXPECT_FALSE(projectTree->bInNodeClick());
}

// The click on cId=1 needs tId=1 to be released first. While the host refuses, both selection and
// kind go back to tId=1; once it agrees, the same click goes through.
TEST_F(DispatcherTest, ARefusedReleaseKeepsTheObjectInUseSelected) {
    ScopedInteraction script;
    projectTree->ClickSelectedNode("tId=1", false, false);
    host.objectInUse = true;
    host.objectInUseKey = "tId=1";
    host.releaseAnswer = false;
    projectTree->ClickSelectedNode("cId=1", false, false);
    EXPECT_EQ(tvw.SelectedItem()->Key(), "tId=1");
    EXPECT_EQ(projectTree->SubSpace(), 0);
    EXPECT_FALSE(projectTree->bInNodeClick());
    host.releaseAnswer = true;
    projectTree->ClickSelectedNode("cId=1", false, false);
    EXPECT_EQ(projectTree->SubSpace(), 3);
}

TEST_F(DispatcherTest, ARefusedTableRecordRestoresTheTableNode) {
    ScopedInteraction script;
    projectTree->sTableKey = "tId=1";  // the node the table view still shows
    host.releaseDatabaseAnswer = false;
    projectTree->ClickSelectedNode("cId=1", false, false);
    EXPECT_FALSE(projectTree->bInNodeClick());
    // The old node is not selected again within the click but by a timer, so the event loop has to
    // run before the selection can be checked.
    EXPECT_TRUE(projectTree->tmrNodeRestore().isActive());
    QTest::qWait(50);
    EXPECT_EQ(tvw.SelectedItem()->Key(), "tId=1");
}

// Collapsing a folder moves the selection from the hidden child to the folder, and this must be
// dispatched like a click: kind 7 is the one a template folder gives above. The new template is
// the third, hence tId=3.
TEST_F(DispatcherTest, CollapsingAFolderAroundTheSelectionDispatchesIt) {
    ScopedInteraction script;
    add(project().Templates(), {{"Name", "inner"}, {"Type", 0}, {"FolderId", 1}});
    ASSERT_TRUE(build());
    tvw.find("mapt1")->setExpanded(true);
    projectTree->ClickSelectedNode("tId=3", false, false);
    tvw.find("mapt1")->setExpanded(false);
    EXPECT_EQ(projectTree->SubSpace(), 7);
    EXPECT_TRUE(projectTree->bJustCollapsed);
}

}  // namespace

#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/toolbars/ToolMenu.h"

#include <QMainWindow>

namespace {

// The eight keys repeat, so position 4 is tId=1 and position 7 is cId=1. Position 5 and the later
// rounds are repeats, 6 is not in the tree, and 1, 2, 3 and 8 are sections, folders or a bin. Two
// entries remain, and their tool ids carry the position.
TEST_F(DispatcherTest, HistoryPopupsListAtMost25RightKindsOnceWithTodaysCaptions) {
    ScopedInteraction script;
    QMainWindow window;
    platform::toolbars::ToolBarManager tools(window);
    platform::toolbars::ToolSetDef defs;
    defs.tools.push_back({"mnuPreviousPopup", "", "", "", platform::toolbars::ToolKind::Menu});
    defs.tools.push_back({"mnuObjectPrevious99", "left over", "", ""});
    tools.Install(defs);
    // Positions 1..40: a section, a folder of components, a template folder, then objects
    // with a repeated key and a key the tree has lost.
    QStringList entries;
    const QStringList keys = {"templates", "mapc1", "mapt1", "tId=1", "tId=1", "nothere", "cId=1", "deletedtemplates"};
    for (int i = 1; i <= 40; ++i)
        entries << keys[(i - 1) % keys.size()] + "\trecorded name\t" + QString::number(i);
    // Changes the node but not the recorded entries, so the caption shows whether the name comes
    // from the tree. The tag still has to hold the entry as recorded.
    tvw.find("tId=1")->setText("renamed");
    ASSERT_TRUE(projectTree->FillHistoryButtonMenu(tools, "mnuPreviousPopup", entries.join(QChar(0)),
                                                   "mnuObjectPrevious", false));
    QStringList ids;
    for (const auto& e : tools.Tools("mnuPreviousPopup").Menu().entries()) ids << e.toolId;
    EXPECT_EQ(ids, (QStringList{"mnuObjectPrevious4", "mnuObjectPrevious7"}));
    EXPECT_EQ(tools.Tools("mnuObjectPrevious4").Caption(), "renamed");
    EXPECT_EQ(tools.Tools("mnuObjectPrevious4").Tag(), entries[3]);
    EXPECT_FALSE(tools.hasTool("mnuObjectPrevious99"));
    // With folders (the publish pop-up) template folders count, component folders never.
    ASSERT_TRUE(projectTree->FillHistoryButtonMenu(tools, "mnuPreviousPopup", entries.join(QChar(0)),
                                                   "mnuObjectPublishHistory", true));
    EXPECT_TRUE(tools.hasTool("mnuObjectPublishHistory3"));
    EXPECT_FALSE(tools.hasTool("mnuObjectPublishHistory2"));
    // The second fill uses another prefix, yet the tools made by the first must be gone too.
    EXPECT_FALSE(tools.hasTool("mnuObjectPrevious4"));
    EXPECT_FALSE(projectTree->FillHistoryButtonMenu(tools, "mnuPreviousPopup", "", "mnuObjectPrevious", false));
}

}  // namespace

namespace {

// Calls go through the interface reference, so what is tested is what a caller knowing just
// IProjectTree gets. These numbers are not the SubSpace kinds: the project node is -1 here but 4
// there, and here 4 answers for a key the tree lacks.
TEST_F(DispatcherTest, WhatPublishingReadsThroughTheSeam) {
    ScopedInteraction script;
    mainwindow::IProjectTree& seam = *projectTree;
    EXPECT_EQ(seam.NodeType("tId=2"), 1);
    EXPECT_EQ(seam.NodeType("project"), -1);
    EXPECT_EQ(seam.NodeType("nothere"), 4);
    EXPECT_EQ(seam.NodeText("cId=1"), "comp");
    EXPECT_EQ(seam.NodeImage("cId=1"), "component");
    seam.SetNodeImage("cId=1", "executionpoint");
    seam.SetNodeTag("cId=1", "mark");
    EXPECT_EQ(seam.NodeImage("cId=1"), "executionpoint");
    EXPECT_EQ(seam.NodeTag("cId=1"), "mark");
    EXPECT_EQ(seam.NodeKeys().first(), "project");
    EXPECT_EQ(seam.NodeKeys().size(), tvw.Count());
    seam.AddPublishHistory("tId=1", "page", true);
    EXPECT_EQ(seam.PublishHistoryCount(), 1);
    EXPECT_EQ(seam.LastPublishKey(), "tId=1");
    EXPECT_TRUE(seam.LastPublishShowInBrowser());
    auto values = std::make_shared<lvengine::ParameterDictionary>();
    seam.RememberParameters("tId=1", values);
    // Comparing shared pointers compares addresses, so the very dictionary handed in must come
    // back, not an equal copy. A key with nothing remembered gives null.
    EXPECT_EQ(seam.RememberedParameters("tId=1"), values);
    EXPECT_EQ(seam.RememberedParameters("tId=2"), nullptr);
    seam.SetExecutionKey("cId=1");
    EXPECT_EQ(seam.ExecutionKey(), "cId=1");
    auto rs = project().Components();
    rs->MoveFirst();
    // The row is comp, whose key cId=1 is the execution key just set, so its usual image gives way
    // to the execution point.
    EXPECT_EQ(seam.ComponentImageKey(*rs, true), "executionpoint");
    seam.SetExecutionKey(QString());
    auto t = project().Templates();
    t->MoveFirst();
    EXPECT_EQ(seam.TemplateImageKey(*t, false), "template");
    // The comparison covers the order as well. Inserting templates and resources is absent because
    // no property dialogs are registered in this test.
    EXPECT_EQ(seam.ServedKeys(), (QStringList{"mnuViewPrevious", "mnuViewNext", "mnuRestore", "mnuFileEmptyRecycleBin",
                                              "mnuFileEmptyAllRecycleBins", "mnuEditRename", "mnuInsertFolder",
                                              "mnuInsertPublicationScript", "mnuInsertComponent",
                                              "mnuFileExportResource"}));
}

}  // namespace
