// Filling the template and component pane from a real project's rows and object files.
#include "LockingFixture.h"

#include "panes/TemplatePaneFill.h"
#include "projectwizards/frmMsgBoxExternal.h"
#include "store/ObjectFileRows.h"
#include "store/ParameterDumps.h"

namespace {

class TemplatePaneFill : public lvtest::LockingFixture {
protected:
    // The key is both selected in the host and passed to the click. With quiet set, the notice
    // about a missing object file is left out.
    void fill(const QString& key, bool quiet = false) {
        host.selected = key;
        panes::processTemplateComponentClick(host, inUse, key, quiet);
    }
    // Joins prefix and row id: "tId=" leads to a row of Templates, "cId=" to one of Components.
    QString key(const char* prefix, int id) { return QLatin1String(prefix) + QString::number(id); }
};

}  // namespace

TEST_F(TemplatePaneFill, ATemplateFromItsRow) {
    const QString params = lvtest::parameterDump("Width");
    const int id = add(table("Templates"), {{"Name", "Home"}, {"Code", "<html>"}, {"Type", 0}, {"Parameters", params},
                                            {"DefaultSyntax", 3}, {"Comment", "c"}, {"CommentRTF", "{\\rtf1 c}"},
                                            {"Description", "Start"}, {"HadErrors", false},
                                            {"LastGenerated", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))}});
    // Starts unlocked, so that the true expected below can only come from the fill.
    host.templateLocked = false;
    fill(key("tId=", id));
    EXPECT_EQ(host.section, "template");
    EXPECT_TRUE(host.templateLocked);
    EXPECT_EQ(host.code, "<html>");
    EXPECT_EQ(host.codeTag, key("tId=", id));
    // One dump feeds two places, the syntax colouring of the editor and the parameter list.
    EXPECT_EQ(host.syntaxParameters, params);
    EXPECT_EQ(host.parameterList, params);
    EXPECT_EQ(host.defaultSyntax, 3);
    EXPECT_EQ(host.commentsRTF, "{\\rtf1 c}");
    EXPECT_TRUE(host.hasComment);
    EXPECT_EQ(host.description, "Start");
    EXPECT_EQ(host.title, "     Home");
    EXPECT_EQ(host.titleImage, "template");
    EXPECT_FALSE(host.labelsVisible);
    // HadErrors is false, which gives this wording. Only the fixed start and the three closing
    // blanks are checked; the date between them is left open.
    EXPECT_TRUE(host.published.startsWith("Last published: ")) << host.published.toStdString();
    EXPECT_TRUE(host.published.endsWith("   "));
    EXPECT_EQ(host.userPanel, "Not edited");
    // A history entry is the key, a blank and the name, so row 1 would give "tId=1 Home".
    EXPECT_EQ(host.history, QStringList{key("tId=", id) + " Home"});
    EXPECT_EQ(host.runningTab, "hidden");
    EXPECT_TRUE(host.enabled["mnuEditUnlockEditPane"]);
}

TEST_F(TemplatePaneFill, ScriptsComponentsAndPanels) {
    // A row of Type 1 is expected to show default syntax 0 in spite of the stored 3, and to keep
    // the file labels hidden although IsExternal is set. The name is empty, so the title is only
    // its five leading blanks.
    const int script = add(table("Templates"), {{"Name", ""}, {"Type", 1}, {"DefaultSyntax", 3}, {"IsExternal", true},
                                                {"ExternalFilename", "x.lvo"}});
    fill(key("tId=", script), true);
    EXPECT_FALSE(host.labelsVisible);
    EXPECT_EQ(host.defaultSyntax, 0);
    EXPECT_EQ(host.title, "     ");
    EXPECT_EQ(host.published, "Attempt to publish:  (there were errors)  ");  // HadErrors empty
    const int component = add(table("Components"), {{"Name", "Box"}, {"Code", "c"}});
    fill(key("cId=", component));
    EXPECT_EQ(host.published, "");
    // A row locked by another run: read-only, its user in the status bar.
    GlobalRoutines::objProject()->Database()->Execute(
        QStringLiteral("update Components set UserProcessId='x', UserName='Bob' where Id=%1;").arg(component));
    // Unlocked again by hand, as the fill before has already locked the pane and would hide a
    // missing lock here.
    host.templateLocked = false;
    fill(key("cId=", component));
    EXPECT_TRUE(host.templateLocked);
    EXPECT_EQ(host.userPanel, "Edited by Bob ");
    // A break mark left by the last run.
    host.breakMarks[key("cId=", component)] = "1";
    // The mark is looked up by the object's key. With one present the running tab reads "last
    // error", where a template without one gets "hidden".
    fill(key("cId=", component));
    EXPECT_EQ(host.runningTab, "last error");
}

