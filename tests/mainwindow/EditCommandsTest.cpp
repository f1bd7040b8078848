// The Edit commands by the focused control, and the keys the main window handles itself.
#include "EditHostFixture.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/KeyboardShortcuts.h"
#include "mainwindow/ProjectClosing.h"
#include "store/ProjectObject.h"
#include "platform/ui/Error.h"
#include "platform/engine/EngineProject.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

using mainwindow::ActiveControl;
using mainwindow::EditCommands;
using mainwindow::KeyboardShortcuts;

namespace {

// Wires the commands and the key handler to one EditHost, so a test picks a focused control, runs
// a command and compares host.log with the calls it should have made. The members depend on
// declaration order: commands is built from host, and keys from both.
struct EditFixture : ::testing::Test {
    lvtest::TempHome home;
    lvtest::EditHost host;
    EditCommands commands{host};
    KeyboardShortcuts keys{host, commands};
    void SetUp() override {
        // With this global set, cut and paste go straight to their target. With it false they
        // first log a UseSelectedObject request, which would appear in nearly every expected list.
        // It outlives the fixture, so TearDown clears it.
        bObjectInUse = true;
        // The parameter commands work on the tables of an open project.
        const QString file = home.path() + "/Edit.lmd";
        // A failed copy ends SetUp here, and the test body is then not run, so no test meets a
        // missing project file.
        ASSERT_TRUE(QFile::copy(QStringLiteral(LV_PROGRAM_DIR "/Samples/HelloWorld.lmd"), file));
        // QFile::copy carries the permissions of the source over, so a read-only sample would give
        // a read-only project without this step.
        QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
        // The project is reached through a global pointer rather than through the host, so it has
        // to be in place before a test runs its first command.
        GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
        GlobalRoutines::objProject()->OpenProject(vellumkit::VellumFileName(file));
    }
    void TearDown() override {
        bObjectInUse = false;
        // Drops the global's hold on the project while home still exists, because TearDown runs
        // before the fixture's members are destroyed.
        GlobalRoutines::objProject().reset();
    }
    // Translates the command names of the test tables. A name that matches none of the first four
    // runs Select All, so a misspelt one does not fail by itself.
    void run(const char* command) {
        const QString c = QString::fromLatin1(command);
        if (c == "cut") commands.EditCut();
        else if (c == "copy") commands.EditCopy();
        else if (c == "paste") commands.EditPaste();
        else if (c == "delete") commands.EditDelete();
        else commands.EditSelectAll();
    }
};

}  // namespace

TEST_F(EditFixture, EachCommandGoesWhereTheFocusedControlSays) {
    // One row is a focus, a command and the complete log expected from it, in order. An empty list
    // means that the command must reach no subsystem.
    struct Case {
        ActiveControl focus;
        const char* command;
        QStringList calls;
    };
    // These two values steer the rows below: sub-space 0 makes a parameter delete use the
    // Templates table, and the key "templates" makes a paste aim at folder 0.
    host.tree.subSpace = 0;
    host.tree.selected = "templates";
    // For the code editor the expected number is the dispatch id passed to invoke: cut is 12, copy
    // 13, paste 14 and select all 17. Delete has no call there. A delete in the object list fills
    // a clipboard first and then hands it to EditDeleteObject, whereas the tree deletes its
    // selection directly.
    const Case cases[] = {
        {ActiveControl::CodeEditor, "cut", {"editor 12"}},
        {ActiveControl::CodeEditor, "copy", {"editor 13"}},
        {ActiveControl::CodeEditor, "paste", {"editor 14"}},
        {ActiveControl::CodeEditor, "delete", {}},
        {ActiveControl::CodeEditor, "selectall", {"editor 17"}},
        {ActiveControl::Parameters, "cut", {"EditCutParameter"}},
        {ActiveControl::Parameters, "copy", {"CopyParameter"}},
        {ActiveControl::Parameters, "paste", {"EditPasteParameter"}},
        {ActiveControl::Parameters, "delete", {"EditDeleteParameter Templates"}},
        {ActiveControl::Parameters, "selectall", {}},
        {ActiveControl::ProjectTree, "cut", {}},
        {ActiveControl::ProjectTree, "copy", {"FillClipboard tree"}},
        {ActiveControl::ProjectTree, "paste",
         {"ProcessPasteTemplate 0 folder 0 copy 1 scripts 0", "ClickSelectedNode '' 1 1"}},
        {ActiveControl::ProjectTree, "delete", {"EditDeleteObject selection"}},
        {ActiveControl::ObjectList, "cut", {}},
        {ActiveControl::ObjectList, "copy", {"FillClipboard list"}},
        {ActiveControl::ObjectList, "delete",
         {"FillClipboard list", "EditDeleteObject 1", "ClickSelectedNode '' 1 1"}},
        {ActiveControl::ObjectList, "selectall", {}},
        {ActiveControl::LineNumber, "cut", {}},
        {ActiveControl::Other, "paste", {}},
        {ActiveControl::Other, "delete", {}},
    };
    for (const Case& c : cases) {
        // The focus is an enum class without a text form, so the trace shows its number beside the
        // command name.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.focus)) + " " + c.command);
        host.log.clear();
        // The copy rows come before the paste rows. Without the reset, something copied in one row
        // could change a later paste, which is expected to start with 0 here and with 1 once the
        // clipboard holds an item.
        host.clipboard.Reset();
        host.focus = c.focus;
        run(c.command);
        EXPECT_EQ(host.log, c.calls);
    }
}

