// Edit > Properties from the tree, Save As Component, Export Resource and the Set Multiple
// Properties windows, on a real project file with the dialogs faked: what each kind brings
// up to date afterwards, what a cancelled or read-only dialog leaves alone, a row another
// process removed meanwhile, and the forced location of a template folder.
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "tree/FakePropertyDialogs.h"
#include "tree/NodeKeys.h"
#include "tree/TreeFixture.h"
#include "PeerProcess.h"

#include <QDir>
#include <QFile>

using namespace lvtest;

namespace {

// Checks what the tree does around its property dialogs, with FakePropertyDialogs in place of the
// windows. A test sets the answers that the fake gives back, and properties then selects a node
// and runs the command on it. The outcome is read in three places: the node in the tree, the calls
// and references that the host has logged, and the stored row. SetUp registers the fake after the
// tree is built, and TearDown withdraws it. The host's flags play the surroundings, such as a
// publication under way or an object held by another run.
class PropertiesTest : public TreeFixture {
protected:
    // Templates folder Site > Inner; Home in Site, Deep in Inner, the script Job with Site's
    // number in its own section; the component Header (default syntax 3) in folder Lib; the
    // resources logo (a gif) and photo (typeless, its linked file a jpeg); a database.
    void SetUp() override {
        TreeFixture::SetUp();
        site = add(project().TemplateFolders(), {{"Name", "Site"}, {"FolderId", 0}});
        inner = add(project().TemplateFolders(), {{"Name", "Inner"}, {"FolderId", site}});
        home = add(project().Templates(), {{"Name", "Home"}, {"Type", 0}, {"FolderId", site}, {"Path", "\\old"}});
        deep = add(project().Templates(), {{"Name", "Deep"}, {"Type", 0}, {"FolderId", inner}, {"Path", "\\old"}});
        job = add(project().Templates(), {{"Name", "Job"}, {"Type", 1}, {"FolderId", site}, {"Path", "\\old"}});
        lib = add(project().ComponentFolders(), {{"Name", "Lib"}, {"FolderId", 0}});
        header = add(project().Components(), {{"Name", "Header"}, {"FolderId", lib}, {"DefaultSyntax", 3}});
        logo = add(project().Resources(), {{"Name", "logo"}, {"Type", "gif"}, {"Blob", QByteArray("GIF89a-bytes")}});
        photo = add(project().Resources(), {{"Name", "photo"}, {"Type", QVariant()}, {"Location", "pics/photo.jpeg"},
                                            {"Blob", QByteArray("jpeg-bytes")}});
        shop = add(project().Databases(), {{"Name", "shop"}, {"Type", 0}, {"Filename", "none.db"}});
        ASSERT_TRUE(build());
        using Entry = tree::IPropertyDialogs::Entry;
        // Only dialogs listed as served count as present. The three for setting multiple
        // properties are left out here, and the tests that need them replace the list.
        dialogs.served = {Entry::Template, Entry::Script, Entry::Component, Entry::Resource, Entry::Database,
                          Entry::Folder, Entry::SaveAsComponent};
        tree::setPropertyDialogs(&dialogs);
    }
    void TearDown() override {
        // The tree code was given a pointer to a member of this fixture, so it is withdrawn before
        // the fixture is destroyed; otherwise the pointer would dangle.
        tree::setPropertyDialogs(nullptr);
        TreeFixture::TearDown();
    }
    // A missing row gives the text (none), which keeps it apart from a row whose field is null or
    // empty.
    QVariant field(const char* table, int id, const char* name) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select %1 from %2 where Id=%3").arg(name, table).arg(id),
                                                      dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant(QStringLiteral("(none)")) : rs->Fields(0).Value();
    }
    // Selects the node and runs Edit > Properties on it.
    void properties(const QString& key) {
        projectTree->ClickSelectedNode(key, false, false);
        // Selecting the node logs calls of its own. Clearing the log between the two steps leaves
        // just what EditProperties causes.
        host.calls.clear();
        projectTree->EditProperties();
    }
    // A node's key is a prefix for its kind followed by the row's Id: Id 5 gives tId=5 for a
    // template or script, cId=5 for a component and pId=5 for a resource. The prefix keeps equal
    // Ids from different tables apart.
    static QString t(int id) { return QStringLiteral("tId=%1").arg(id); }
    static QString c(int id) { return QStringLiteral("cId=%1").arg(id); }
    static QString p(int id) { return QStringLiteral("pId=%1").arg(id); }

