// Delete on the tree and the object list: objects and folders go to their bins on a real
// project file, another run's edit locks and deletions met through a second process.
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "store/LookupLists.h"
#include "tree/classLumivardeClipboard.h"
#include "tree/TreeFixture.h"
#include "PeerProcess.h"

using namespace lvtest;

namespace {

// Two kinds of question are answered in different ways. Single objects ask through the host, which
// takes its reply from confirmAnswers and logs the call; folders and list selections show a
// message, which ScopedInteraction answers from its script in the order expected. An empty
// pending() proves that every scripted message did appear.
class RemovalTest : public TreeFixture {
protected:
    // Templates: F > S > T, with a template in each; Top at the top. Scripts: Nightly with Job
    // and, under the same folder number, nothing of the templates.
    void SetUp() override {
        TreeFixture::SetUp();
        // The chain F, S, T is added from the top down because each folder needs its parent's id.
        // Every level holds one template, so a test can tell which levels were emptied.
        f = add(project().TemplateFolders(), {{"Name", "F"}, {"FolderId", 0}});
        s = add(project().TemplateFolders(), {{"Name", "S"}, {"FolderId", f}});
        t = add(project().TemplateFolders(), {{"Name", "T"}, {"FolderId", s}});
        empty = add(project().TemplateFolders(), {{"Name", "Empty"}, {"FolderId", 0}});
        inF = add(project().Templates(), {{"Name", "inF"}, {"Type", 0}, {"FolderId", f}});
        inS = add(project().Templates(), {{"Name", "inS"}, {"Type", 0}, {"FolderId", s}});
        inT = add(project().Templates(), {{"Name", "inT"}, {"Type", 0}, {"FolderId", t}});
        top = add(project().Templates(), {{"Name", "Top"}, {"Type", 0}, {"FolderId", 0}});
        nightly = add(project().MakeFolders(), {{"Name", "Nightly"}, {"FolderId", 0}});
        // Nightly and F are each the first row of their own table, so Job and inF carry the same
        // FolderId. Type 1 is what marks Job as a script.
        job = add(project().Templates(), {{"Name", "Job"}, {"Type", 1}, {"FolderId", nightly}});
        comp = add(project().Components(), {{"Name", "comp"}});
        pic = add(project().Resources(), {{"Name", "pic"}});
        ASSERT_TRUE(build());
    }
    int count(const QString& sql) {
        // The recordset is a temporary that lives until the end of the statement, long enough for
        // the value to be read.
        return project().Database()->OpenRecordset(sql, dao::dbOpenSnapshot)->Fields(0).AsLong();
    }
    // Gives 1 while the row is in its own table and 0 once it has gone. The table name is pasted
    // into the SQL, so it must be spelled exactly as in the project.
    int live(const char* table, int id) { return count(QStringLiteral("select count(*) from %1 where Id=%2").arg(table).arg(id)); }
    // Bin rows have their own Id, so the former one is looked up in OriginalId. The bin's name is
    // the table's name with Deleted in front.
    int binned(const char* table, int id) {
        return count(QStringLiteral("select count(*) from Deleted%1 where OriginalId=%2").arg(table).arg(id));
    }
    void select(const QString& key) { projectTree->ClickSelectedNode(key, false, false); }
    // A null clipboard makes the command act on the node selected in the tree; a filled one makes
    // it act on the listed objects instead.
    bool deleteSelected() { return projectTree->EditDeleteObject(nullptr); }
    static QString key(const char* prefix, int id) { return QString::fromLatin1(prefix) + QString::number(id); }
    // The mark is written by a second process under a foreign run id, as a real colleague's edit
    // would be. "ok 1" confirms that exactly one row changed. A failing ASSERT leaves only this
    // helper, not the test that called it.
    void lockByOtherRun(PeerProcess& peer, const char* table, int id) {
        ASSERT_TRUE(peer.sql(QStringLiteral("UPDATE %1 SET UserProcessId='other-run', UserName='Ann' WHERE Id=%2")
                                 .arg(table)
                                 .arg(id))
                        .startsWith("ok 1"));
    }
    int f = 0, s = 0, t = 0, empty = 0, inF = 0, inS = 0, inT = 0, top = 0, nightly = 0, job = 0, comp = 0, pic = 0;
};

TEST_F(RemovalTest, SectionsAndOtherNodesAreLeftAlone) {
    ScopedInteraction script;
    // The answer is the return value of the command, and it differs by node although nothing is
    // deleted in any of the seven cases. The four object sections give false; the other three give
    // true.
    const struct {
        const char* key;
        bool answer;
    } cases[] = {{"templates", false}, {"make", false}, {"components", false}, {"resources", false},
                 {"project", true},    {"databases", true}, {"deletedtemplates", true}};
    for (const auto& c : cases) {
        select(c.key);
        EXPECT_EQ(deleteSelected(), c.answer) << c.key;
    }
    EXPECT_FALSE(host.calls.contains("ConfirmDeleteObject"));
    EXPECT_EQ(count("select count(*) from DeletedTemplates"), 0);
}

TEST_F(RemovalTest, TheSelectedObjectGoesAfterConfirmationOnly) {
    ScopedInteraction script;
    const struct {
        const char* prefix;
        int id;
        const char* table;
        const char* name;
    } cases[] = {{"tId=", top, "Templates", "Top"}, {"cId=", comp, "Components", "comp"}, {"pId=", pic, "Resources", "pic"}};
    // Each object is refused first and confirmed second without being selected again, so a refusal
    // must leave both the row and the selection as they were.
    for (const auto& c : cases) {
        select(key(c.prefix, c.id));
        host.confirmAnswers = {false};
        deleteSelected();
        EXPECT_EQ(live(c.table, c.id), 1) << c.name;
        EXPECT_NE(tvw.find(key(c.prefix, c.id)), nullptr);

        host.confirmAnswers = {true};
        deleteSelected();
        EXPECT_EQ(live(c.table, c.id), 0) << c.name;
        EXPECT_EQ(binned(c.table, c.id), 1) << c.name;
        // Row, bin and tree have to agree after a deletion: the node is taken out at once, with no
        // new build.
        EXPECT_EQ(tvw.find(key(c.prefix, c.id)), nullptr);
        EXPECT_TRUE(host.calls.contains(QStringLiteral("unsyntax ") + c.name));
    }
    auto rs = project().Database()->OpenRecordset("select OriginalPath from DeletedComponents", dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(0).AsText(), "Components\\comp");
}

TEST_F(RemovalTest, ObjectsAnotherRunEditsAreRefusedWithItsName) {
    PeerProcess peer(path);
    lockByOtherRun(peer, "Templates", top);
    lockByOtherRun(peer, "Components", comp);
    lockByOtherRun(peer, "Resources", pic);
    ScopedInteraction script;
    // Each object brings two messages, a general one and then one worded for its kind. The script
    // is strictly ordered, so these pairs must follow the loop below: template, component,
    // resource.
    script->expectMessage("This object is currently edited by Ann")
        .expectMessage("The template cannot be removed; it is currently edited by Ann.")
        .expectMessage("This object is currently edited by Ann")
        .expectMessage("This component is currently being edited by Ann and therefore cannot be removed.")
        .expectMessage("This object is currently edited by Ann")
        .expectMessage("The resource cannot be removed; it is currently edited by Ann.");
    for (const QString& k : {key("tId=", top), key("cId=", comp), key("pId=", pic)}) {
        select(k);
        // The host would say yes, so only the edit lock can stop the deletion. The check must come
        // before the question, which is why ConfirmDeleteObject may not show up among the calls.
        host.confirmAnswers = {true};
        deleteSelected();
        EXPECT_NE(tvw.find(k), nullptr);
    }
    EXPECT_FALSE(host.calls.contains("ConfirmDeleteObject"));
    EXPECT_EQ(live("Templates", top) + live("Components", comp) + live("Resources", pic), 3);
}

TEST_F(RemovalTest, TheObjectInUseIsReleasedWithoutSavingAndBinned) {
    ScopedInteraction script;
    select(key("tId=", top));
    // The host is told that the selected node is the one it has in use. The command must have it
    // released before the row is moved, and the host's flag is down afterwards.
    host.objectInUse = true;
    host.objectInUseKey = key("tId=", top);
    host.confirmAnswers = {true};
    deleteSelected();
    EXPECT_TRUE(host.calls.contains("ReleaseCurrentObject"));
    EXPECT_EQ(binned("Templates", top), 1);
    EXPECT_FALSE(host.objectInUse);
}

TEST_F(RemovalTest, AResourceAnotherProcessDeletedOnlyLeavesTheTree) {
    // Selecting comes before the peer's delete, so the tree still holds a node whose row has
    // vanished. With no row left there is nothing to ask about and nothing to copy to the bin;
    // only the node goes.
    select(key("pId=", pic));
    PeerProcess peer(path);
    ASSERT_TRUE(peer.sql("DELETE FROM Resources").startsWith("ok 1"));
    ScopedInteraction script;
    script->expectMessage("This object does no longer exist.");
    deleteSelected();
    EXPECT_EQ(tvw.find(key("pId=", pic)), nullptr);
    EXPECT_EQ(count("select count(*) from DeletedResources"), 0);
    EXPECT_FALSE(host.calls.contains("ConfirmDeleteObject"));
}

TEST_F(RemovalTest, AListSelectionPassesOverWhatAnotherRunEdits) {
    PeerProcess peer(path);
    lockByOtherRun(peer, "Templates", inF);
    tree::classLumivardeClipboard items;
    // Kind 0 stands for templates, and the ids added below are read as ids of that kind.
    items.eType = 0;
    items.AddItem(inF);
    items.AddItem(top);
    ScopedInteraction script;
    script->expectMessage("Are you sure you want to send the selected object(s) to the Recycle Bin?", platform::ui::No);
    // Answering No returns false and moves nothing. After Yes the result is true even though the
    // locked inF was passed over without a message, so true does not mean that everything went.
    EXPECT_FALSE(projectTree->EditDeleteObject(&items));
    EXPECT_EQ(live("Templates", top), 1);
    script->expectMessage("Are you sure you want to send the selected object(s) to the Recycle Bin?", platform::ui::Yes);
    EXPECT_TRUE(projectTree->EditDeleteObject(&items));
    EXPECT_EQ(live("Templates", inF), 1);
    EXPECT_EQ(binned("Templates", top), 1);
    // A script's id under the templates' kind is no template: nothing happens to it.
    items.Reset();
    items.AddItem(job);
    // A fragment of the text is enough to match a message. The question is still asked, because it
    // comes before the ids are looked up as templates.
    script->expectMessage("Recycle Bin?", platform::ui::Yes);
    EXPECT_TRUE(projectTree->EditDeleteObject(&items));
    EXPECT_EQ(live("Templates", job), 1);
    EXPECT_EQ(script->pending(), "");
}

TEST_F(RemovalTest, TheClipboardIsFilledFromTheTreeOrTheList) {
    ScopedInteraction script;
    // Kinds are 0 for templates, 1 for scripts and 3 for components, and a folder has the kind of
    // its section. The preset -1 survives for the resource, which shows that resources do not fill
    // the clipboard.
    const struct {
        QString key;
        int eType;
        int items;
        int folders;
    } tree[] = {{key("tId=", top), 0, 1, 0}, {key("mapt", f), 0, 0, 1}, {key("tId=", job), 1, 1, 0},
                {key("mapm", nightly), 1, 0, 1}, {key("cId=", comp), 3, 1, 0}, {key("pId=", pic), -1, 0, 0}};
    for (const auto& c : tree) {
        select(c.key);
        tree::classLumivardeClipboard clip;
        clip.eType = -1;
        projectTree->FillClipboard(false, clip);
        EXPECT_EQ(clip.eType, c.eType) << c.key.toStdString();
        EXPECT_EQ(clip.dicItems.Count(), c.items) << c.key.toStdString();
        EXPECT_EQ(clip.dicFolders.Count(), c.folders) << c.key.toStdString();
    }
    select(key("mapt", f));  // the list shows S and inF
    // Selects every row, counting from 1. Only direct children are listed, so T, which lies inside
    // S, must not turn up in dicFolders by itself.
    for (int i = 1; i <= lvw.Count(); ++i) lvw.Items(i)->setSelected(true);
    tree::classLumivardeClipboard items;
    projectTree->FillClipboard(true, items);
    EXPECT_EQ(items.eType, 0);
    EXPECT_EQ(items.dicFolders.Items(), std::vector<std::int32_t>{s});
    EXPECT_EQ(items.dicItems.Items(), std::vector<std::int32_t>{inF});
    // One question for the lot; the folder goes with everything in it, then the object.
    script->expectMessage("Are you sure you want to send the selected object(s) to the Recycle Bin?", platform::ui::Yes);
    EXPECT_TRUE(projectTree->EditDeleteObject(&items));
    EXPECT_EQ(script->pending(), "");
    // S takes T, inS and inT along, while inF goes as an object of its own. F was only the folder
    // on display and stays.
    for (int id : {s, t}) EXPECT_EQ(binned("TemplateFolders", id), 1) << id;
    for (int id : {inF, inS, inT}) EXPECT_EQ(binned("Templates", id), 1) << id;
    EXPECT_EQ(live("TemplateFolders", f), 1);
}

TEST_F(RemovalTest, AnEmptyFolderGoesWithoutAQuestion) {
    ScopedInteraction script;
    select(key("mapt", empty));
    // No message is scripted and no host answer is set, so the folder must go without either kind
    // of question.
    EXPECT_TRUE(deleteSelected());
    EXPECT_EQ(binned("TemplateFolders", empty), 1);
    EXPECT_EQ(tvw.find(key("mapt", empty)), nullptr);
}

TEST_F(RemovalTest, AFolderGoesWithEverythingInItDeepestFirst) {
    ScopedInteraction script;
    select(key("mapt", f));
    script->expectMessage("all of it's content to the Recycle Bin?", platform::ui::No);
    // No must leave the whole branch alone. The folder stays selected, so the second attempt needs
    // no new click.
    deleteSelected();
    EXPECT_EQ(count("select count(*) from DeletedTemplates"), 0);
    EXPECT_NE(tvw.find(key("mapt", f)), nullptr);

    script->expectMessage("all of it's content to the Recycle Bin?", platform::ui::Yes);
    deleteSelected();
    EXPECT_EQ(script->pending(), "");
    for (int id : {f, s, t}) EXPECT_EQ(binned("TemplateFolders", id), 1) << id;
    for (int id : {inF, inS, inT}) EXPECT_EQ(binned("Templates", id), 1) << id;
    // T keeps the number of S as its FolderId even though S is in the bin too. That link lets the
    // path of a deleted folder be followed through its deleted parents.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DeletedTemplateFolders where OriginalId=%1 and FolderId=%2")
                        .arg(t)
                        .arg(s)),
              1);
    // Bin ids rise with each move, so sorting by Id gives the order of deletion. Going from the
    // inside out means that a folder is moved only once it has been emptied.
    auto order = project().Database()->OpenRecordset("select Name from DeletedTemplates order by Id", dao::dbOpenSnapshot);
    QStringList names;
    for (; !order->Eof(); order->MoveNext()) names << order->Fields(0).AsText();
    EXPECT_EQ(names, QStringList({"inT", "inS", "inF"}));
    EXPECT_EQ(tvw.find(key("mapt", s)), nullptr);
    EXPECT_EQ(live("Templates", job), 1);  // another section's folder numbers are not this one's
}