// Walks through sub-spaces with and without a parameter table: 1 leads to Templates and 3 to
// Components, while 2 and -3 must log nothing.
TEST_F(EditFixture, ParameterDeletesUseTheTableOfTheSelectedKind) {
    host.focus = ActiveControl::Parameters;
    for (const auto& [subSpace, call] : std::vector<std::pair<int, QString>>{
             {1, "EditDeleteParameter Templates"}, {3, "EditDeleteParameter Components"}, {2, ""}, {-3, ""}}) {
        host.log.clear();
        host.tree.subSpace = subSpace;
        commands.EditDelete();
        // Joining the whole log makes an empty log equal to the empty string and lets a second,
        // unexpected call break the comparison.
        EXPECT_EQ(host.log.join(""), call) << subSpace;
    }
}

TEST_F(EditFixture, CutAndPasteTakeTheSelectedObjectIntoUseFirstAndStopWhenRefused) {
    // Undoes what SetUp did, so the commands have to ask for the object before they change
    // anything.
    bObjectInUse = false;
    host.focus = ActiveControl::ProjectTree;
    commands.EditCut();  // a cut in the tree takes the object into use and does nothing else
    EXPECT_EQ(host.log, QStringList({"UseSelectedObject 1"}));

    host.log.clear();
    host.focus = ActiveControl::CodeEditor;
    // A refusal has to stop the command before it reaches the editor, so neither "editor 12" nor
    // "editor 14" may follow. Two requests are expected because the second command asks again
    // after the first was refused.
    host.panes.allowUse = false;
    commands.EditCut();
    commands.EditPaste();
    EXPECT_EQ(host.log, QStringList({"UseSelectedObject 1", "UseSelectedObject 1"}));

    host.log.clear();
    // The same paste now gets through. The request must come before the editor call, since the
    // object has to be in use before its text changes.
    host.panes.allowUse = true;
    commands.EditPaste();
    EXPECT_EQ(host.log, QStringList({"UseSelectedObject 1", "editor 14"}));

    // Copy, Delete and Select All take nothing into use; a paste of objects neither.
    host.log.clear();
    // The focus is still the code editor for these two commands and moves to the object list just
    // before the paste.
    commands.EditCopy();
    commands.EditSelectAll();
    host.focus = ActiveControl::ObjectList;
    commands.EditPaste();
    // The other entries are of no interest here, so the log is searched for the request instead of
    // being compared as a whole.
    EXPECT_FALSE(host.log.join(" ").contains("UseSelectedObject")) << host.log.join(", ").toStdString();

    // Without the panes no object can be taken into use: the command does nothing.
    host.log.clear();
    // Makes objectPanes() return a null pointer while bObjectInUse is still false, so the paste
    // needs an object in use and has nothing to ask.
    host.panesOn = false;
    host.focus = ActiveControl::CodeEditor;
    commands.EditPaste();
    EXPECT_TRUE(host.log.isEmpty());
}

