// Bringing objects into use and releasing them within one run, on a real project.
#include "LockingFixture.h"

#include "platform/engine/EngineTemplates.h"
#include "store/ObjectFileRows.h"

#include "support/FileSizeLimit.h"

#include <QFile>

namespace {

class ObjectLocking : public lvtest::LockingFixture {
protected:
    // Makes beginRun and endRun callable from a test, which can then switch the running state on
    // and off around a single step.
    struct RunningEngine : lvengine::EngineTemplates {
        void start() { beginRun(); }
        void stop() { endRun(); }
    };
    QString keyOf(const char* prefix, int id) { return QLatin1String(prefix) + QString::number(id); }
};

}  // namespace

TEST_F(ObjectLocking, TakingIntoUseLocksTheRowAndRefreshesThePane) {
    const int id = add(table("Templates"), {{"Name", "Home"}, {"Code", "stored"}, {"CommentRTF", "{\\rtf1 c}"},
                                            {"Description", "Start"}, {"Type", 0}});
    host.open(keyOf("tId=", id));
    // Set to differ from the row, so that the checks below prove that taking the object into use
    // reads the stored fields again.
    host.code = "stale";  // what an earlier fill left
    host.description = "old";
    ASSERT_TRUE(inUse.UseSelectedObject(panes::UnlockCode));
    EXPECT_TRUE(bObjectInUse);
    EXPECT_EQ(sObjectInUseKey, keyOf("tId=", id));
    EXPECT_EQ(stored("Templates", id, "UserProcessId"), "this-run");
    EXPECT_EQ(stored("Templates", id, "UserName"), "Tester");
    EXPECT_EQ(host.code, "stored");
    EXPECT_EQ(host.description, "Start");
    EXPECT_FALSE(host.templateLocked);
    EXPECT_EQ(host.states["mnuEditUnlockEditPane"], 1);
    EXPECT_EQ(host.names["mnuEditUnlockEditPane"], "Lock Edit Pane");
    EXPECT_TRUE(host.enabled["mnuFileSaveCurrentObject"]);
    EXPECT_EQ(host.userPanel, "Edited by Tester ");
    // A second gesture on the same object: at once, nothing asked.
    EXPECT_TRUE(inUse.UseSelectedObject(panes::UnlockComments));
    // Another object while this one is in use is not "already in use".
    const int other = addTemplate("Other", "x");
    // show and not open: only the selection and the tag move, while the first object stays in use.
    host.show(keyOf("tId=", other));
    // The refusal is silent, and the other row must stay without a lock. The empty message list at
    // the end covers this call and the repeated one before it.
    EXPECT_FALSE(inUse.UseSelectedObject(panes::UnlockCode));
    EXPECT_EQ(stored("Templates", other, "UserProcessId"), "");
    EXPECT_TRUE(ui->take().isEmpty());
}

TEST_F(ObjectLocking, Refusals) {
    const int id = addTemplate("Home", "code");
    host.open(keyOf("tId=", id));

    RunningEngine engine;
    host.engine = &engine;
    engine.start();
    EXPECT_FALSE(inUse.UseSelectedObject(panes::UnlockCode));
    EXPECT_TRUE(ui->take().isEmpty());  // silently
    // The tool is already pressed when its command runs. The command explains the refusal, unlike
    // the silent call above, and has to set the tool back to 0.
    host.states["mnuEditUnlockEditPane"] = 1;
    release.EditUnlockEditPane();
    EXPECT_EQ(ui->take(), "This object cannot be edited because the publication engine is running.");
    EXPECT_EQ(host.states["mnuEditUnlockEditPane"], 0);
    // The engine has to stop here, or the next refusal would come from it and not from the lock of
    // the other process.
    engine.stop();

    // Writes the lock straight into the row, as another process would. The name stored with it is
    // the one the message has to show.
    GlobalRoutines::objProject()->Database()->Execute(
        QStringLiteral("update Templates set UserProcessId='other', UserName='Bob' where Id=%1;").arg(id));
    EXPECT_FALSE(inUse.UseSelectedObject(panes::UnlockCode));
    EXPECT_EQ(ui->take(), "This object is currently edited by Bob");
    EXPECT_TRUE(host.templateLocked);
    EXPECT_FALSE(bObjectInUse);
}