    FakePropertyDialogs dialogs;
    int site = 0, inner = 0, home = 0, deep = 0, job = 0, lib = 0, header = 0, logo = 0, photo = 0, shop = 0;
};

TEST_F(PropertiesTest, TheCommandsWaitForTheirDialogs) {
    using Entry = tree::IPropertyDialogs::Entry;
    const struct {
        Entry entry;
        const char* key;
    } cases[] = {
        {Entry::Folder, "mnuEditProperties"},
        {Entry::SaveAsComponent, "mnuEditSaveAsComponent"},
        {Entry::MultipleTemplates, "mnuEditSetMultipleTemplateProperties"},
        {Entry::MultipleComponents, "mnuEditSetMultipleComponentProperties"},
        {Entry::MultipleResources, "mnuEditSetMultipleResourceProperties"},
    };
    tree::setPropertyDialogs(nullptr);
    for (const auto& k : cases) EXPECT_FALSE(projectTree->ServedKeys().contains(k.key)) << k.key;
    EXPECT_TRUE(projectTree->ServedKeys().contains("mnuFileExportResource"));  // no dialog of the seam
    tree::setPropertyDialogs(&dialogs);
    for (const auto& k : cases) {
        // One entry is served at a time, so the check shows that each command depends on its own
        // dialog and not on the fake merely being registered.
        dialogs.served = {k.entry};
        EXPECT_TRUE(projectTree->ServedKeys().contains(k.key)) << k.key;
    }
    // A kind whose dialog is not there does nothing.
    dialogs.served = {Entry::Folder};
    properties(t(home));
    EXPECT_TRUE(dialogs.calls.isEmpty());
}

TEST_F(PropertiesTest, ATemplateComesBackWithItsNameImageColourTitleAndKeyword) {
    ScopedInteraction script;
    dialogs.templateAnswer = "home";  // only the case changed: still a new name
    // The function changes the recordset in the way the dialog would. Setting IsExternal is what
    // brings the other image and colour checked below.
    dialogs.edit = [](dao::Recordset& rs) { rs.Fields(QStringLiteral("IsExternal")).setValue(true); };
    properties(t(home));
    EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("template %1").arg(home)});
    EXPECT_FALSE(dialogs.readOnlySeen);
    commoncontrols::Node* node = tvw.find(t(home));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Text(), "home");
    EXPECT_EQ(node->Image(), "templateexternal");
    EXPECT_EQ(node->ForeColor(), tree::kExternalColor);
    EXPECT_TRUE(host.calls.contains("title      home templateexternal"));
    // Old name, new name and a number that goes with the kind: 1 for this template, 3 for the
    // database in the next test.
    EXPECT_EQ(host.references, QStringList{"Home home 1"});
    // The names are passed on as a pair, old before new, so that the entry for the old name can be
    // found and replaced.
    EXPECT_TRUE(host.calls.contains("modify Home home"));
    EXPECT_TRUE(host.calls.contains("SyncDestinations"));
}