// The number after the "map" prefix and its letter becomes the target folder: "mapt12" pastes into
// folder 12, and a root key such as "templates" into folder 0. The keys "make" and "mapm3" also
// turn the scripts flag to 1. For "resources" and "mapp2" no paste is made.
TEST_F(EditFixture, PasteOfObjectsTargetsTheTreesSelectedNode) {
    struct Case {
        QString key;
        int subSpace;
        QString call;
    };
    const Case cases[] = {
        {"templates", -3, "ProcessPasteTemplate 1 folder 0 copy 1 scripts 0"},
        {"make", -5, "ProcessPasteTemplate 1 folder 0 copy 1 scripts 1"},
        {"mapt12", 7, "ProcessPasteTemplate 1 folder 12 copy 1 scripts 0"},
        {"mapm3", 9, "ProcessPasteTemplate 1 folder 3 copy 1 scripts 1"},
        {"components", -4, "ProcessPasteComponent 1 folder 0 copy 1"},
        {"mapc4", 10, "ProcessPasteComponent 1 folder 4 copy 1"},
        {"resources", -7, ""},
        {"mapp2", 11, ""},
    };
    // One item is enough to turn the first number of the expected calls into 1. It is added once,
    // before the loop, and has to last for all the rows.
    host.clipboard.AddItem(5);
    // The object list's own selection plays no part.
    host.focus = ActiveControl::ObjectList;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        host.log.clear();
        host.tree.selected = c.key;
        host.tree.subSpace = c.subSpace;
        commands.EditPaste();
        // value(0) gives an empty string for an empty log, so rows without a paste compare equal
        // without a special case.
        EXPECT_EQ(host.log.value(0), c.call);
        // A paste that was carried out logs two entries, the second being the node click that the
        // command table above spells out. A key that takes no paste must not trigger that click
        // either.
        EXPECT_EQ(host.log.size(), c.call.isEmpty() ? 0 : 2);
    }
    EXPECT_EQ(host.clipboard.dicItems.Count(), 1) << "a paste keeps the clipboard for the next one";
}

TEST_F(EditFixture, ACopyFromTheListEnablesPasteAtOnceACopyFromTheTreeDoesNot) {
    // Starts with Paste disabled, so that an enabled state seen later can only come from a copy.
    host.setEnabled("mnuEditPaste", false);
    host.focus = ActiveControl::ProjectTree;
    commands.EditCopy();
    EXPECT_FALSE(host.enabled("mnuEditPaste"));
    host.focus = ActiveControl::ObjectList;
    // An empty fillIds stands for a list with nothing selected. The copy still runs, but Paste has
    // to stay disabled because the clipboard received no items.
    host.tree.fillIds = {};
    commands.EditCopy();
    EXPECT_FALSE(host.enabled("mnuEditPaste")) << "nothing was copied";
    host.tree.fillIds = {3, 4};
    commands.EditCopy();
    EXPECT_TRUE(host.enabled("mnuEditPaste"));
    EXPECT_EQ(host.clipboard.dicItems.Count(), 2);

    // A list delete that deleted nothing keeps the selection as it is.
    host.log.clear();
    // With nothing deleted, the log must end at EditDeleteObject, without the ClickSelectedNode
    // that follows a successful delete. The 2 matches the two ids in fillIds.
    host.tree.deleted = false;
    commands.EditDelete();
    EXPECT_EQ(host.log, QStringList({"FillClipboard list", "EditDeleteObject 2"}));
    EXPECT_EQ(host.clipboard.dicItems.Count(), 2) << "the delete used a clipboard of its own";
}

TEST_F(EditFixture, TextControlsCutCopyPasteAndDeleteThroughTheirOwnSelection) {
    QLineEdit description;
    QTextEdit comments;
    QTextEdit resourceComments;
    // The system clipboard is shared and may hold older text, so it is emptied before the first
    // copy is checked.
    QApplication::clipboard()->clear();

    // Copy in the resource comments copies that box's selection.
    resourceComments.setPlainText("picture of a cat");
    QTextCursor c = resourceComments.textCursor();
    // Positions 11 to 16 of "picture of a cat" enclose the five characters "a cat". The anchor is
    // set first and the second call then stretches the selection.
    c.setPosition(11);
    c.setPosition(16, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect in the box only when the cursor
    // is set back.
    resourceComments.setTextCursor(c);
    host.focus = ActiveControl::ResourceComments;
    host.widget = &resourceComments;
    commands.EditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "a cat");
    commands.EditSelectAll();  // nothing in the resource comments
    EXPECT_EQ(resourceComments.textCursor().selectedText(), "a cat");

    description.setText("short text");
    // Six characters from the start cover "short " with its trailing space, which leaves "text"
    // after the cut.
    description.setSelection(0, 6);
    host.focus = ActiveControl::Description;
    host.widget = &description;
    commands.EditCut();
    EXPECT_EQ(description.text(), "text");
    EXPECT_EQ(QApplication::clipboard()->text(), "short ");
    commands.EditSelectAll();  // nothing in the description
    EXPECT_FALSE(description.hasSelectedText());
    // With the caret at 0 and no selection, the delete removes the "t" of "text". The clipboard
    // still holds "short " from the cut, so the paste that follows gives "short ext".
    description.setCursorPosition(0);
    commands.EditDelete();  // no selection: the character after the caret
    EXPECT_EQ(description.text(), "ext");
    commands.EditPaste();
    EXPECT_EQ(description.text(), "short ext");

    // Select All in the template comments is a Ctrl+A keystroke.
    comments.setPlainText("one\ntwo");
    host.focus = ActiveControl::Comments;
    host.widget = &comments;
    commands.EditSelectAll();
    // QTextCursor::selectedText() puts a paragraph separator where the text has a line break, so
    // comparing with "one\ntwo" would fail.
    EXPECT_EQ(comments.textCursor().selectedText(), QString("one") + QChar::ParagraphSeparator + "two");
    // Everything is still selected at this point, so a delete that did reach the box would empty
    // it.
    commands.EditDelete();  // nothing in the comments
    EXPECT_EQ(comments.toPlainText(), "one\ntwo");

    QLineEdit lineNumber("120");
    // Selects the single character at position 1, so deleting the "2" of "120" leaves "10".
    lineNumber.setSelection(1, 1);
    host.focus = ActiveControl::LineNumber;
    host.widget = &lineNumber;
    commands.EditDelete();
    EXPECT_EQ(lineNumber.text(), "10");
}