TEST_F(ObjectLocking, AStaleNodeIsDroppedWithItsBreakpoint) {
    const int id = addTemplate("Home", "code");
    host.open(keyOf("tId=", id));
    RunningEngine engine;
    host.engine = &engine;
    // Breakpoints are found by sub-space and id, and 0 is the sub-space of templates, as SubSpace
    // returns it for a tId key.
    engine.Breakpoints().Add(0, id);
    // The row goes while its node is still shown, so the loss is noticed only at the next attempt
    // to take the object into use.
    GlobalRoutines::objProject()->Database()->Execute(QStringLiteral("delete from Templates where Id=%1;").arg(id));
    EXPECT_FALSE(inUse.UseSelectedObject(panes::UnlockCode));
    EXPECT_EQ(ui->take(), "This object does no longer exist.");
    EXPECT_EQ(host.removed, QStringList{keyOf("tId=", id)});
    EXPECT_EQ(host.clicks, 1);
    EXPECT_FALSE(engine.Breakpoints().Exists(0, id));
}

TEST_F(ObjectLocking, ExternalFileStatesDecideWhichChangesMayStart) {
    // A missing file: changes of the content are refused with the path, the pane's own
    // command is allowed.
    const int id = add(table("Templates"), {{"Name", "Ext"}, {"Code", "cached"}, {"Type", 0}, {"IsExternal", true},
                                            {"ExternalFilename", "missing.lvo"}});
    host.open(keyOf("tId=", id));
    ui->take();
    EXPECT_FALSE(inUse.UseSelectedObject(panes::UnlockCode));
    const QString shown = ui->take();
    EXPECT_TRUE(shown.startsWith("The external object \\n" + dir.filePath("missing.lvo") + "\\ncannot be found"))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("displayed instead.")) << shown.toStdString();
    // The same object and the same missing file as above, with only the kind of change being
    // different. The row is locked this time, although nothing in the pane can be typed into.
    ASSERT_TRUE(inUse.UseSelectedObject(panes::UnlockPane));
    // The file could not be read: the fields stay read-only while the row is locked.
    EXPECT_TRUE(host.templateLocked);
    // Saving it cannot rewrite a file in a missing folder: that is said, the row is saved.
    GlobalRoutines::objProject()->Database()->Execute(
        QStringLiteral("update Templates set ExternalFilename='nofolder/x.lvo' where Id=%1;").arg(id));
    host.code = "typed";
    ui->answers = {platform::ui::Yes};
    EXPECT_TRUE(release.ReleaseCurrentObject(false, true));
    EXPECT_TRUE(ui->take().contains(" could not be written."));
    // The failed file must not cost the user the text: the typed code is in the row even though
    // the message reported the file.
    EXPECT_EQ(stored("Templates", id, "Code"), "typed");
}