TEST_F(PropertiesTest, ScriptsComponentsResourcesAndDatabasesEachFollowTheirDialog) {
    ScopedInteraction script;
    // The user declines to have the references rewritten. The renames must still reach the tree
    // and the host's modify call.
    host.referencesAnswer = false;
    dialogs.scriptAnswer = "Nightly";
    properties(t(job));
    EXPECT_EQ(projectTree->NodeText(t(job)), "Nightly");
    EXPECT_TRUE(host.calls.contains("modify Job Nightly"));

    dialogs.componentAnswer = "Footer";
    properties(c(header));
    EXPECT_EQ(projectTree->NodeText(c(header)), "Footer");
    EXPECT_TRUE(host.calls.contains("modify Header Footer"));
    // The 3 is the DefaultSyntax stored with Header in SetUp, so the value comes from the
    // component's row.
    EXPECT_TRUE(host.calls.contains("default syntax 3"));
    EXPECT_TRUE(host.calls.contains("title      Footer component"));

    // For a resource the fake has no answer with a name: this flag says that the dialog was not
    // cancelled, and the new name is written to the row through edit.
    dialogs.resourceCancelled = false;
    dialogs.edit = [](dao::Recordset& rs) { rs.Fields(QStringLiteral("Name")).setValue(QStringLiteral("banner")); };
    properties(p(logo));
    EXPECT_EQ(projectTree->NodeText(p(logo)), "banner");
    EXPECT_TRUE(host.calls.contains("modify logo banner"));

    // Never expanded: the table list is built for the first time, and the file is missing.
    script->expectMessage("cannot be found or is inaccessable");
    host.referencesAnswer = true;
    dialogs.databaseAnswer = "store";
    properties(QStringLiteral("dbId=%1").arg(shop));
    EXPECT_EQ(projectTree->NodeText(QStringLiteral("dbId=%1").arg(shop)), "store");
    // The list holds the database alone: the renames made while the answer was false left no entry
    // in it.
    EXPECT_EQ(host.references, QStringList{"shop store 3"});
    EXPECT_TRUE(host.calls.contains("modify shop store"));
}

TEST_F(PropertiesTest, ACancelledOrReadOnlyDialogChangesLittleOrNothing) {
    ScopedInteraction script;
    // No answer has been set for the template, which the fake treats as a cancelled dialog.
    properties(t(home));  // Cancel
    EXPECT_EQ(projectTree->NodeText(t(home)), "Home");
    EXPECT_FALSE(host.calls.contains("AskUpdateReferences"));
    EXPECT_FALSE(host.calls.join(',').contains("modify"));

    host.useAnswer = false;  // another run holds the objects
    dialogs.resourceCancelled = false;
    properties(p(logo));
    EXPECT_TRUE(dialogs.readOnlySeen);
    EXPECT_FALSE(host.calls.join(',').contains("modify"));  // a read-only resource is not registered again

    // The answer equals the present name, as if the dialog had been closed normally without a
    // change. With the object held elsewhere, neither its keyword nor the title is touched.
    dialogs.componentAnswer = "Header";
    properties(c(header));
    EXPECT_TRUE(dialogs.readOnlySeen);
    EXPECT_FALSE(host.calls.join(',').contains("modify"));
    EXPECT_FALSE(host.calls.join(',').contains("title"));
}

TEST_F(PropertiesTest, NothingHappensWhilePublishingOrOnKindsWithoutADialog) {
    ScopedInteraction script;
    dialogs.served = {tree::IPropertyDialogs::Entry::Template, tree::IPropertyDialogs::Entry::Component,
                      tree::IPropertyDialogs::Entry::Folder};
    dialogs.templateAnswer = "Other";
    // The node is selected before publishing starts and the log is cleared afterwards, so a call
    // found in it could come only from EditProperties.
    projectTree->ClickSelectedNode(t(home), false, false);
    host.running = true;
    // With an object marked as in use there is something to release, which gives the check for
    // ReleaseCurrentObject its meaning.
    host.objectInUse = true;
    host.calls.clear();
    projectTree->EditProperties();
    EXPECT_TRUE(dialogs.calls.isEmpty());
    EXPECT_FALSE(host.calls.contains("ReleaseCurrentObject"));  // not even the object in use is let go
    host.running = false;
    host.objectInUse = false;
    // A component folder, a section and a bin have no dialog of their own, even though the dialogs
    // for components and folders are served. The caption is compared to show that the node stays
    // as it was.
    for (const QString& key : {QStringLiteral("mapc%1").arg(lib), QStringLiteral("components"), QStringLiteral("deletedtemplates")}) {
        const QString caption = projectTree->NodeText(key);
        properties(key);
        EXPECT_EQ(projectTree->NodeText(key), caption) << key.toStdString();
    }
    EXPECT_TRUE(dialogs.calls.isEmpty());
}

