// Copying objects between two real project files: the selection, folders and their ids, name
// clashes and their answers, the fields that travel, file references, locks of another run.
#include "DaoProjectFile.h"
#include "PeerProcess.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Error.h"
#include "projectwizards/ImportFunctions.h"
#include "projectwizards/frmImportOverwrite.h"
#include "store/GlobalRoutines.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/classApplicationSettings.h"
#include "support/AddRow.h"
#include "support/ErrorOf.h"
#include "support/ScriptedInteraction.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace lvtest {
namespace {

using namespace projectwizards;
using Fields = RowFields;

// Answers the clashes in order and records what was asked.
class ScriptedQuestion : public IImportQuestion {
public:
    // One question as the import put it. location records whether the file location was offered
    // for replacement, and replace whether replacing was offered at all.
    struct Asked {
        QString name;
        std::int32_t kind;
        bool location;
        bool replace;
    };
    // Taken from the front, one per question, so a test lists its answers in the order the clashes
    // turn up. An answer that applies to later clashes needs one entry, since no further question
    // is asked for those.
    std::deque<ImportOverwriteAnswer> answers;
    std::vector<Asked> asked;
    // Records the question before looking for an answer, so the question is on record even when
    // the queue is empty. An empty queue throws instead of giving a default: a question the test
    // did not plan for is not answered silently.
    ImportOverwriteAnswer GetOverwrite(const QString& sName, std::int32_t eType, bool bTemplate, bool bReplace) override {
        asked.push_back({sName, eType, bTemplate, bReplace});
        if (answers.empty()) throw std::runtime_error("unexpected question for " + sName.toStdString());
        const ImportOverwriteAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        dao::Engine().SetLockDelay(0);
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        // This id stands for the running session. A row whose UserProcessId is "this-run" counts
        // as held by the import itself, and one with "other-run" as held by somebody else.
        objApplicationSettings->sSessionId = QStringLiteral("this-run");
        objApplicationSettings->sUsername = QStringLiteral("Tester");
        // The source lies in a subfolder and the target beside it, so the two project folders
        // differ. That makes the rewriting of relative file names visible in the tests on external
        // files and databases.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("other")));
        source.CreateProject(vellumkit::VellumFileName(dir.filePath(QStringLiteral("other/Source.lmd"))));
        target.CreateProject(vellumkit::VellumFileName(dir.filePath(QStringLiteral("Target.lmd"))));
    }
    void TearDown() override {
        source.CloseProject();
        target.CloseProject();
    }

    // Each call makes its own ImportFunctions, so neither remembered answers nor the list of
    // renamed objects carry over from an earlier run in the same test. It returns that list: kind,
    // old name, new name and new id separated by tabs, with a null character between entries.
    QString run(const classImportSelection& selection, bool copyDatabases = false, bool palette = false,
                bool profiles = false, bool importFolders = true) {
        ImportFunctions import(question);
        return import.ImportObjects(source, target, selection, copyDatabases, palette, profiles, importFolders);
    }
    // Takes the keys of the selection tree, such as "tId=5" for a template or "mapt2" for a
    // template folder. Their order is kept and decides the order of import within a kind.
    static classImportSelection select(const QStringList& keys) {
        classImportSelection s;
        for (const QString& k : keys) s.AddKey(k);
        return s;
    }
    // Returns the id of the new row, which the tests use to build folder links and selection keys.
    static int add(const std::shared_ptr<dao::Recordset>& rs, const Fields& fields) { return AddRow(rs, fields); }

    // "name@folder" per row of a table, in id order (folder as the folder's name, "" at the top).
    QStringList rows(const QString& table, const QString& folderTable, const QString& where = QString()) {
        QStringList out;
        // The left join keeps rows whose FolderId matches no folder; they come out with nothing
        // after the @. Since this covers both the top level (0) and a folder that no longer
        // exists, "Home@" alone does not tell the two apart. The order by id is the order of
        // insertion, so the lists also show what was written first.
        const auto rs = target.Database()->OpenRecordset(
            QStringLiteral("SELECT t.Name, f.Name FROM %1 t LEFT JOIN %2 f ON f.Id = t.FolderId %3 ORDER BY t.Id")
                .arg(table, folderTable, where),
            dao::dbOpenForwardOnly, dao::dbSQLPassThrough);
        for (; !rs->Eof(); rs->MoveNext()) out << rs->Fields(0).AsText() + QLatin1Char('@') + rs->Fields(1).AsText();
        return out;
    }
    QVariant value(const QString& sql) {
        const auto rs = target.Database()->OpenRecordset(sql, dao::dbOpenForwardOnly, dao::dbSQLPassThrough);
        // Without a row the result is an invalid QVariant, whose toInt() is 0 and whose toString()
        // is empty. The value is taken before the recordset is closed.
        const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
        rs->Close();
        return v;
    }

