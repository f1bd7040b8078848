// New templates, scripts, components, resources and folders on a real project file: where
// they go, what they are named, and that a cancelled dialog leaves nothing behind while no
// transaction stays open for another process to wait on.
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "store/MiscInterfaceFunctions.h"
#include "tree/FakePropertyDialogs.h"
#include "tree/ObjectAdding.h"
#include "tree/TreeFixture.h"
#include "PeerProcess.h"

using namespace lvtest;

namespace {

// Puts folders and objects into the project tables, builds the tree from them, selects a node and
// runs an insert command, then reads back the new row, its node and the calls the host was given.
// Rows must go in before build(), because the tests select nodes by keys made from the row ids.
// The property dialogs are replaced by a fake that answers at once and keeps the transaction depth
// and edit lock it met. That fake is registered outside the fixture, so registering and clearing
// it have to stay paired.
class AddingTest : public TreeFixture {
protected:
    // Templates: Site (default path \site, forced) > Inner, a template in each; Top at the top.
    // Scripts folder Nightly; components folder Lib with one component; resources folder Pics.
    void SetUp() override {
        TreeFixture::SetUp();
        // Parents come before children, since add returns the new row's id and later rows store it
        // as FolderId. FolderId 0 means the top of a section.
        site = add(project().TemplateFolders(), {{"Name", "Site"}, {"FolderId", 0}, {"DefaultPath", "\\site"},
                                                 {"ForceMembers", true}});
        inner = add(project().TemplateFolders(), {{"Name", "Inner"}, {"FolderId", site}});
        inSite = add(project().Templates(), {{"Name", "inSite"}, {"Type", 0}, {"FolderId", site}});
        inInner = add(project().Templates(), {{"Name", "inInner"}, {"Type", 0}, {"FolderId", inner}});
        top = add(project().Templates(), {{"Name", "Top"}, {"Type", 0}, {"FolderId", 0}});
        nightly = add(project().MakeFolders(), {{"Name", "Nightly"}, {"FolderId", 0}});
        lib = add(project().ComponentFolders(), {{"Name", "Lib"}, {"FolderId", 0}});
        comp = add(project().Components(), {{"Name", "comp"}, {"FolderId", lib}});
        pics = add(project().ResourceFolders(), {{"Name", "Pics"}, {"FolderId", 0}});
        ASSERT_TRUE(build());
        tree::setPropertyDialogs(&dialogs);
    }
    void TearDown() override {
        // The fixture owns the fake, so the pointer has to be cleared before that object is
        // destroyed. A registration left behind would also change ServedKeys for a later test in
        // the same process.
        tree::setPropertyDialogs(nullptr);
        TreeFixture::TearDown();
    }
    int count(const QString& sql) {
        return project().Database()->OpenRecordset(sql, dao::dbOpenSnapshot)->Fields(0).AsLong();
    }
    // A missing row gives the text (none), which keeps it apart from a row whose field is null;
    // the lock checks with isNull depend on that.
    QVariant field(const char* table, int id, const char* name) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select %1 from %2 where Id=%3").arg(name, table).arg(id),
                                                      dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant(QStringLiteral("(none)")) : rs->Fields(0).Value();
    }
    void select(const QString& key) { projectTree->ClickSelectedNode(key, false, false); }
    tree::ObjectAdding adding() { return tree::ObjectAdding(*projectTree, host); }
    // Finds the row just inserted by its highest id, so it must be read before another row is
    // added to the same table.
    int lastId(const char* table) { return count(QStringLiteral("select max(Id) from %1").arg(table)); }
    QString parentOf(const QString& key) {
        commoncontrols::Node* n = tvw.find(key);
        return n && n->Parent() ? n->Parent()->Key() : QStringLiteral("(none)");
    }
    FakePropertyDialogs dialogs;
    int site = 0, inner = 0, inSite = 0, inInner = 0, top = 0, nightly = 0, lib = 0, comp = 0, pics = 0;
};