TEST_F(PropertiesTest, ARowAnotherProcessRemovedTakesItsNodeAlong) {
    ScopedInteraction script;
    // The node is selected while its row still exists. The tree therefore holds a node without a
    // row when the command runs, and has to find that out by reading the table.
    projectTree->ClickSelectedNode(t(home), false, false);
    PeerProcess peer(path);
    ASSERT_TRUE(peer.sql(QStringLiteral("DELETE FROM Templates WHERE Id=%1").arg(home)).startsWith("ok 1"));
    script->expectMessage("This object does no longer exist.");
    projectTree->EditProperties();
    EXPECT_TRUE(dialogs.calls.isEmpty());
    EXPECT_EQ(tvw.find(t(home)), nullptr);
}

TEST_F(PropertiesTest, AForcedFolderLocationReachesOnlyTheTemplatesDirectlyInIt) {
    ScopedInteraction script;
    const QString key = QStringLiteral("mapt%1").arg(site);
    dialogs.folderAnswer = "Pages";
    // A forced location is written into the templates of the folder itself. Home lies directly in
    // Site and changes from \old to \pages, while Deep and Job keep \old.
    dialogs.folderForced = true;
    dialogs.folderPath = "\\pages";
    properties(key);
    EXPECT_EQ(projectTree->NodeText(key), "Pages");
    EXPECT_EQ(field("Templates", home, "Path").toString(), "\\pages");
    EXPECT_EQ(field("Templates", deep, "Path").toString(), "\\old");  // in a sub-folder
    EXPECT_EQ(field("Templates", job, "Path").toString(), "\\old");   // a publication script
    EXPECT_FALSE(host.calls.contains("AskUpdateReferences"));
    // Switched off: no template changes; a dialog that found no folder keeps the caption.
    dialogs.folderForced = false;
    dialogs.folderPath = "\\elsewhere";
    dialogs.folderAnswer.clear();
    properties(key);
    EXPECT_EQ(projectTree->NodeText(key), "Pages");
    // The path is still the one from the first run: \elsewhere was offered without being forced
    // and so reached no template.
    EXPECT_EQ(field("Templates", home, "Path").toString(), "\\pages");
}

