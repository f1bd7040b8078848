// Renaming in place on a real project file: which nodes may be edited, the refused names, the
// stored name, the reference question, the object file of an external object, and another
// process's lock on the row.
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "store/MiscInterfaceFunctions.h"
#include "tree/Renaming.h"
#include "tree/TreeFixture.h"
#include "PeerProcess.h"

#include <QFile>

using namespace lvtest;

namespace {

// Drives an in-place rename by raising the tree view's own label-edit events, then reads the name
// back from the project file. SetUp adds its rows before it builds the tree, and the Ids it keeps
// give both the node keys and the rows to read. A rename is begin followed by end; a test that
// needs something to happen in between, such as a moved selection or a lock, calls the two itself.
// A true Cancel from end means that the node keeps its old caption.
class RenameTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        folder = add(project().TemplateFolders(), {{"Name", "Pages"}, {"FolderId", 0}});
        foo = add(project().Templates(), {{"Name", "Foo"}, {"Type", 0}, {"FolderId", 0}});
        bar = add(project().Templates(), {{"Name", "Bar"}, {"Type", 2}, {"FolderId", 0}});
        comp = add(project().Components(), {{"Name", "comp"}});
        pic = add(project().Resources(), {{"Name", "pic"}});
        db = add(project().Databases(), {{"Name", "db"}, {"Type", 0}, {"Filename", "none.db"}});
        // The nodes come from the rows, so the tree is built last. A failure here also keeps the
        // test body from running.
        ASSERT_TRUE(build());
    }
    QString name(const char* table, int id) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select Name from %1 where Id=%2").arg(table).arg(id),
                                                      dao::dbOpenSnapshot);
        // A folder may have an empty name, so a row that is gone reads as "(none)" to tell the two
        // apart.
        return rs->Eof() ? QStringLiteral("(none)") : rs->Fields(0).AsText();
    }
    // Selects the node and ends an in-place edit with the text; the event's Cancel.
    bool rename(const QString& key, std::optional<QString> text) {
        // A failed assertion in begin leaves only begin, so end still runs after it.
        begin(key);
        return end(text);
    }
    // The edit of the node's caption starts, and ends with the text.
    void begin(const QString& key) {
        projectTree->ClickSelectedNode(key, false, false);
        bool cancel = false;
        tvw.BeforeLabelEdit(cancel);
        ASSERT_FALSE(cancel);
    }
    bool end(std::optional<QString> text) {
        bool cancel = false;
        tvw.AfterLabelEdit(cancel, text);
        return cancel;
    }
    // An allowed edit is left running, because nothing here ends it; the next call selects its
    // node while it is still open.
    bool mayEdit(const QString& key) {
        projectTree->ClickSelectedNode(key, false, false);
        bool cancel = false;
        tvw.BeforeLabelEdit(cancel);
        return !cancel;
    }
    QString tId(int id) { return QStringLiteral("tId=%1").arg(id); }
    int folder = 0, foo = 0, bar = 0, comp = 0, pic = 0, db = 0;
};

TEST_F(RenameTest, OnlyObjectsTakenIntoUseFoldersAndDatabasesMayBeEdited) {
    ScopedInteraction script;
    const struct {
        QString key;
        bool allowed;
    } cases[] = {{"project", false},          {"templates", false},        {"make", false},
                 {"databases", false},        {"deletedtemplates", false}, {QStringLiteral("mapt%1").arg(folder), true},
                 {QStringLiteral("dbId=%1").arg(db), true}, {tId(foo), true}};
    for (const auto& c : cases) EXPECT_EQ(mayEdit(c.key), c.allowed) << c.key.toStdString();
    // The last case, the template foo, left its edit open. The default of true makes the check
    // fail as well if the host holds no entry for this tool.
    EXPECT_FALSE(host.tools.value("mnuEditDelete", true));  // off while the edit runs
    // foo was allowed a moment ago, so this refusal comes from the host's answer alone.
    host.useAnswer = false;
    EXPECT_FALSE(mayEdit(tId(foo)));
    host.useAnswer = true;
    // A drag blocks the edit even of the folder, which the table above allows.
    projectTree->bDragging = true;
    EXPECT_FALSE(mayEdit(QStringLiteral("mapt%1").arg(folder)));
}