// The selected node is tried first, then its parent, and after that the answer is 0. With Site as
// 1 and Inner as 2, selecting mapt2 gives 2 and not 1, and a template in Inner gives 2 through its
// parent. A component asked for mapt gives 0, because neither cId nor mapc matches.
TEST_F(AddingTest, TheFolderComesFromTheSelectionOneLevelUpAtMost) {
    const struct {
        QString selected;
        const char* prefix;
        int folder;
    } cases[] = {
        {QStringLiteral("mapt%1").arg(inner), "mapt", inner},  // the folder itself, not the one above
        {QStringLiteral("tId=%1").arg(inInner), "mapt", inner},
        {QStringLiteral("tId=%1").arg(top), "mapt", 0},
        {QStringLiteral("cId=%1").arg(comp), "mapt", 0},   // another section
        {QStringLiteral("cId=%1").arg(comp), "mapc", lib},
        {QStringLiteral("mapm%1").arg(nightly), "mapt", 0},  // a prefix compared exactly
        {QStringLiteral("templates"), "mapt", 0},
    };
    for (const auto& c : cases) {
        const tree::FolderChoice choice = tree::DetermineFolder(tvw.find(c.selected), QString::fromLatin1(c.prefix));
        EXPECT_EQ(choice.lFolderId, c.folder) << c.selected.toStdString();
        // Folder 0 comes with an empty key, not with mapt0.
        EXPECT_EQ(choice.sFolderKey, c.folder ? QString::fromLatin1(c.prefix) + QString::number(c.folder) : QString());
    }
    EXPECT_EQ(tree::DetermineFolder(nullptr, "mapt").lFolderId, 0);
}

// The row is already stored while the dialog is open, so Cancel has to delete it again. The row
// count, the node texts and the unsyntax call check the table, the tree and the host in turn.
TEST_F(AddingTest, ACancelledTemplateDialogLeavesNothingAndHeldNoTransaction) {
    ScopedInteraction script;
    select(QStringLiteral("tId=%1").arg(inSite));
    const int before = count("select count(*) from Templates");
    dialogs.templateAnswer.clear();
    projectTree->InsertTemplate(false);
    EXPECT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.depthSeen, 0);          // the row was committed before the dialog showed
    EXPECT_EQ(dialogs.lockSeen, "this-run");  // under this run's edit lock
    EXPECT_EQ(count("select count(*) from Templates"), before);
    EXPECT_TRUE(host.calls.contains("unsyntax TemplateName"));
    for (const QString& k : projectTree->NodeKeys()) EXPECT_NE(projectTree->NodeText(k), "TemplateName");
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

// The selection is a template, so the folder is found one level up, in Site, and the new row takes
// Site's default path.
TEST_F(AddingTest, AConfirmedTemplateTakesTheFolderItsPathAndTheDialogsName) {
    ScopedInteraction script;
    select(QStringLiteral("tId=%1").arg(inSite));
    dialogs.templateAnswer = "Welcome";
    projectTree->InsertTemplate(false);
    const int id = lastId("Templates");
    EXPECT_EQ(field("Templates", id, "Name").toString(), "Welcome");
    EXPECT_EQ(field("Templates", id, "FolderId").toInt(), site);
    EXPECT_EQ(field("Templates", id, "Path").toString(), "\\site");
    // The row is first written as TemplateName and renamed after the dialog. FileName keeps the
    // first name, and the host hears a modify with both names.
    EXPECT_EQ(field("Templates", id, "FileName").toString(), "TemplateName");
    EXPECT_TRUE(field("Templates", id, "UserProcessId").isNull());  // the lock went with the dialog
    EXPECT_EQ(projectTree->NodeText(QStringLiteral("tId=%1").arg(id)), "Welcome");
    EXPECT_EQ(parentOf(QStringLiteral("tId=%1").arg(id)), QStringLiteral("mapt%1").arg(site));
    EXPECT_TRUE(host.calls.contains("modify TemplateName Welcome"));
}