TEST_F(PropertiesTest, SaveAsComponentMovesTheSelectionIntoANewComponent) {
    ScopedInteraction script;
    // Fixed tag marks make the expected text known: the component Greeting has to leave <Greeting>
    // and a line break in place of the selection.
    project().setTagStart("<");
    project().setTagEnd(">");
    projectTree->ClickSelectedNode(t(home), false, false);
    // Nothing selected: only the notice.
    script->expectMessage("First select the code to be placed in the component.");
    projectTree->EditSaveAsComponent();
    EXPECT_TRUE(dialogs.calls.isEmpty());
    // Cancelled: the code and the project stay as they were.
    host.selection = "<b>Hi</b>";
    host.calls.clear();
    // Header is the only component, so with Ids given out in sequence a new one would get header +
    // 1. The field reads (none) before the cancelled dialog and must read the same after it.
    const QVariant before = field("Components", header + 1, "Name");
    projectTree->EditSaveAsComponent();
    EXPECT_EQ(host.selection, "<b>Hi</b>");
    EXPECT_EQ(field("Components", header + 1, "Name"), before);
    EXPECT_TRUE(host.calls.contains("FocusCodeEditor"));
    // From a template into folder Lib.
    dialogs.saveAsName = "Greeting";
    dialogs.saveAsFolder = lib;
    projectTree->EditSaveAsComponent();
    EXPECT_EQ(host.selection, "<Greeting>\r\n");
    auto rs = project().Database()->OpenRecordset("select Id, Code, FolderId, DefaultSyntax, IsVisibleInDebug from Components "
                                                  "where Name='Greeting'",
                                                  dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    const int id = rs->Fields(0).AsLong();
    EXPECT_EQ(GlobalRoutines::ReadMemoField(rs->Fields(1)), "<b>Hi</b>");
    EXPECT_EQ(rs->Fields(2).AsLong(), lib);
    // The new component comes from a template and must not have 3, the value of Header. That gives
    // weight to the check below, where a component made from Header does get 3.
    EXPECT_NE(rs->Fields(3).AsLong(), 3);
    EXPECT_TRUE(rs->Fields(4).AsBool());
    EXPECT_EQ(tvw.find(c(id))->Parent()->Key(), QStringLiteral("mapc%1").arg(lib));
    EXPECT_TRUE(host.calls.contains("syntax Greeting"));
    // From a component: its default syntax goes along.
    projectTree->ClickSelectedNode(c(header), false, false);
    host.selection = "x";
    dialogs.saveAsName = "Part";
    dialogs.saveAsFolder = 0;
    projectTree->EditSaveAsComponent();
    EXPECT_EQ(project().Database()->OpenRecordset("select DefaultSyntax from Components where Name='Part'",
                                                  dao::dbOpenSnapshot)->Fields(0).AsLong(),
              3);
    // After two saves and one cancelled dialog the depth is back at 0, so none of them left a
    // transaction open.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(PropertiesTest, ExportResourceProposesTheNameByTypeAndWritesTheData) {
    ScopedInteraction script;
    QDir(dir.path()).mkdir("out");
    const QString out = dir.filePath("out/exported.gif");
    const struct {
        int id;
        const char* proposed;
        QByteArray data;
    } cases[] = {{logo, "logo.gif", "GIF89a-bytes"}, {photo, "photo.jpeg", "jpeg-bytes"}};
    // The proposed extension comes from the Type when there is one, so logo with gif gives
    // logo.gif. The Type of photo is null, and its extension is taken from the Location
    // pics/photo.jpeg. The data goes to the file the user picks, not to the proposed name.
    for (const auto& k : cases) {
        projectTree->ClickSelectedNode(p(k.id), false, false);
        script->expectFile(QStringList{out});
        projectTree->FileExportResource();
        ASSERT_FALSE(script->fileRequests().isEmpty());
        EXPECT_EQ(script->fileRequests().last().fileName, k.proposed);
        EXPECT_EQ(script->fileRequests().last().title, "Export Resource");
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Both exports go to the same file, so the second has to replace the first whole: logo has
        // 12 bytes and photo 10, and a file that was not cut off would end in 2 bytes of the old
        // data.
        EXPECT_EQ(f.readAll(), k.data);
    }
    // Both sides are turned into a QDir, so that the folders are compared and not the way their
    // paths are written.
    EXPECT_EQ(QDir(objApplicationSettings->LastFileDialogDir()), QDir(dir.filePath("out")));
    // Cancelled: nothing written and the last folder kept.
    QFile::remove(out);
    // The remembered folder is set to something other than out first, so a cancelled export that
    // changed it would show.
    objApplicationSettings->setLastFileDialogDir(dir.path());
    script->expectFile(std::nullopt);
    projectTree->FileExportResource();
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(objApplicationSettings->LastFileDialogDir(), dir.path());
    // A folder that cannot be written: the error and nothing else.
    script->expectFile(QStringList{dir.filePath("missing/sub/x.gif")});
    script->expectMessage("An error occurred while exporting the resource.");
    projectTree->FileExportResource();
    EXPECT_EQ(objApplicationSettings->LastFileDialogDir(), dir.path());
}

TEST_F(PropertiesTest, SetMultiplePropertiesRebuildsTheTreeAfterwardsUnlessPublishing) {
    ScopedInteraction script;
    using Entry = tree::IPropertyDialogs::Entry;
    dialogs.served = {Entry::MultipleTemplates, Entry::MultipleComponents, Entry::MultipleResources};
    host.running = true;
    // While a publication runs, the command neither opens its dialog nor reads the tree again.
    projectTree->EditSetMultipleTemplateProperties();
    EXPECT_TRUE(dialogs.calls.isEmpty());
    EXPECT_FALSE(host.calls.contains("EditRefresh"));
    host.running = false;
    // Home is selected beforehand, so finding the project node selected at the end shows that the
    // refresh has reset the selection.
    projectTree->ClickSelectedNode(t(home), false, false);
    host.calls.clear();
    projectTree->EditSetMultipleTemplateProperties();
    projectTree->EditSetMultipleComponentProperties();
    projectTree->EditSetMultipleResourceProperties();
    EXPECT_EQ(dialogs.calls, (QStringList{"multiple templates", "multiple components", "multiple resources"}));
    // Each of the three commands brings exactly one refresh, whichever kind of object its dialog
    // is for.
    EXPECT_EQ(host.calls.count("EditRefresh"), 3);
    EXPECT_EQ(tvw.SelectedItem()->Key(), "project");
}

}  // namespace