TEST_F(RemovalTest, AFolderKeepsEveryLevelThatStillHoldsSomething) {
    PeerProcess peer(path);
    // A single lock at the deepest level is enough to hold back all three folders, because each
    // one can go only when nothing is left in it.
    lockByOtherRun(peer, "Templates", inT);
    ScopedInteraction script;
    // Three folders stay behind, but the user is told so just once.
    script->expectMessage("all of it's content", platform::ui::Yes)
        .expectMessage("This folder is not empty. First remove all objects from the folder.");
    select(key("mapt", f));
    deleteSelected();
    EXPECT_EQ(script->pending(), "");
    // T keeps its locked template, so S keeps T and F keeps S: no folder row is both
    // binned and still holding something.
    for (int id : {f, s, t}) EXPECT_EQ(live("TemplateFolders", id), 1) << id;
    EXPECT_EQ(live("Templates", inT), 1);
    // The templates that were free have gone all the same: what could be moved is not brought back
    // when a deeper level fails.
    EXPECT_EQ(binned("Templates", inF), 1);
    EXPECT_EQ(binned("Templates", inS), 1);
    EXPECT_NE(tvw.find(key("mapt", s)), nullptr);
}

TEST_F(RemovalTest, AScriptFolderMovesScriptsOnly) {
    ScopedInteraction script;
    script->expectMessage("all of it's content", platform::ui::Yes);
    select(key("mapm", nightly));
    deleteSelected();
    EXPECT_EQ(binned("Templates", job), 1);
    EXPECT_EQ(binned("MakeFolders", nightly), 1);
    // inF has the same folder number as Job, so a move that went by FolderId alone would have
    // taken it too.
    EXPECT_EQ(live("Templates", inF), 1);
}

TEST_F(RemovalTest, DatabasesStayWhileTheTableViewDoesNotRemoveThem) {
    add(project().Databases(), {{"Name", "db"}, {"Type", 0}, {"Filename", "none.db"}});
    // The row was added after SetUp had built the tree, so a second build is needed before dbId=1
    // can be selected.
    ASSERT_TRUE(build());
    ScopedInteraction script;
    select("dbId=1");
    // The default of true makes the check fail if the menu entry was never set at all; it has to
    // be switched off expressly.
    EXPECT_FALSE(host.tools.value("mnuEditDelete", true));
    // The command answers true here although the database stays, so the row count below is the
    // real proof.
    EXPECT_TRUE(deleteSelected());
    EXPECT_EQ(live("Databases", 1), 1);
}

}  // namespace