    // Declared before the projects so that it is destroyed after them. The folder is then removed
    // when both project files are closed.
    QTemporaryDir dir;
    lvengine::EngineProject source, target;
    ScriptedQuestion question;
};

TEST(ImportSelectionTest, KeysAreFiledByKindAndTheRestIsIgnored) {
    const QChar sep(0);
    classImportSelection s;
    EXPECT_TRUE(s.IsEmpty());
    // The keys of the section nodes carry no object id. A database folder (mapd3) and a database's
    // table (tbId=7Orders) are ignored too, though their keys look much like those that count.
    for (const char* ignored : {"project", "templates", "make", "components", "resources", "databases", "mapd3",
                                "tbId=7Orders", "deletedtemplates", "x12"})
        s.AddKey(QString::fromLatin1(ignored));
    EXPECT_TRUE(s.IsEmpty());
    // The kinds are mixed on purpose: templates 5, 9 and 40 are separated by a folder key and must
    // still end up in one list. 40 stays behind 9 because the keys are kept in the order added.
    for (const char* key : {"tId=5", "tId=9", "mapt2", "tId=40", "cId=3", "pId=8", "dbId=7", "mapm4", "mapc6", "mapp1"})
        s.AddKey(QString::fromLatin1(key));
    EXPECT_FALSE(s.IsEmpty());
    // Ids of one kind are held as text with a null character between them and none at the ends.
    EXPECT_EQ(s.sTemplates, QStringLiteral("5") + sep + "9" + sep + "40");
    EXPECT_EQ(s.sTemplateFolders, "2");
    EXPECT_EQ(s.sScriptFolders, "4");
    EXPECT_EQ(s.sComponentFolders, "6");
    EXPECT_EQ(s.sResourceFolders, "1");
    EXPECT_EQ(s.sComponents, "3");
    EXPECT_EQ(s.sResources, "8");
    EXPECT_EQ(s.sDatabases, "7");
}

TEST(ImportSelectionTest, CheckingAnObjectChecksItsFoldersUpToItsSection) {
    // The tree is project, templates, folder mapt1 with folder mapt2 and tId=2 in it, and tId=1
    // inside mapt2; tId=3 hangs directly under the section.
    commoncontrols::TreeView tvw;
    tvw.Add(QString(), commoncontrols::tvwLast, QStringLiteral("project"), QStringLiteral("Project"));
    tvw.Add(QStringLiteral("project"), commoncontrols::tvwChild, QStringLiteral("templates"), QStringLiteral("T"));
    tvw.Add(QStringLiteral("templates"), commoncontrols::tvwChild, QStringLiteral("mapt1"), QStringLiteral("A"));
    tvw.Add(QStringLiteral("mapt1"), commoncontrols::tvwChild, QStringLiteral("mapt2"), QStringLiteral("B"));
    tvw.Add(QStringLiteral("mapt2"), commoncontrols::tvwChild, QStringLiteral("tId=1"), QStringLiteral("Home"));
    tvw.Add(QStringLiteral("mapt1"), commoncontrols::tvwChild, QStringLiteral("tId=2"), QStringLiteral("Other"));
    tvw.Add(QStringLiteral("templates"), commoncontrols::tvwChild, QStringLiteral("tId=3"), QStringLiteral("Top"));
    // An object directly under its section has no folder above it, and the root has no parent, so
    // neither call may check anything.
    CheckParentFolders(tvw.find(QStringLiteral("tId=3")));
    CheckParentFolders(tvw.find(QStringLiteral("project")));
    for (const char* key : {"project", "templates", "mapt1", "mapt2", "tId=1", "tId=2"})
        EXPECT_FALSE(tvw.find(QString::fromLatin1(key))->Checked()) << key;
    // The walk goes from tId=1 up through mapt2 and mapt1 and stops at the section node. The
    // object itself is not checked by the call, and neither is the neighbour tId=2 in mapt1.
    CheckParentFolders(tvw.find(QStringLiteral("tId=1")));
    for (const char* key : {"mapt1", "mapt2"}) EXPECT_TRUE(tvw.find(QString::fromLatin1(key))->Checked()) << key;
    for (const char* key : {"project", "templates", "tId=1", "tId=2", "tId=3"})
        EXPECT_FALSE(tvw.find(QString::fromLatin1(key))->Checked()) << key;
}

TEST_F(ImportTest, UniqueNamesTakeTheFirstFreeSuffixAndAreListed) {
    // The gap matters: menu and menu_2 are taken while menu_1 is free, so the search has to start
    // at 1 and not continue from the highest suffix.
    add(target.Components(), {{"Name", "menu"}});
    add(target.Components(), {{"Name", "menu_2"}});
    add(target.Components(), {{"Name", "Head"}});
    add(target.Components(), {{"Name", "Head_1"}});
    ImportFunctions import(question);
    // A free name comes back unchanged and leaves no entry in the list of renamed objects.
    EXPECT_EQ(import.GetUniqueName("free", *target.ComponentsScan(), ikComponent, 9), "free");
    EXPECT_EQ(import.RenamedObjects(), "");
    // Names are compared without regard to case, while the result keeps the spelling of the
    // request: MENU clashes with menu and becomes MENU_1. For head, both Head and Head_1 are
    // taken, which leads to head_2.
    EXPECT_EQ(import.GetUniqueName("MENU", *target.ComponentsScan(), ikComponent, 17), "MENU_1");
    EXPECT_EQ(import.GetUniqueName("head", *target.ComponentsScan(), ikComponent, 18), "head_2");
    // The last argument of GetUniqueName is the id that ends up in the entry, and the leading 3 is
    // the kind, here a component. Entries add up over the life of the object.
    EXPECT_EQ(import.RenamedObjects(), QStringLiteral("3\tMENU\tMENU_1\t17") + QChar(0) + "3\thead\thead_2\t18");
}

TEST_F(ImportTest, FoldersKeepTheirHierarchyAndTheRestGoesIntoTheImportFolder) {
    // The source has A at the top, B in A and Lone in B. Home lies in B and Top outside any
    // folder, so the objects cover both a chosen folder and none.
    const int a = add(source.TemplateFolders(), {{"Name", "A"}, {"FolderId", 0}, {"ForceMembers", true}});
    const int b = add(source.TemplateFolders(), {{"Name", "B"}, {"FolderId", a}, {"DefaultPath", "/b"}});
    const int lone = add(source.TemplateFolders(), {{"Name", "Lone"}, {"FolderId", b}});
    const int home = add(source.Templates(), {{"Name", "Home"}, {"FolderId", b}, {"Type", 0}});
    const int top = add(source.Templates(), {{"Name", "Top"}, {"FolderId", 0}, {"Type", 0}});
    // The target already has a folder of the same name and a row whose folder is gone.
    add(target.TemplateFolders(), {{"Name", "A"}, {"FolderId", 0}});
    add(target.Templates(), {{"Name", "Stray"}, {"FolderId", 99}, {"Type", 0}});

    // The child comes before its parent in the list; Lone's parent B is chosen, A is too.
    const auto selection = select({QStringLiteral("mapt%1").arg(lone), QStringLiteral("mapt%1").arg(b),
                                   QStringLiteral("mapt%1").arg(a), QStringLiteral("tId=%1").arg(home),
                                   QStringLiteral("tId=%1").arg(top)});
    // An empty result although both projects have a template folder A: folders of the same name
    // are neither asked about nor renamed, and the imported A is placed beside the target's own.
    EXPECT_EQ(run(selection), "");
    // Rows appear in the order of selection, Lone, B and A after the Import folder. The first two
    // were written before their parents, so their links can't be final at insertion and have to be
    // right once the folders are done. A has no chosen parent and goes into Import.
    EXPECT_EQ(rows("TemplateFolders", "TemplateFolders"),
              (QStringList{"A@", "Import@", "Lone@B", "B@A", "A@Import"}));
    // Stray belonged to the target before, with a folder id that matches no folder, and it too is
    // moved into Import. Home follows its chosen folder B, and Top goes into Import for want of
    // one.
    EXPECT_EQ(rows("Templates", "TemplateFolders"), (QStringList{"Stray@Import", "Home@B", "Top@Import"}));
    // FolderId <> 0 picks the imported A, which lies in Import, and not the target's own A at the
    // top level.
    EXPECT_NE(value("SELECT ForceMembers FROM TemplateFolders WHERE Name = 'A' AND FolderId <> 0").toInt(), 0);
    EXPECT_EQ(value("SELECT DefaultPath FROM TemplateFolders WHERE Name = 'B'").toString(), "/b");
    // The publication-script Import folder received nothing and is gone; no negative id is left.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MakeFolders").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM TemplateFolders WHERE FolderId < 0").toInt(), 0);
}

TEST_F(ImportTest, AnImportFolderIsRemovedOnlyWhenNothingAtAllIsInIt) {
    // The source keeps Empty inside Parent, and the first run chooses just Empty.
    const int parent = add(source.ComponentFolders(), {{"Name", "Parent"}, {"FolderId", 0}});
    const int empty = add(source.ComponentFolders(), {{"Name", "Empty"}, {"FolderId", parent}});
    // The parent is not chosen: the empty chosen folder lands in the Import folder and keeps it.
    EXPECT_EQ(run(select({QStringLiteral("mapc%1").arg(empty)})), "");
    EXPECT_EQ(rows("ComponentFolders", "ComponentFolders"), (QStringList{"Import@", "Empty@Import"}));
    // The new-project wizard's way: no Import folders, objects keep their layout from the top.
    const int menu = add(source.Components(), {{"Name", "Menu"}, {"FolderId", parent}});
    // importFolders is off here, so Parent goes to the top level. The component's key comes before
    // its folder's key in the selection, and Menu still has to land in Parent.
    EXPECT_EQ(run(select({QStringLiteral("cId=%1").arg(menu), QStringLiteral("mapc%1").arg(parent)}), false, false,
                  false, false),
              "");
    // Import and Empty are left from the first run; the second adds Parent and no further Import
    // folder.
    EXPECT_EQ(rows("ComponentFolders", "ComponentFolders"), (QStringList{"Import@", "Empty@Import", "Parent@"}));
    EXPECT_EQ(rows("Components", "ComponentFolders"), (QStringList{"Menu@Parent"}));
}

TEST_F(ImportTest, ClashesAreAskedPerKindAndTheAnswersHoldAsTheySay) {
    // menu_1 is taken in the target as well, so the Rename answer has to move on to menu_2.
    for (const char* name : {"menu", "menu_1", "nav", "foot"}) add(target.Components(), {{"Name", name}, {"Code", "old"}});
    for (const char* name : {"menu", "nav", "foot"})
        add(source.Components(), {{"Name", name}, {"Code", QStringLiteral("new ") + name}});
    for (const char* name : {"logo", "icon"}) add(target.Resources(), {{"Name", name}, {"Tooltip", "old"}});
    for (const char* name : {"logo", "icon"}) add(source.Resources(), {{"Name", name}, {"Tooltip", "new"}});
    // menu: Rename; nav: Ignore (asked again for foot); foot: Replace All; logo: asked
    // again, since each kind asks for itself: Ignore; icon: Replace.
    question.answers = {owRename, owIgnore, owReplaceAll, owIgnore, owReplace};
    // The keys use plain numbers, which relies on the ids in a newly created project starting at 1
    // in the order of the add calls.
    const auto selection = select({"cId=1", "cId=2", "cId=3", "pId=1", "pId=2"});
    const QString renamed = run(selection);
    // Checked before the index access below. Five clashes and five questions mean that no answer
    // was carried over.
    ASSERT_EQ(question.asked.size(), 5u);
    for (const auto& a : question.asked) EXPECT_FALSE(a.location) << a.name.toStdString();
    EXPECT_EQ(question.asked[3].kind, ikResource);
    // One entry for the one renamed object: kind 3, and id 5 because the target held four
    // components before the import.
    EXPECT_EQ(renamed, "3\tmenu\tmenu_2\t5");
    EXPECT_EQ(value("SELECT Code FROM Components WHERE Name = 'menu_2'").toString(), "new menu");
    EXPECT_EQ(value("SELECT Code FROM Components WHERE Name = 'menu'").toString(), "old");
    EXPECT_EQ(value("SELECT Code FROM Components WHERE Name = 'nav'").toString(), "old");
    // Replaced in place: the row is still called foot and now has the source's code.
    EXPECT_EQ(value("SELECT Code FROM Components WHERE Name = 'foot'").toString(), "new foot");
    EXPECT_EQ(value("SELECT Tooltip FROM Resources WHERE Name = 'logo'").toString(), "old");
    EXPECT_EQ(value("SELECT Tooltip FROM Resources WHERE Name = 'icon'").toString(), "new");
}

TEST_F(ImportTest, CancelKeepsWhatWasWrittenAndSkipsTheRest) {
    add(source.Databases(), {{"Name", "Shop"}, {"Type", 1}, {"DSN", "Shop"}});
    add(source.Templates(), {{"Name", "First"}, {"Type", 0}});
    add(source.Templates(), {{"Name", "Clash"}, {"Type", 0}});
    add(source.Templates(), {{"Name", "Clash2"}, {"Type", 0}});
    add(source.Components(), {{"Name", "Comp"}});
    add(target.Templates(), {{"Name", "Clash2"}, {"Type", 0}});
    add(target.Templates(), {{"Name", "Clash"}, {"Type", 0}});
    // Gives the source palette a colour that can be looked for in the target, so the check at the
    // end can show whether the palette step ran.
    source.Database()->Execute(QStringLiteral("UPDATE Palette SET Red = 1, Green = 2, Blue = 3"), dao::dbSQLPassThrough);
    // First has no clash. Clash2 comes next in the selection and is renamed, and then Clash is
    // answered with Cancel.
    question.answers = {owRename, owCancelImport};
    const QString renamed = run(select({"dbId=1", "tId=1", "tId=3", "tId=2", "cId=1"}), false, true, true);
    // Cancel raises no error, and the call still returns the renaming made before it. The id is 4:
    // two rows were in the target, First became 3 and Clash2_1 became 4.
    EXPECT_EQ(renamed, "0\tClash2\tClash2_1\t4");
    // The database came in although the cancel happened among the templates, so the databases are
    // handled earlier. It lies at the top level and not in an Import folder.
    EXPECT_EQ(rows("Databases", "DatabaseFolders"), (QStringList{"Shop@"}));
    EXPECT_EQ(rows("Templates", "TemplateFolders"), (QStringList{"Clash2@", "Clash@", "First@Import", "Clash2_1@Import"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Components").toInt(), 0);
    // The Import folders of the cancelled import stay; the component step never ran.
    EXPECT_EQ(value("SELECT COUNT(*) FROM TemplateFolders WHERE Name = 'Import'").toInt(), 1);
    // Palette and profiles were both requested in the call, and neither step runs after the
    // cancel.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Palette WHERE Red = 1 AND Green = 2 AND Blue = 3").toInt(), 0);
    EXPECT_EQ(target.Profiles().Items().Count(), 1);
}

TEST_F(ImportTest, ATemplateAndAPublicationScriptNeverReplaceEachOther) {
    // Type 1 marks a publication script and type 0 a template. Both share the Templates table and
    // so compete for the same names.
    add(target.Templates(), {{"Name", "Build"}, {"Type", 1}, {"Code", "script"}});
    add(target.Templates(), {{"Name", "Page"}, {"Type", 0}, {"Code", "page"}});
    add(target.Templates(), {{"Name", "Other"}, {"Type", 0}, {"Code", "other"}});
    add(source.Templates(), {{"Name", "Page"}, {"Type", 0}, {"Code", "new page"}});
    add(source.Templates(), {{"Name", "Build"}, {"Type", 0}, {"Code", "template"}});
    add(source.Templates(), {{"Name", "Other"}, {"Type", 0}, {"Code", "new other"}});
    // Replace All for Page holds for Other too; Build is a clash with a script: no Replace is
    // offered, and the remembered Replace All renames it.
    question.answers = {owReplaceAll};
    // Page is asked about and replaced, and Build then meets a script of that name. Replace All
    // can't apply there, so the object is renamed without a further question. Other is a template
    // again and is replaced.
    EXPECT_EQ(run(select({"tId=1", "tId=2", "tId=3"}), false, false, false, false), "0\tBuild\tBuild_1\t4");
    ASSERT_EQ(question.asked.size(), 1u);
    EXPECT_TRUE(question.asked[0].location);
    EXPECT_TRUE(question.asked[0].replace);
    // The script keeps its code and its type, and the template stands beside it as Build_1.
    EXPECT_EQ(value("SELECT Code FROM Templates WHERE Name = 'Build'").toString(), "script");
    EXPECT_EQ(value("SELECT Type FROM Templates WHERE Name = 'Build'").toInt(), 1);
    EXPECT_EQ(value("SELECT Code FROM Templates WHERE Name = 'Build_1'").toString(), "template");
    EXPECT_EQ(value("SELECT Code FROM Templates WHERE Name = 'Page'").toString(), "new page");
    EXPECT_EQ(value("SELECT Code FROM Templates WHERE Name = 'Other'").toString(), "new other");

    // Asked anew, a script clash offers neither Replace nor the location box.
    add(source.Templates(), {{"Name", "Build"}, {"Type", 1}, {"Code", "script2"}});
    add(target.Templates(), {{"Name", "Make"}, {"Type", 0}});
    add(source.Templates(), {{"Name", "Make"}, {"Type", 1}});
    question.asked.clear();
    // The fresh answers are both needed because the Replace All of the first run is not
    // remembered. The first goes to Build, script against script, and the second to Make, where a
    // script meets a template.
    question.answers = {owReplace, owRename};
    run(select({"tId=4", "tId=5"}), false, false, false, false);
    ASSERT_EQ(question.asked.size(), 2u);
    EXPECT_EQ(question.asked[0].kind, ikScript);
    EXPECT_TRUE(question.asked[0].replace);  // a script replacing a script
    EXPECT_FALSE(question.asked[0].location);
    // With replacing not offered, Rename is the answer under which Make still comes in, as Make_1.
    EXPECT_FALSE(question.asked[1].replace);
    EXPECT_EQ(value("SELECT Code FROM Templates WHERE Name = 'Build'").toString(), "script2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM Templates WHERE Name = 'Make_1' AND Type = 1").toInt(), 1);
}

TEST_F(ImportTest, FieldsTravelAsStoredAndRowsArriveWithoutAnEditLock) {
    // The row carries values that must travel (Type, Path, Extension, the cleared
    // default-extension flag) and others that must not: the backup of the code and the lock of
    // another run.
    const int id = add(source.Templates(),
                       {{"Name", "Home"}, {"Type", 2}, {"Code", "body"}, {"CodeBackup", "backup"}, {"Description", "d"},
                        {"UserName", "Bob"}, {"UserProcessId", "other-run"}, {"Path", "/site"}, {"Filename", "index"},
                        {"Extension", "html"}, {"UseDefaultExtension", false}});
    EXPECT_EQ(run(select({QStringLiteral("tId=%1").arg(id)}), false, false, false, false), "");
    const auto rs = target.Database()->OpenRecordset(QStringLiteral("SELECT * FROM Templates"), dao::dbOpenForwardOnly,
                                                     dao::dbSQLPassThrough);
    // Compares the raw field values of both projects, so a conversion on the way would be noticed
    // even if the decoded text were the same.
    EXPECT_EQ(rs->Fields("Code").Value(), source.Templates()->Fields("Code").Value());  // stored bytes, not decoded
    EXPECT_EQ(value("SELECT CodeBackup FROM Templates").toString(), "");
    // A Null in the source stays Null.
    source.Database()->Execute(QStringLiteral("UPDATE Templates SET LastGenerated = NULL, Description = NULL"), dao::dbSQLPassThrough);
    // The first copy has to go, because the same name would otherwise raise a question and no
    // answer is queued.
    target.Database()->Execute(QStringLiteral("DELETE FROM Templates"), dao::dbSQLPassThrough);
    run(select({QStringLiteral("tId=%1").arg(id)}), false, false, false, false);
    EXPECT_EQ(value("SELECT LastGenerated IS NULL AND Description IS NULL FROM Templates").toInt(), 1);
    // rs was opened after the first import and before the rows were deleted, so this check and
    // those after it concern the first copy and not the second.
    EXPECT_TRUE(rs->Fields("UserProcessId").AsText().isEmpty());
    EXPECT_TRUE(rs->Fields("UserName").AsText().isEmpty());
    EXPECT_EQ(rs->Fields("Type").AsLong(), 2);
    EXPECT_EQ(rs->Fields("Path").AsText(), "/site");
    EXPECT_EQ(rs->Fields("Extension").AsText(), "html");
    EXPECT_FALSE(rs->Fields("UseDefaultExtension").AsBool());
}

TEST_F(ImportTest, ReplacingKeepsTheTargetsLockAndLocationAndLeavesAnotherRunsObjectAlone) {
    // ForceMembers is set on this folder. The template inside it is replaced with an answer that
    // includes the location, and its path must still not change.
    const int forced = add(target.TemplateFolders(), {{"Name", "Forced"}, {"FolderId", 0}, {"ForceMembers", true}});
    add(target.Templates(), {{"Name", "Mine"}, {"Type", 0}, {"Path", "/mine"}, {"UserProcessId", "this-run"},
                             {"UserName", "Tester"}});
    add(target.Templates(), {{"Name", "InForced"}, {"Type", 0}, {"Path", "/forced"}, {"FolderId", forced}});
    add(target.Templates(), {{"Name", "Theirs"}, {"Type", 0}, {"Code", "theirs"}, {"UserProcessId", "other-run"},
                             {"UserName", "Bob"}});
    add(source.Templates(), {{"Name", "Mine"}, {"Type", 0}, {"Code", "m"}, {"Path", "/new"}});
    add(source.Templates(), {{"Name", "InForced"}, {"Type", 0}, {"Code", "f"}, {"Path", "/new"}});
    add(source.Templates(), {{"Name", "Theirs"}, {"Type", 0}, {"Code", "new"}});
    // Mine takes the first answer and InForced the second. That one holds for the templates after
    // it, so Theirs is not asked about.
    question.answers = {owReplaceWithLocation, owReplaceAllWithLocation};
    ScopedInteraction script;
    // Theirs is locked by another run, so its replacement is refused. The import goes on and
    // reports this in one message at the end; pending() below is empty once that message has been
    // shown.
    script->expectMessage("Not all templates have been imported due to database errors/locks.");
    run(select({"tId=1", "tId=2", "tId=3"}), false, false, false, false);
    EXPECT_EQ(script->pending(), "");
    // The location was included in the answer, so the path changes to the source's. The lock
    // checked next is the target's own, since the source row had none.
    EXPECT_EQ(value("SELECT Path FROM Templates WHERE Name = 'Mine'").toString(), "/new");
    EXPECT_EQ(value("SELECT UserProcessId FROM Templates WHERE Name = 'Mine'").toString(), "this-run");
    // The content is replaced while the path stays: the folder's ForceMembers takes precedence
    // over the answer's location.
    EXPECT_EQ(value("SELECT Code FROM Templates WHERE Name = 'InForced'").toString(), "f");
    EXPECT_EQ(value("SELECT Path FROM Templates WHERE Name = 'InForced'").toString(), "/forced");
    EXPECT_EQ(value("SELECT Code FROM Templates WHERE Name = 'Theirs'").toString(), "theirs");
    EXPECT_EQ(value("SELECT FolderId FROM Templates WHERE Name = 'InForced'").toInt(), forced);
}

TEST_F(ImportTest, ExternalFileReferencesFollowTheFolders) {
    const QString targetFolder = target.ProjectFolder();
    const QString sourceFolder = source.ProjectFolder();
    // The rules by example: a file in the target's folder is stored by its bare name, a bare name
    // in the source means the source's folder and becomes a full path, and any other full path
    // stays as it is. The Backslashes case shows that the separators don't matter when the folder
    // is recognised.
    const struct {
        const char* name;
        QString stored;
        QString expected;
    } cases[] = {
        {"Beside", targetFolder + "a.lvo", "a.lvo"},
        {"Elsewhere", "/srv/objects/b.lvo", "/srv/objects/b.lvo"},
        {"Bare", "c.lvo", sourceFolder + "c.lvo"},
        {"Backslashes", QString(targetFolder).replace('/', '\\') + "d.lvo", "d.lvo"},
    };
    QStringList keys;
    for (const auto& c : cases)
        keys << QStringLiteral("cId=%1").arg(add(source.Components(), {{"Name", c.name}, {"IsExternal", true},
                                                                       {"ExternalFilename", c.stored}}));
    // IsExternal is Null here and not true. The file name is then not taken over, and the target's
    // field ends up empty.
    keys << QStringLiteral("cId=%1").arg(
        add(source.Components(), {{"Name", "Cached"}, {"IsExternal", QVariant()}, {"ExternalFilename", "e.lvo"}}));
    run(select(keys), false, false, false, false);
    for (const auto& c : cases)
        EXPECT_EQ(value(QStringLiteral("SELECT ExternalFilename FROM Components WHERE Name = '%1'").arg(c.name)).toString(),
                  c.expected)
            << c.name;
    EXPECT_EQ(value("SELECT ExternalFilename FROM Components WHERE Name = 'Cached'").toString(), "");
}

TEST_F(ImportTest, DatabaseFilesAreCopiedNeverOverAnotherFile) {
    // The lambda returns nothing, which ASSERT_TRUE requires, as it leaves the function it is used
    // in with a plain return.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Each file holds its own text, so the contents show later which file ended up under which
    // name. news.db exists on both sides with different contents.
    write(source.ProjectFolder() + "shop.db", "source shop");
    write(source.ProjectFolder() + "news.db", "source news");
    write(target.ProjectFolder() + "news.db", "target news");
    write(target.ProjectFolder() + "own.db", "own");
    const int folder = add(source.DatabaseFolders(), {{"Name", "F"}, {"FolderId", 0}});
    // The database's folder is not in the selection, and databases get no Import folder, so Shop
    // is expected at the top level.
    add(source.Databases(), {{"Name", "Shop"}, {"Type", 0}, {"Filename", "shop.db"}, {"FolderId", folder}});
    add(source.Databases(), {{"Name", "News"}, {"Type", 0}, {"Filename", "news.db"}});
    // This file already lies in the target's folder, so there is nothing to copy and just the
    // stored name is shortened to own.db.
    add(source.Databases(), {{"Name", "Own"}, {"Type", 0}, {"Filename", target.ProjectFolder() + "own.db"}});
    add(source.Databases(), {{"Name", "Remote"}, {"Type", 1}, {"Filename", "dsn-file"}, {"DSN", "Shop"}});
    // No such file was written above. The row is not imported without its file and leads to the
    // message expected below, while the other databases still come in.
    add(source.Databases(), {{"Name", "Gone"}, {"Type", 0}, {"Filename", "gone.db"}});
    // Relative to the source's folder this points at the shop.db that exists there. If the file
    // were copied before the question is answered, a further .db file would appear in the target's
    // folder.
    add(source.Databases(), {{"Name", "Ignored"}, {"Type", 0}, {"Filename", "../other/shop.db"}});
    add(target.Databases(), {{"Name", "Ignored"}, {"Type", 0}, {"Filename", "x.db"}});
    question.answers = {owIgnore};
    ScopedInteraction script;
    script->expectMessage("Not all databases have been imported due to database errors/locks.");
    // With copyDatabases on, the file is copied first-hand into the target's folder and the stored
    // name follows the copy.
    run(select({"dbId=1", "dbId=2", "dbId=3", "dbId=4", "dbId=5", "dbId=6"}), true);
    EXPECT_EQ(script->pending(), "");
    EXPECT_EQ(rows("Databases", "DatabaseFolders"), (QStringList{"Ignored@", "Shop@", "News@", "Own@", "Remote@"}));
    const auto file = [&](const char* name) {
        return value(QStringLiteral("SELECT Filename FROM Databases WHERE Name = '%1'").arg(name)).toString();
    };
    EXPECT_EQ(file("Shop"), "shop.db");
    // The target's own news.db keeps its name and contents, and the copy takes the next free name
    // with _1.
    EXPECT_EQ(file("News"), "news_1.db");
    EXPECT_EQ(file("Own"), "own.db");
    // Type 1 is not handled as a file: the name is taken over as stored and nothing is copied,
    // though no file of that name exists.
    EXPECT_EQ(file("Remote"), "dsn-file");
    const auto bytes = [&](const char* name) {
        QFile f(target.ProjectFolder() + name);
        // A file that can't be opened gives empty bytes, which differ from each of the expected
        // texts.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(bytes("shop.db"), "source shop");
    EXPECT_EQ(bytes("news.db"), "target news");
    EXPECT_EQ(bytes("news_1.db"), "source news");
    EXPECT_EQ(bytes("own.db"), "own");
    // Nothing was copied for the ignored database.
    EXPECT_EQ(QDir(target.ProjectFolder()).entryList({"*.db"}, QDir::Files).size(), 4);
}

TEST_F(ImportTest, DatabaseReferencesAreKeptWithoutTheCopyOption) {
    add(source.Databases(), {{"Name", "Bare"}, {"Type", 0}, {"Filename", "shop.db"}});
    add(source.Databases(), {{"Name", "Beside"}, {"Type", 0}, {"Filename", target.ProjectFolder() + "t.db"}});
    add(source.Databases(), {{"Name", "Far"}, {"Type", 0}, {"Filename", "/data/far.db"}});
    // None of these files exists. Without copying, the import just rewrites the reference by the
    // same rules as for external components and does not report a file it can't find.
    run(select({"dbId=1", "dbId=2", "dbId=3"}));
    EXPECT_EQ(value("SELECT Filename FROM Databases WHERE Name = 'Bare'").toString(), source.ProjectFolder() + "shop.db");
    EXPECT_EQ(value("SELECT Filename FROM Databases WHERE Name = 'Beside'").toString(), "t.db");
    EXPECT_EQ(value("SELECT Filename FROM Databases WHERE Name = 'Far'").toString(), "/data/far.db");
}

TEST_F(ImportTest, PaletteAndProfilesComeOnlyWhenAsked) {
    // Gives the whole target palette one known colour, so that a count of 256 below means that not
    // a single entry was changed.
    target.Database()->Execute(QStringLiteral("UPDATE Palette SET Red = 1, Green = 2, Blue = 3"), dao::dbSQLPassThrough);
    source.Database()->Execute(QStringLiteral("UPDATE Palette SET Red = Id % 256, Green = 7, Blue = 9"),
                               dao::dbSQLPassThrough);
    // The clone is added under the lower-case key "live" while the profile itself is called
    // "Live". It becomes the source's current profile, so that taking over the source's choice
    // would be noticed in the target.
    auto live = source.Profiles().Items().Items().front()->clone(QStringLiteral("Live"), true);
    source.Profiles().Items().Add(QStringLiteral("live"), live);
    source.setCurrentProfile(QStringLiteral("Live"));
    source.SaveSettings();

    // An empty selection with both options off must leave palette and profiles alone.
    run(classImportSelection());
    EXPECT_EQ(value("SELECT COUNT(*) FROM Palette WHERE Red = 1 AND Green = 2 AND Blue = 3").toInt(), 256);
    EXPECT_EQ(target.Profiles().Items().Count(), 1);

    run(classImportSelection(), false, true, true);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Palette WHERE Green = 7 AND Blue = 9").toInt(), 256);
    // Checked in the loaded collection and, in the next check, in the table, because the import
    // has to change both.
    EXPECT_EQ(target.Profiles().Items().Count(), 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Profiles").toInt(), 2);
    EXPECT_EQ(target.CurrentProfile(), "Default");  // the old current profile is among the imported ones
}

TEST_F(ImportTest, AProfileImportThatCannotBeStoredLeavesTheTargetAsItWas) {
    auto live = source.Profiles().Items().Items().front()->clone(QStringLiteral("Live"), true);
    source.Profiles().Items().Add(QStringLiteral("live"), live);
    PeerProcess peer(target.ProjectFile().FullPath());
    // BEGIN IMMEDIATE takes SQLite's write lock on the target's file in another process, so
    // nothing can be stored there until the rollback.
    ASSERT_EQ(peer.sql("BEGIN IMMEDIATE").left(2), "ok");
    try {
        target.ImportProfiles(source, 0);
        // Reached just when ImportProfiles returns normally, which would mean the refused write
        // went unnoticed.
        ADD_FAILURE() << "the import was stored under another process's write lock";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 63019);
    }
    ASSERT_EQ(peer.sql("ROLLBACK").left(2), "ok");
    // Neither the profiles held in memory nor the table may have changed. If the memory were
    // changed before storing failed, the two would disagree from then on.
    EXPECT_EQ(target.Profiles().Items().Count(), 1);
    EXPECT_EQ(target.CurrentProfile(), "Default");
    EXPECT_EQ(value("SELECT COUNT(*) FROM Profiles").toInt(), 1);
}

TEST_F(ImportTest, AFolderRefusedUnderAnotherProcessesLockIsReportedAndItsChildrenRehomed) {
    const int a = add(source.ResourceFolders(), {{"Name", "A"}, {"FolderId", 0}});
    add(source.ResourceFolders(), {{"Name", "B"}, {"FolderId", a}});
    PeerProcess peer(target.ProjectFile().FullPath());
    // Held during the whole import, so the writing of both folders, the parent A and its child B,
    // is refused.
    ASSERT_EQ(peer.sql("BEGIN IMMEDIATE").left(2), "ok");
    ScopedInteraction script;
    // Two folders fail and one message is expected, so the refusals are gathered and do not stop
    // the import with an error.
    script->expectMessage("Not all folders have been imported due to database errors/locks.");
    run(select({"mapp1", "mapp2"}));
    EXPECT_EQ(script->pending(), "");
    ASSERT_EQ(peer.sql("ROLLBACK").left(2), "ok");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ResourceFolders WHERE Name <> 'Import'").toInt(), 0);
    // A refused write must not leave a transaction open, as later work would otherwise run inside
    // it.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

// A table of the source that cannot be read (a damaged page the opening never reads) ends the
// import: the error reaches the caller, what came in before stays, and so does its renaming.
TEST_F(ImportTest, ADamagedSourceTableEndsTheImportWithItsErrorAndKeepsWhatCameIn) {
    const int home = add(source.Templates(), {{"Name", "Home"}, {"FolderId", 0}});
    add(target.Templates(), {{"Name", "Home"}, {"FolderId", 0}});
    // Taken before closing, because the path is needed for damaging the file and for opening it
    // again. The file is changed while the project is closed.
    const QString path = source.ProjectFile().FullPath();
    source.CloseProject();
    ASSERT_TRUE(DaoProjectFile::OverwritePageOf(path, QStringLiteral("Palette")));
    source.OpenProject(vellumkit::VellumFileName(path));
    question.answers = {owRename};
    // Used directly and not through run(), because the list of renamed objects is read after the
    // error, when a return value would be lost.
    ImportFunctions import(question);
    // The palette option is on, which makes the import read the damaged table. The template has
    // been written by then.
    const auto error = errorObjectOf([&] {
        import.ImportObjects(source, target, select({QStringLiteral("tId=%1").arg(home)}), false, true, false, true);
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->description().isEmpty());
    const QStringList templates = rows(QStringLiteral("Templates"), QStringLiteral("TemplateFolders"));
    // The template came in under its new name and stays, so the import is not undone as a whole
    // when a later step fails.
    EXPECT_EQ(templates, (QStringList{"Home@", "Home_1@Import"}));
    // Compares just the beginning and leaves the id at the end of the entry open.
    EXPECT_TRUE(import.RenamedObjects().startsWith(QStringLiteral("0\tHome\tHome_1\t")));
    // The busy cursor has to be released on the way out through the error as well, or it would
    // stay for the rest of the session.
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
}

TEST(ImportOverwriteTest, TheButtonsGiveTheirAnswers) {
    // The location box matters for the two overwrite buttons alone, where it turns the answer into
    // its WithLocation form. Closing the dialog without a button counts as Rename, which leaves
    // the target's object as it is.
    const struct {
        const char* button;
        bool location;
        bool template_;
        ImportOverwriteAnswer answer;
    } cases[] = {
        {"butOverwrite", false, true, owReplace},
        {"butOverwrite", true, true, owReplaceWithLocation},
        {"butOverwriteAll", false, true, owReplaceAll},
        {"butOverwriteAll", true, true, owReplaceAllWithLocation},
        {"butRename", false, false, owRename},
        {"butRenameAll", false, false, owRenameAll},
        {"butIgnore", false, false, owIgnore},
        {"butCancel", false, false, owCancelImport},
        {"", false, false, owRename},  // the close box
    };
    for (const auto& c : cases) {
        ScopedInteraction script;
        // Runs while the dialog is open, since GetOverwrite doesn't return before it is closed.
        // The box is ticked before the click because the click gives the answer.
        script->expectModal("frmImportOverwrite", [&](platform::ui::Form& f) {
            // isVisibleTo asks about the box in relation to the form, so the result doesn't depend
            // on whether the form itself is on screen at that moment.
            EXPECT_EQ(f.findChild<QCheckBox*>("chkFileInformation")->isVisibleTo(&f), c.template_);
            EXPECT_EQ(f.findChild<QLabel*>("labTop")->text(),
                      c.template_ ? "There is already a template with the name" : "There is already a component with the name");
            EXPECT_EQ(f.findChild<QLabel*>("labName")->text(), "Header");
            if (c.location) f.findChild<QCheckBox*>("chkFileInformation")->setChecked(true);
            // With an empty button name the handler returns without a click, and the dialog is
            // then closed as if by its close box.
            if (*c.button) QTest::mouseClick(f.findChild<QPushButton*>(c.button), Qt::LeftButton);
        });
        EXPECT_EQ(frmImportOverwrite::GetOverwrite("Header", c.template_ ? ikTemplate : ikComponent, c.template_),
                  c.answer)
            << c.button;
        // Empty once the expected dialog has really appeared. Without this check, an answer given
        // without a dialog would pass.
        EXPECT_EQ(script->pending(), "");
    }
}

TEST(ImportOverwriteTest, EnterRenamesEscapeCancelsAndAScriptClashOffersNoReplace) {
    for (const auto& [key, answer] : {std::pair{Qt::Key_Return, owRename}, std::pair{Qt::Key_Escape, owCancelImport}}) {
        ScopedInteraction script;
        // key is a structured binding and is copied into the lambda by name, as capturing such a
        // binding directly is not possible in each C++ standard.
        script->expectModal("frmImportOverwrite", [&, key = key](platform::ui::Form& f) {
            EXPECT_FALSE(f.findChild<QPushButton*>("butOverwrite")->isVisibleTo(&f));
            EXPECT_FALSE(f.findChild<QPushButton*>("butOverwriteAll")->isVisibleTo(&f));
            QTest::keyClick(&f, key);
        });
        // The last argument says that replacing is not offered, which hides both overwrite
        // buttons. Enter then stands for Rename, so confirming by habit can't replace anything.
        EXPECT_EQ(frmImportOverwrite::GetOverwrite("Build", ikScript, false, false), answer);
    }
}

}  // namespace
}  // namespace lvtest