TEST_F(ObjectLocking, SaveKeepsTheObjectAndReleaseWithoutSaveRestoresTheStoredFields) {
    const int id = add(table("Templates"), {{"Name", "Home"}, {"Code", "stored"}, {"CommentRTF", "{\\rtf1 c}"},
                                            {"Description", "Start"}, {"Type", 0}});
    host.open(keyOf("tId=", id));
    ASSERT_TRUE(inUse.UseSelectedObject(panes::UnlockCode));
    host.code = "first edit";
    host.description = "New";
    // The host does not derive one comment form from the other, so both are set as a box would
    // supply them.
    host.commentsText = "plain";
    host.commentsRTF = "{\\rtf1 plain}";
    // The first argument keeps the object in use after the release, and the second saves it. The
    // later calls with false and false give the object up and discard the edits.
    ASSERT_TRUE(release.ReleaseCurrentObject(true, true));
    EXPECT_TRUE(bObjectInUse);
    EXPECT_EQ(host.userPanel, "Edited by Tester ");
    EXPECT_EQ(stored("Templates", id, "Code"), "first edit");
    EXPECT_EQ(stored("Templates", id, "Description"), "New");
    EXPECT_EQ(stored("Templates", id, "Comment"), "plain");
    EXPECT_EQ(stored("Templates", id, "UserProcessId"), "this-run");
    // Code that differs from the stored code under this run's own lock asks nothing.
    host.code = "second edit";
    host.description = "Newer";
    ui->answers = {platform::ui::Yes};
    ASSERT_TRUE(release.ReleaseCurrentObject(false, false));
    // The queued Yes is still there, which proves that no question was asked: a question would
    // have taken it from the queue.
    EXPECT_EQ(ui->answers.size(), 1u);
    // The fields go back to the last saved state, not to the state in which the object was first
    // opened.
    EXPECT_EQ(host.code, "first edit");
    EXPECT_EQ(host.description, "New");
    EXPECT_EQ(stored("Templates", id, "UserProcessId"), "");
    EXPECT_EQ(host.userPanel, "Not edited");
    EXPECT_TRUE(host.templateLocked);
    EXPECT_FALSE(bObjectInUse);
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(ObjectLocking, ReleaseWithoutSaveWritesNoExternalFile) {
    const QString file = dir.filePath("home.lvo");
    const int id = add(table("Templates"), templateFields(file));
    auto rs = table("Templates");
    vellumkit::VellumFileName written;
    // Writes the file from the row first, so that there is a known content to compare with after
    // each release.
    ASSERT_TRUE(GlobalRoutines::WriteObjectFile(*rs, written, false, true));
    const QByteArray before = bytesOf(file);
    host.open(keyOf("tId=", id));
    ASSERT_TRUE(inUse.UseSelectedObject(panes::UnlockCode));
    host.code = "changed";
    ASSERT_TRUE(release.ReleaseCurrentObject(false, false));
    EXPECT_EQ(bytesOf(file), before);
    // Saving rewrites it from the row.
    ASSERT_TRUE(inUse.UseSelectedObject(panes::UnlockCode));
    host.code = "changed";
    ASSERT_TRUE(release.ReleaseCurrentObject(false, true));
    EXPECT_NE(bytesOf(file), before);
    EXPECT_TRUE(bytesOf(file).contains("changed"));
}

TEST_F(ObjectLocking, ResourceSizesOutsideTheirRangeAreRefusedBeforeTheRowOpens) {
    const int id = add(table("Resources"), {{"Name", "Logo"}, {"Width", 10}, {"Height", 20}, {"Tooltip", "t"}});
    host.open(keyOf("pId=", id));
    ASSERT_TRUE(inUse.UseSelectedObject(panes::UnlockWidth));
    EXPECT_FALSE(host.resourceLocked);
    // The cases are one below the range, one above it, a word and a fraction. Height stays at its
    // stored 20, so only the width can cause the refusal.
    for (const char* width : {"-1", "32768", "ten", "1.5"}) {
        host.width = width;
        EXPECT_FALSE(release.ReleaseCurrentObject(false, true)) << width;
        EXPECT_EQ(ui->take(), "The width and the height must be whole numbers from 0 to 32767.");
        // A refused save must keep the object in use and the row unchanged, so that the user can
        // correct the value. The loop relies on this, as it takes the object into use only once.
        EXPECT_TRUE(bObjectInUse);
        EXPECT_EQ(stored("Resources", id, "Width"), "10");
    }
    // The upper limit itself is accepted, and an empty height is allowed and stored as empty.
    host.width = "32767";
    host.height = "";
    host.tooltip = "Tip";
    ASSERT_TRUE(release.ReleaseCurrentObject(false, true));
    EXPECT_EQ(stored("Resources", id, "Width"), "32767");
    EXPECT_EQ(stored("Resources", id, "Height"), "");
    EXPECT_EQ(stored("Resources", id, "Tooltip"), "Tip");
    EXPECT_TRUE(host.resourceLocked);
}

TEST_F(ObjectLocking, ADeletedRowAtSaveBacksTheCodeUpFirst) {
    const int id = addTemplate("Home", "stored");
    const QString key = keyOf("tId=", id);
    host.open(key);
    ASSERT_TRUE(inUse.UseSelectedObject(panes::UnlockCode));
    host.code = "typed";
    // Deleted while this run holds the object, so the typed code exists only in the pane when the
    // save begins.
    GlobalRoutines::objProject()->Database()->Execute(QStringLiteral("delete from Templates where Id=%1;").arg(id));
    EXPECT_FALSE(release.ReleaseCurrentObject(false, true));
    // take joins the messages with tabs, so splitting gives them back in order. The copy has to be
    // reported first, before the object is dropped from the tree.
    const QStringList shown = ui->take().split('\t');
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith("A copy of the code can be found in: "));
    EXPECT_EQ(shown[1], "This object was deleted by another process.");
    EXPECT_EQ(backupText(QString::number(id) + "-Home.txt"), "typed");
    EXPECT_EQ(host.removed, QStringList{key});
    EXPECT_EQ(host.clicks, 1);
    // The save failed, yet the object is no longer in use, because there is no row left to hold a
    // lock on.
    EXPECT_FALSE(bObjectInUse);
}