// Setup leaves three templates, so the first script gets id 4 and the plain ScriptName. The
// template added by hand takes id 5 and the name scriptname6. The second script gets id 6:
// ScriptName is taken, ScriptName6 clashes too because case is ignored, and so it ends as
// ScriptName6_2.
TEST_F(AddingTest, DefaultNamesTakeTheIdWhileTakenAndAreTestedAgain) {
    ScopedInteraction script;
    select("make");
    projectTree->InsertTemplate(true);  // named in place: no dialog
    const int first = lastId("Templates");
    EXPECT_EQ(field("Templates", first, "Name").toString(), "ScriptName");
    EXPECT_EQ(field("Templates", first, "Type").toInt(), 1);
    EXPECT_TRUE(dialogs.calls.isEmpty());
    // The name with the next id is taken already by a template (one table for both kinds).
    add(project().Templates(), {{"Name", QStringLiteral("scriptname%1").arg(first + 2)}, {"Type", 0}});
    select("make");
    projectTree->InsertTemplate(true);
    const int second = lastId("Templates");
    EXPECT_EQ(field("Templates", second, "Name").toString(), QStringLiteral("ScriptName%1_2").arg(second));
    EXPECT_EQ(parentOf(QStringLiteral("tId=%1").arg(second)), "make");
}

// From comp the new component lands in Lib. From a template no components folder is found, so the
// second one goes to folder 0; the plain name is taken by then, so its id is appended, as in
// ComponentName3.
TEST_F(AddingTest, ComponentsGoBesideTheSelectedOne) {
    ScopedInteraction script;
    select(QStringLiteral("cId=%1").arg(comp));
    projectTree->InsertComponent();
    const int first = lastId("Components");
    EXPECT_EQ(field("Components", first, "Name").toString(), "ComponentName");
    EXPECT_EQ(field("Components", first, "FolderId").toInt(), lib);
    EXPECT_EQ(parentOf(QStringLiteral("cId=%1").arg(first)), QStringLiteral("mapc%1").arg(lib));
    EXPECT_TRUE(field("Components", first, "IsVisibleInDebug").toBool());
    select(QStringLiteral("tId=%1").arg(top));
    projectTree->InsertComponent();
    const int second = lastId("Components");
    EXPECT_EQ(field("Components", second, "Name").toString(), QStringLiteral("ComponentName%1").arg(second));
    EXPECT_EQ(field("Components", second, "FolderId").toInt(), 0);
    EXPECT_TRUE(host.calls.contains("syntax ComponentName"));
}

// The dialog works on the new row's recordset itself, so the fake's edit function stands in for
// the user's typing, and Cancel must remove a row that is already stored.
TEST_F(AddingTest, AResourceIsFiledByItsDialogOrGoneOnCancel) {
    ScopedInteraction script;
    select(QStringLiteral("mapp%1").arg(pics));
    const int before = count("select count(*) from Resources");
    dialogs.resourceCancelled = true;
    projectTree->AddResource();
    EXPECT_EQ(dialogs.depthSeen, 0);
    EXPECT_EQ(dialogs.lockSeen, "this-run");
    EXPECT_EQ(count("select count(*) from Resources"), before);

    // Pics is not clicked again, so the second add finds its folder only if the cancelled one left
    // the selection inside Pics.
    dialogs.resourceCancelled = false;
    dialogs.edit = [](dao::Recordset& rs) { rs.Fields("Name").setValue("logo"); };
    projectTree->AddResource();
    const int id = lastId("Resources");
    EXPECT_EQ(field("Resources", id, "Name").toString(), "logo");
    EXPECT_EQ(field("Resources", id, "FolderId").toInt(), pics);
    EXPECT_TRUE(field("Resources", id, "UserProcessId").isNull());
    EXPECT_EQ(parentOf(QStringLiteral("pId=%1").arg(id)), QStringLiteral("mapp%1").arg(pics));
    EXPECT_TRUE(host.calls.contains("syntax logo"));
}