// The code editor's handlers may move the shared cursor while the code goes in: the rest of
// the pane still comes from the shown object's row.
TEST_F(TemplatePaneFill, TheRestComesFromTheObjectsRowWhereverTheEditorLeftTheCursor) {
    const int a = add(table("Templates"), {{"Name", "A"}, {"Code", "a"}, {"Type", 0}, {"Description", "first"}});
    const int b = add(table("Templates"), {{"Name", "B"}, {"Code", "b"}, {"Type", 0}, {"Description", "second"}});
    // Moves the shared Templates cursor to B at the moment the code of A is set. A fill that went
    // on reading at the cursor would then show "second" and the title of B.
    host.onCodeSet = [&] { MiscInterfaceFunctions::SeekExistingRecord(*GlobalRoutines::objProject()->Templates(), b, false); };
    fill(key("tId=", a));
    // The hook refers to a local variable of this test and is taken out once the fill it was meant
    // for is over.
    host.onCodeSet = nullptr;
    EXPECT_EQ(host.code, "a");
    EXPECT_EQ(host.description, "first");
    EXPECT_EQ(host.title, "     A");
    EXPECT_EQ(host.codeTag, key("tId=", a));
}

// Each fill has to keep the caret of the object being left and put back that of the object being
// shown. A is left at 7, B starts at 0 and is left at 3, A returns with 7 and B with 3.
TEST_F(TemplatePaneFill, TheCaretOfEachObjectComesBack) {
    const int a = addTemplate("A", "first object's code");
    const int b = addTemplate("B", "second");
    fill(key("tId=", a));
    host.caret = 7;
    fill(key("tId=", b));
    EXPECT_EQ(host.caret, 0);
    host.caret = 3;
    fill(key("tId=", a));
    EXPECT_EQ(host.caret, 7);
    fill(key("tId=", b));
    EXPECT_EQ(host.caret, 3);
}

TEST_F(TemplatePaneFill, ExternalObjects) {
    // Missing file: the cached code and the row's fields, the notice unless quiet.
    const int missing = add(table("Templates"), {{"Name", "Gone"}, {"Code", "cached"}, {"Type", 0}, {"IsExternal", true},
                                                 {"ExternalFilename", "gone.lvo"}, {"Description", "row"}});
    // The flag is static and outlives a single test, so it is reset here; if it were still set,
    // the notice expected below would not appear.
    frmMsgBoxExternal::bDontShowNotFound = false;
    fill(key("tId=", missing));
    EXPECT_EQ(ui->modals, QStringList{"frmMsgBoxExternal"});
    EXPECT_EQ(host.code, "cached");
    EXPECT_EQ(host.description.toStdString(), "row") << host.code.toStdString() << "|" << host.title.toStdString();
    EXPECT_TRUE(host.labelsVisible);
    EXPECT_EQ(host.labelRights, "(file not found)");
    EXPECT_TRUE(host.labelsEmphasised);
    // Emptied so that the quiet fill of the same object is judged on its own.
    ui->modals.clear();
    fill(key("tId=", missing), true);
    EXPECT_TRUE(ui->modals.isEmpty());

    // A readable file: its fields win over the row's cached copies.
    const QString file = dir.filePath("home.lvo");
    const int id = add(table("Templates"), templateFields(file));
    vellumkit::VellumFileName written;
    ASSERT_TRUE(GlobalRoutines::WriteObjectFile(*table("Templates"), written, false, true));
    // Changes the row only, after the file was written. Row and file now differ ("stale" and 1
    // against "Start page" and 3), so the values shown tell which of the two was read.
    GlobalRoutines::objProject()->Database()->Execute(
        QStringLiteral("update Templates set Description='stale', DefaultSyntax=1 where Id=%1;").arg(id));
    fill(key("tId=", id));
    EXPECT_EQ(host.description, "Start page");
    EXPECT_EQ(host.defaultSyntax, 3);
    EXPECT_EQ(host.labelRights, "(read/write)");
    EXPECT_FALSE(host.labelsEmphasised);
}

// The fill sets the code before the parameter list and the remaining fields. A failure at the list
// therefore leaves B with its own code and key, but with an empty description and comment instead
// of those of A.
TEST_F(TemplatePaneFill, AFailingStepLeavesNoOtherObjectsValuesAndThePaneUnusable) {
    const int a = add(table("Templates"), {{"Name", "A"}, {"Code", "a code"}, {"Description", "A's"}, {"Type", 0}});
    const int b = add(table("Templates"), {{"Name", "B"}, {"Code", "b code"}, {"Description", "B's"}, {"Type", 0}});
    // A is shown completely first, so that there are old values which could be left standing.
    fill(key("tId=", a));
    ASSERT_EQ(host.description, "A's");
    host.throwOnParameterList = true;
    // Takes away what the first fill reported, leaving only the message of the failing one.
    ui->take();
    fill(key("tId=", b));
    EXPECT_EQ(ui->take().toStdString(), "An error occurred while showing this object.\\nInternal error: The list is broken.");
    EXPECT_EQ(host.code, "b code");
    EXPECT_EQ(host.description, "");
    EXPECT_EQ(host.commentsRTF, "");
    EXPECT_EQ(host.codeTag, key("tId=", b));
    // A half-filled pane must refuse the lock, since saving it could store the empty description
    // over that of B. The row is not marked as in use either.
    EXPECT_FALSE(inUse.UseSelectedObject(panes::UnlockCode));
    EXPECT_EQ(stored("Templates", b, "UserProcessId"), "");
    host.throwOnParameterList = false;
    // The refusal lasts only until a fill succeeds: the same object shown again without the error
    // can be locked.
    fill(key("tId=", b));
    EXPECT_TRUE(inUse.UseSelectedObject(panes::UnlockCode));
}