TEST_F(ObjectLocking, BackupsNeverReplaceAnEarlierOneAndStayInTheProjectFolder) {
    // The repeated name shows the numbering: the second copy gets (2) and the first stays. In the
    // third, the slash, the backslash and the colon each become an underscore, so the name cannot
    // lead into another folder.
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {{"Home", "7-Home.txt"}, {"Home", "7-Home (2).txt"}, {"a/b\\c:d", "7-a_b_c_d.txt"}};
    for (const auto& c : cases) {
        const QString path = panes::ObjectRelease::BackupCode(QStringLiteral("code of ") + c.name, 7, c.name);
        EXPECT_EQ(path, dir.filePath(c.file));
        EXPECT_EQ(ui->take(), "A copy of the code can be found in: " + dir.filePath(c.file));
        // Only the file name is altered. The text inside keeps every character, and the first copy
        // is checked before the second is made.
        EXPECT_EQ(backupText(c.file), QStringLiteral("code of ") + c.name);
    }
}

TEST_F(ObjectLocking, ACopyGoesWhereThereIsRoomAndNoPartOfOneIsLeft) {
    // The project folder has gone (a drive that dropped out): the user's temporary folder.
    const QString folder = dir.path(), moved = dir.path() + "-moved";
    // Renaming the folder makes the project's path invalid without losing the project. It is
    // renamed back right after the call, because later steps need it in place.
    ASSERT_TRUE(QDir().rename(folder, moved));
    const QString path = panes::ObjectRelease::BackupCode(QStringLiteral("typed code"), 7, QStringLiteral("Home"));
    ASSERT_TRUE(QDir().rename(moved, folder));
    const QString expected = QDir::tempPath() + "/7-Home.txt";
    EXPECT_EQ(path, expected);
    EXPECT_EQ(ui->take(), "A copy of the code can be found in: " + expected);
    EXPECT_EQ(bytesOf(expected), "typed code");
    // A copy left here would make the next run of this test find the name taken and get a numbered
    // one.
    QFile::remove(expected);

    // No folder takes the copy whole (the disk is full): each is named, none keeps a part.
    QString none = QStringLiteral("not tried");
    {
        // The limit of 1000 bytes is well below the 5000 characters of code, so each attempt
        // starts a file and fails partway. The inner block ends the limit before the checks run.
        const lvtest::FileSizeLimit full(1000);
        ASSERT_TRUE(full.set());
        none = panes::ObjectRelease::BackupCode(QString(5000, QLatin1Char('x')), 8, QStringLiteral("Big"));
    }
    EXPECT_EQ(none, QString());
    const QString said = ui->take();
    EXPECT_TRUE(said.startsWith("A copy of the code could not be written to: " + dir.filePath("8-Big.txt"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::tempPath() + "/8-Big.txt"));
    // The pattern also matches numbered names, so a partial copy under any of them would be found
    // in the three folders.
    for (const QString& place : {dir.path(), QDir::tempPath(), QDir::homePath()})
        EXPECT_EQ(QDir(place).entryList({"8-Big*"}, QDir::Files), QStringList()) << place.toStdString();
}

TEST_F(ObjectLocking, ReleaseCurrentClearsAnotherRunsLockAfterItsQuestion) {
    const int id = addTemplate("Home", "stored");
    host.open(keyOf("tId=", id));
    GlobalRoutines::objProject()->Database()->Execute(
        QStringLiteral("update Templates set UserProcessId='gone', UserName='Bob' where Id=%1;").arg(id));
    // No must leave the foreign lock as it is. The next call asks again, and only Yes clears it.
    ui->answers = {platform::ui::No};
    release.FileReleaseCurrent();
    EXPECT_EQ(stored("Templates", id, "UserProcessId"), "gone");
    ui->answers = {platform::ui::Yes};
    release.FileReleaseCurrent();
    EXPECT_EQ(stored("Templates", id, "UserProcessId"), "");
    // Releasing another run's lock touches the lock alone. The stored code has to stay, since the
    // pane's text was never an edit of this run.
    EXPECT_EQ(stored("Templates", id, "Code"), "stored");
    EXPECT_TRUE(ui->take().startsWith("Are you sure you want to release this object?"));
}