TEST_F(AddingTest, ANewResourceAlwaysHasAName) {
    ScopedInteraction script;
    dialogs.resourceCancelled = false;
    dialogs.edit = [](dao::Recordset&) {};
    projectTree->AddResource();
    const int id = lastId("Resources");
    EXPECT_FALSE(field("Resources", id, "Name").toString().isEmpty());
}

// The selection decides both the table and the parent: Nightly takes a folder inside itself, while
// a component passes on its own folder, Lib. Two rows of MakeFolders end up named New Folder, so
// the id is not appended here as it is for objects.
TEST_F(AddingTest, FoldersGoIntoTheSectionOrFolderOfTheSelection) {
    ScopedInteraction script;
    const struct {
        QString selected;
        const char* table;
        int parent;
        const char* prefix;
    } cases[] = {
        {QStringLiteral("make"), "MakeFolders", 0, "mapm"},
        {QStringLiteral("mapm%1").arg(nightly), "MakeFolders", nightly, "mapm"},
        {QStringLiteral("cId=%1").arg(comp), "ComponentFolders", lib, "mapc"},
        {QStringLiteral("tId=%1").arg(top), "TemplateFolders", 0, "mapt"},
    };
    for (const auto& c : cases) {
        select(c.selected);
        projectTree->InsertFolder();
        const int id = lastId(c.table);
        EXPECT_EQ(field(c.table, id, "Name").toString(), "New Folder") << c.selected.toStdString();
        EXPECT_EQ(field(c.table, id, "FolderId").toInt(), c.parent) << c.selected.toStdString();
        EXPECT_NE(tvw.find(QString::fromLatin1(c.prefix) + QString::number(id)), nullptr);
    }
    add(project().Databases(), {{"Name", "db"}, {"Type", 0}, {"Filename", "none.db"}});
    ASSERT_TRUE(build());
    const int folders = count("select count(*) from TemplateFolders") + count("select count(*) from MakeFolders");
    select("databases");
    projectTree->InsertFolder();
    EXPECT_EQ(count("select count(*) from TemplateFolders") + count("select count(*) from MakeFolders"), folders);
}

// BEGIN IMMEDIATE takes SQLite's write lock without changing a row. This process can still read,
// so selecting and counting work, but the insert is refused.
TEST_F(AddingTest, AnAddMetByAnotherProcessesLockLeavesNothing) {
    PeerProcess peer(path);
    ASSERT_TRUE(peer.sql("BEGIN IMMEDIATE").startsWith("ok"));
    ScopedInteraction script;
    script->expectMessage("This object cannot be changed because it is locked by another process.");
    select("templates");
    const int before = count("select count(*) from Templates");
    projectTree->InsertTemplate(true);
    ASSERT_TRUE(peer.sql("COMMIT").startsWith("ok"));
    // An expectation that was not met would still be listed here, so the empty text shows that the
    // message did appear.
    EXPECT_EQ(script->pending(), "");
    EXPECT_EQ(count("select count(*) from Templates"), before);
    for (const QString& k : projectTree->NodeKeys()) EXPECT_NE(projectTree->NodeText(k), "ScriptName");
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

// Script, component, folder and rename commands stay served with no dialogs registered; inserting
// a template or a resource does not. The list is a copy, so it is read again after the
// registration changes.
TEST_F(AddingTest, InsertCommandsNeedTheirDialogs) {
    tree::setPropertyDialogs(nullptr);
    QStringList served = projectTree->ServedKeys();
    EXPECT_FALSE(served.contains("mnuInsertTemplate"));
    EXPECT_FALSE(served.contains("mnuInsertResource"));
    for (const char* k : {"mnuInsertPublicationScript", "mnuInsertComponent", "mnuInsertFolder", "mnuEditRename"})
        EXPECT_TRUE(served.contains(k)) << k;
    tree::setPropertyDialogs(&dialogs);
    served = projectTree->ServedKeys();
    EXPECT_TRUE(served.contains("mnuInsertTemplate"));
    EXPECT_TRUE(served.contains("mnuInsertResource"));
}

}  // namespace