namespace {

// Form_KeyDown changes its argument, so callers keep the result in a variable and look at KeyCode
// afterwards: 0 means that the window consumed the key.
platform::ui::KeyArgs key(int code, int shift) { return {code, shift}; }
// Bits that are added for combined modifiers, so Ctrl with Alt is 6.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

}  // namespace

TEST_F(EditFixture, TheWindowsKeysAreHandledInOrderAndConsumed) {
    // consumed and calls are separate because neither implies the other: Ctrl+H is consumed
    // without any call. A key whose tool is disabled is neither consumed nor acted on and so stays
    // available to the focused control.
    struct Case {
        const char* name;
        ActiveControl focus;
        int code, shift;
        std::vector<const char*> disabled;
        bool consumed;
        QStringList calls;
    };
    const Case cases[] = {
        {"Ctrl+H", ActiveControl::CodeEditor, 'H', kCtrl, {}, true, {}},
        {"Ctrl+Insert", ActiveControl::ProjectTree, 45, kCtrl, {}, true, {"FillClipboard tree"}},
        {"Shift+Delete", ActiveControl::CodeEditor, 46, kShift, {}, true, {"editor 12"}},
        {"Shift+Delete, cut disabled", ActiveControl::CodeEditor, 46, kShift, {"mnuEditCut"}, false, {}},
        {"Shift+Insert", ActiveControl::CodeEditor, 45, kShift, {}, true, {"editor 14"}},
        {"Shift+Insert, paste disabled", ActiveControl::CodeEditor, 45, kShift, {"mnuEditPaste"}, false, {}},
        {"Alt+Enter in the tree", ActiveControl::ProjectTree, 13, kAlt, {}, true, {"EditProperties"}},
        {"Alt+Enter, properties disabled", ActiveControl::CodeEditor, 13, kAlt, {"mnuEditProperties"}, false, {}},
        {"Alt+Enter in the description", ActiveControl::Description, 13, kAlt, {}, false, {}},
        {"Alt+Enter in the parameters", ActiveControl::Parameters, 13, kAlt, {}, true, {}},
        {"Alt+Left", ActiveControl::Other, 37, kAlt, {}, true, {"Back"}},
        {"Alt+Right", ActiveControl::Other, 39, kAlt, {}, true, {"Forward"}},
        {"Alt+Left, no history", ActiveControl::Other, 37, kAlt, {"mnuViewPrevious"}, false, {}},
        {"plain Delete in the editor", ActiveControl::CodeEditor, 46, 0, {}, false, {}},
        {"Ctrl+1 without hot keys", ActiveControl::Other, '1', kCtrl, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tool states live in the host and outlast a row. They are all switched on again
        // first, so that a tool disabled for one row does not affect the next.
        for (const char* k : {"mnuEditCut", "mnuEditPaste", "mnuEditProperties", "mnuViewPrevious", "mnuViewNext"})
            host.setEnabled(k, true);
        for (const char* k : c.disabled) host.setEnabled(k, false);
        host.log.clear();
        host.focus = c.focus;
        auto k = key(c.code, c.shift);
        keys.Form_KeyDown(k);
        EXPECT_EQ(k.KeyCode == 0, c.consumed);
        EXPECT_EQ(host.log, c.calls);
        // The flag must follow the Alt bit of the latest key, consumed or not. The same handler
        // serves all rows, so the plain Delete row also proves that an earlier Alt is forgotten.
        EXPECT_EQ(keys.bAltPressed, (c.shift & kAlt) != 0);
    }
}

TEST_F(EditFixture, AltEnterInTheParameterListEditsTheParameterOfTheSelectedKind) {
    host.focus = ActiveControl::Parameters;
    // Sub-space 2 has no parameter table, so nothing is edited, yet the key is consumed all the
    // same.
    for (const auto& [subSpace, call] : std::vector<std::pair<int, QString>>{
             {0, "EditParameterProperties Templates"}, {3, "EditParameterProperties Components"}, {2, ""}}) {
        host.log.clear();
        host.tree.subSpace = subSpace;
        auto k = key(13, kAlt);
        keys.Form_KeyDown(k);
        EXPECT_EQ(k.KeyCode, 0);
        EXPECT_EQ(host.log.join(""), call) << subSpace;
    }
    // An empty list: consumed, nothing edited.
    host.log.clear();
    // Sub-space 0 did produce a call in the loop above, so only the empty parameter list can
    // account for the silent result here.
    host.panes.parameters = 0;
    host.tree.subSpace = 0;
    auto k = key(13, kAlt);
    keys.Form_KeyDown(k);
    EXPECT_EQ(k.KeyCode, 0);
    EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(EditFixture, DeleteInTheTableGridDeletesTheSelectedRecordsAfterConfirmation) {
    host.focus = ActiveControl::TableGrid;
    {
        // Each block has its own scripted interaction, so an expected message belongs to exactly
        // one key press.
        lvtest::ScopedInteraction ui;
        ui->expectMessage("Delete the selected records?", platform::ui::No);
        auto k = key(46, 0);
        keys.Form_KeyDown(k);
        EXPECT_EQ(k.KeyCode, 46) << "the Delete key is not consumed";
        EXPECT_TRUE(host.log.isEmpty());
    }
    {
        lvtest::ScopedInteraction ui;
        ui->expectMessage("Delete the selected records?", platform::ui::Yes);
        // Set before the key is pressed. The expected log removes the rows one at a time, always
        // the first selected one, and ends with CancelUpdate after the last deletion.
        host.table.editMode = 2;
        auto k = key(46, kCtrl);  // whatever the modifiers
        keys.Form_KeyDown(k);
        EXPECT_EQ(host.log, QStringList({"DeleteFirstSelectedRow", "DeleteFirstSelectedRow", "CancelUpdate"}));
    }
    {
        lvtest::ScopedInteraction ui;
        ui->expectMessage("The table or query is read-only.");
        host.log.clear();
        // At least one selected row is needed to get as far as the read-only message, because
        // without rows the key is passed over silently.
        host.table.selectedRows = 1;
        host.table.updatable = false;
        auto k = key(46, 0);
        keys.Form_KeyDown(k);
        EXPECT_TRUE(host.log.isEmpty());
    }
    // No selected rows: nothing is asked.
    host.table.selectedRows = 0;
    auto k = key(46, 0);
    keys.Form_KeyDown(k);
}

TEST_F(EditFixture, AFailingKeyIsShownAndTheWindowStaysUsable) {
    // Fails in Back, the call that Alt+Left makes, to bring an exception into the key handler from
    // a subsystem.
    struct ThrowingTree : lvtest::FakeTree {
        using FakeTree::FakeTree;
        void Back() override { throw platform::Error(3021, "tree", "No current record."); }
    };
    ThrowingTree tree(host.log);
    lvtest::ScopedInteraction ui;
    ui->expectMessage("No current record.");
    // The host hands out its own tree; this one replaces it for the call.
    struct Host : lvtest::EditHost {
        mainwindow::IProjectTree* t = nullptr;
        mainwindow::IProjectTree* projectTree() const override { return t; }
    };
    Host other;
    other.t = &tree;
    EditCommands c(other);
    KeyboardShortcuts k(other, c);
    auto args = key(37, kAlt);
    // The exception has to end inside Form_KeyDown and become a message. If it escaped, the test
    // would fail at this call.
    k.Form_KeyDown(args);
    EXPECT_EQ(ui->messages().value(0).title, "Lumivarde 4.0");
}