TEST_F(RenameTest, RefusedNamesKeepTheOldCaption) {
    ScopedInteraction script;
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "contains illegal characters and cannot be empty"},
        {"My Page.html", "Illegal characters are:  '\"{}<>%()&![]\\/|=,.;:*&^$#@~`-"},
        {"a{{b", "contains illegal characters"},
        {"bar", "This name already exists"},
    };
    // The last case differs from the stored name Bar only in letter case, and that template has
    // another Type than foo; it still counts as a duplicate.
    for (const auto& c : cases) {
        script->expectMessage(QString::fromUtf8(c.message));
        EXPECT_TRUE(rename(tId(foo), QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(name("Templates", foo), "Foo");
    }
    // A delimiter of legal characters, read afresh.
    project().setTagStart("ZZ");
    script->expectMessage("contains illegal characters");
    EXPECT_TRUE(rename(tId(foo), QStringLiteral("aZZb")));
    project().setTagStart("{{");
    // Text left here would be a message that was expected but not shown.
    EXPECT_EQ(script->pending(), "");
    // Esc: nothing is asked or written.
    EXPECT_TRUE(rename(tId(foo), std::nullopt));
    EXPECT_EQ(name("Templates", foo), "Foo");
}

TEST_F(RenameTest, ANewNameIsStoredAndReferencesMayFollow) {
    ScopedInteraction script;
    // The cases run in order and build on each other: the second finds A_b+c? already stored, and
    // the third changes only its letter case.
    const struct {
        QString key;
        const char* table;
        int id;
        const char* text;
        bool asked;
    } cases[] = {
        {tId(foo), "Templates", foo, "A_b+c?", true},
        {tId(foo), "Templates", foo, "A_b+c?", false},  // the same text asks nothing
        {tId(foo), "Templates", foo, "a_B+c?", true},   // letter case alone is a change
        {QStringLiteral("cId=%1").arg(comp), "Components", comp, "Widget", true},
        {QStringLiteral("pId=%1").arg(pic), "Resources", pic, "logo", true},
        {QStringLiteral("dbId=%1").arg(db), "Databases", db, "shop", true},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        EXPECT_FALSE(rename(c.key, QString::fromLatin1(c.text))) << c.text;
        EXPECT_EQ(name(c.table, c.id), c.text);
        EXPECT_EQ(host.calls.contains("AskUpdateReferences"), c.asked) << c.text;
        // The host hears of one modification even in the second case, where the text stays the
        // same.
        EXPECT_EQ(host.calls.filter("modify ").size(), 1) << c.text;
    }
    // The loop clears only calls, so references gathers five entries from the six cases. Each
    // holds the old name, the new name and a number that goes with the table: 1 for Templates, 0
    // for Components, 2 for Resources and 3 for Databases.
    EXPECT_EQ(host.references,
              QStringList({"Foo A_b+c? 1", "A_b+c? a_B+c? 1", "comp Widget 0", "pic logo 2", "db shop 3"}));
}

TEST_F(RenameTest, ANewObjectsFirstNameAsksNothing) {
    ScopedInteraction script;
    begin(tId(foo));
    // With this flag up, end skips the question that a rename of foo asks in the test above, and
    // puts the flag back to false.
    projectTree->bNewObjectLabelEdit = true;
    EXPECT_FALSE(end(QStringLiteral("Fresh")));
    EXPECT_FALSE(host.calls.contains("AskUpdateReferences"));
    EXPECT_FALSE(projectTree->bNewObjectLabelEdit);
}

TEST_F(RenameTest, AnEditEndingAfterTheSelectionMovedRenamesItsOwnNode) {
    ScopedInteraction script;
    begin(QStringLiteral("mapt%1").arg(folder));
    // The edit belongs to the node it began on. Going by the selection would give the folder's new
    // name to the template.
    projectTree->ClickSelectedNode(tId(foo), false, false);
    EXPECT_FALSE(end(QStringLiteral("New Folder")));
    EXPECT_EQ(name("TemplateFolders", folder), "New Folder");
    EXPECT_EQ(name("Templates", foo), "Foo");
    EXPECT_TRUE(end(QStringLiteral("late")));  // no edit running any more
}

TEST_F(RenameTest, FolderNamesAreStoredAsTyped) {
    ScopedInteraction script;
    // The empty text, which a template refuses, is stored for a folder.
    for (const char* text : {"", "two words", "Pages"}) {
        EXPECT_FALSE(rename(QStringLiteral("mapt%1").arg(folder), QString::fromLatin1(text)));
        EXPECT_EQ(name("TemplateFolders", folder), text);
    }
}

TEST_F(RenameTest, AnExternalTemplatesFileFollowsItsName) {
    // A server-script template kept in a file beside the project.
    PeerProcess peer(path);
    // The row changes after the tree was built, so the rename has to go by the row as it is now.
    // The answer "ok 1" means that one row was updated.
    ASSERT_TRUE(peer.sql(QStringLiteral("UPDATE Templates SET IsExternal=1, ExternalFilename='bar.lmvt' WHERE Id=%1").arg(bar))
                    .startsWith("ok 1"));
    ScopedInteraction script;
    EXPECT_FALSE(rename(tId(bar), QStringLiteral("Baz")));
    // The relative name is resolved against the project's folder, and the file exists only because
    // the rename wrote it.
    QFile file(dir.filePath("bar.lmvt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Baz"));

    // The folder "missing" was never made, so no file can be created in it.
    ASSERT_TRUE(peer.sql(QStringLiteral("UPDATE Templates SET ExternalFilename='%1' WHERE Id=%2")
                             .arg(dir.filePath("missing/bar.lmvt"))
                             .arg(bar))
                    .startsWith("ok 1"));
    script->expectMessage("could not be written");
    // A failed write is reported but does not cancel the rename: the row takes the new name all
    // the same.
    EXPECT_FALSE(rename(tId(bar), QStringLiteral("Qux")));
    EXPECT_EQ(name("Templates", bar), "Qux");
    EXPECT_EQ(script->pending(), "");
}

TEST_F(RenameTest, ARowLockedByAnotherProcessKeepsItsName) {
    begin(tId(foo));
    PeerProcess peer(path);
    // BEGIN IMMEDIATE takes SQLite's write lock on the whole file, not on one row. The edit has
    // already begun, so the lock is met when the name is stored.
    ASSERT_TRUE(peer.sql("BEGIN IMMEDIATE").startsWith("ok"));
    ScopedInteraction script;
    script->expectMessage("locked by another process");
    // The result is kept until the peer has let go of its lock, and only then checked.
    const bool cancel = end(QStringLiteral("Other"));
    ASSERT_TRUE(peer.sql("COMMIT").startsWith("ok"));
    EXPECT_TRUE(cancel);
    EXPECT_EQ(name("Templates", foo), "Foo");
    // A transaction left open by the refused rename would show here as a depth other than 0.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(RenameTest, ARowAnotherProcessDeletedTakesItsNode) {
    begin(tId(foo));
    PeerProcess peer(path);
    // The tree was built before this delete, so the node outlives its row until the edit ends.
    ASSERT_TRUE(peer.sql(QStringLiteral("DELETE FROM Templates WHERE Id=%1").arg(foo)).startsWith("ok 1"));
    ScopedInteraction script;
    script->expectMessage("This object does no longer exist.");
    end(QStringLiteral("Other"));
    EXPECT_EQ(tvw.find(tId(foo)), nullptr);
}

}  // namespace
