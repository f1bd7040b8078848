// The object picker over a real source project: what a user's tick checks with "Include
// related items" (components, resources, databases, their folders, cycles), what clearing a
// tick leaves, the selection handed over, the three kinds, the preview, and opening a source
// that is missing, foreign or older without ever writing to it.
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/richtext/RichTextBox.h"
#include "projectwizards/ObjectPicker.h"
#include "relations/ObjectRelations.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/AddRow.h"
#include "support/PictureBytes.h"
#include "support/ScriptedInteraction.h"
#include "support/UserGestures.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace lvtest {
namespace {

using namespace projectwizards;

// A file that cannot be opened gives an empty array, which differs from the 32 bytes of a real
// hash. A source that vanished during a test would therefore fail the comparison in TearDown
// instead of slipping through.
QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The source: templates in nested folders, a component in a folder that uses a resource and
// a database, two templates that publish each other, a publication script, a template with no
// tags, and an external template whose file (beside the source, named without folder) calls
// another component than its cached code.
class ObjectPickerTest : public ::testing::Test {
public:
    // Builds the source row by row, closes it and only then takes its digest, so the digest
    // describes the file as a picker will find it. The ids that AddRow returns are kept in the
    // members, from which the tests later build node keys.
    void SetUp() override {
        dao::Engine().SetLockDelay(0);
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->sSessionId = QStringLiteral("this-run");
        objApplicationSettings->sUsername = QStringLiteral("Tester");
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("source")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("open")));
        sourcePath = dir.filePath(QStringLiteral("source/Source.lmd"));
        lvengine::EngineProject source;
        source.CreateProject(vellumkit::VellumFileName(sourcePath));
        // A parent folder must be added before its children, because the id returned here becomes
        // their FolderId. A FolderId of 0 puts a row at the top level, where it has no folder to
        // bring along when it is checked.
        pages = AddRow(source.TemplateFolders(), {{"Name", "Pages"}, {"FolderId", 0}});
        inner = AddRow(source.TemplateFolders(), {{"Name", "Inner"}, {"FolderId", pages}});
        parts = AddRow(source.ComponentFolders(), {{"Name", "Parts"}, {"FolderId", 0}});
        deep = AddRow(source.ComponentFolders(), {{"Name", "Deep"}, {"FolderId", parts}});
        pictures = AddRow(source.ResourceFolders(), {{"Name", "Pictures"}, {"FolderId", 0}});
        logo = AddRow(source.Resources(), {{"Name", "Logo"}, {"FolderId", pictures}, {"Type", "png"},
                                           {"Blob", pngOf(4, 4)}, {"Comment", "the logo"}});
        news = AddRow(source.Databases(), {{"Name", "News"}, {"Filename", "news.db"}, {"Type", 0},
                                           {"CommentRTF", "{\\rtf1 the news}"}});
        // Relations come from the names inside the tags, so these two tags tie NavBar to the rows
        // Logo and News. Renaming either row without changing this code would break the expected
        // sets.
        menu = AddRow(source.Components(), {{"Name", "NavBar"}, {"FolderId", deep},
                                            {"Code", "{{Resource Name='Logo'}}{{GetField Database='News' Table='t' Field='f'}}"}});
        footer = AddRow(source.Components(), {{"Name", "Footer"}, {"FolderId", 0}, {"Code", "plain"}});
        home = AddRow(source.Templates(), {{"Name", "Home"}, {"FolderId", inner}, {"Type", 0},
                                           {"Code", "<p>{{NavBar}}</p>"}, {"CommentRTF", "{\\rtf1 the home page}"}});
        // A and B name each other, so following relations from either one leads back to the start.
        // The walk has to stop at objects it has already checked.
        a = AddRow(source.Templates(), {{"Name", "A"}, {"FolderId", 0}, {"Type", 0}, {"Code", "{{Publish Template='B'}}"}});
        b = AddRow(source.Templates(), {{"Name", "B"}, {"FolderId", 0}, {"Type", 0}, {"Code", "{{Publish Template='A'}}"}});
        // Holds the names of a component and a template as plain words, without braces, to show
        // that a bare name makes no relation.
        lonely = AddRow(source.Templates(), {{"Name", "Lonely"}, {"FolderId", 0}, {"Type", 0}, {"Code", "NavBar Home"}});
        // Type 1 marks a publication script, which the two picker kinds treat differently; the
        // other templates have type 0.
        make = AddRow(source.Templates(), {{"Name", "Make"}, {"FolderId", 0}, {"Type", 1},
                                           {"Code", "{{Publish Template='Home'}}"}});
        usesMake = AddRow(source.Templates(), {{"Name", "Caller"}, {"FolderId", 0}, {"Type", 0},
                                               {"Code", "{{Publish Template='Make'}}{{Publish Template='A'}}"}});
        // The cached code has no tags while the file written below calls Footer. If Footer gets
        // checked along with Ext, the relations were read from the file and not from this row.
        ext = AddRow(source.Templates(), {{"Name", "Ext"}, {"FolderId", 0}, {"Type", 0}, {"IsExternal", true},
                                          {"ExternalFilename", "ext.lvo"}, {"Code", "cached, no tags"}});
        ObjectFileRecord record;
        record.Name = QStringLiteral("Ext");
        record.Code = QStringLiteral("{{Footer}}");
        ASSERT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(dir.filePath("source/ext.lvo")), record,
                                                          false));
        source.CloseProject();
        before = digest(sourcePath);
        // The project the main window has open lies in another folder.
        GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
        // Because this project lies in "open", a bare "ext.lvo" looked up beside the open project
        // would not be found. Only a lookup beside the source reaches the file in "source".
        GlobalRoutines::objProject()->CreateProject(vellumkit::VellumFileName(dir.filePath("open/Open.lmd")));
        page.resize(600, 800);
    }
    // The picker goes first, so that it no longer holds the source when the file is hashed. The
    // comparison runs after every test of this fixture, which makes "never writes to the source" a
    // condition of each of them.
    void TearDown() override {
        picker.reset();
        GlobalRoutines::objProject()->CloseProject();
        GlobalRoutines::objProject().reset();
        EXPECT_EQ(digest(sourcePath), before) << "the source project was written";
    }

    // A picker of the kind over the source, filled as its wizard fills it, on a shown page.
    void open(PickerKind kind = PickerKind::Import) {
        // May be called several times in one test, as the table of cases below does. Each call
        // makes new controls and a new picker, so ticks from the case before do not count in the
        // next one.
        controls = ObjectPicker::MakeControls(&page, kind);
        controls.tvwPredefinedProject->setGeometry(0, 0, 400, 700);
        picker = std::make_unique<ObjectPicker>(kind, controls, nullptr);
        // The order matters: the source has to be open before the tree can be filled from it, and
        // the relations are set up last, before the first tick.
        ASSERT_TRUE(picker->StartImportProject(sourcePath));
        picker->FillRepository();
        picker->InitRelationships();
        // The page must be shown and its events handled before a test clicks, since the clicks are
        // aimed at a laid out tree. The preview test also needs it, because isVisible() is false
        // for a child of a hidden window.
        page.show();
        QApplication::processEvents();
    }
    commoncontrols::TreeView& tree() { return *controls.tvwPredefinedProject; }
    // The keys sorted and joined, as a failure prints them.
    static std::string sorted(QStringList keys) {
        keys.sort();
        return keys.join(u' ').toStdString();
    }
    // Sorting makes the comparison independent of the order in which nodes were checked.
    // Duplicates are kept, so a node reported twice would make the text differ from the expected
    // one.
    std::string checkedKeys() {
        QStringList keys;
        for (const commoncontrols::Node* n : picker->CheckedNodes()) keys << n->Key();
        return sorted(keys);
    }
    // Builds a node key from prefix and row id: key("mapc", 3) gives "mapc3". The prefixes are
    // tId= for templates, cId= for components, pId= for resources and dbId= for databases, with
    // mapt, mapc and mapp for the folders of the first three.
    static QString key(const char* prefix, int id) { return QString::fromLatin1(prefix) + QString::number(id); }
    // Clicks the check box as a user would, instead of setting the node's state from code. It
    // toggles: a second call on the same key clears the tick.
    void tick(const QString& k) { ASSERT_TRUE(ClickNodeCheckBox(tree(), k)) << k.toStdString(); }

    // Members are destroyed in reverse order, so the directory, declared first, is removed after
    // the picker and the page are gone.
    QTemporaryDir dir;
    QString sourcePath;
    QByteArray before;
    int pages = 0, inner = 0, parts = 0, deep = 0, pictures = 0, logo = 0, news = 0, menu = 0, footer = 0;
    int home = 0, a = 0, b = 0, lonely = 0, make = 0, usesMake = 0, ext = 0;
    QWidget page;
    PickerControls controls;
    std::unique_ptr<ObjectPicker> picker;
};

TEST_F(ObjectPickerTest, ATickChecksWhatTheObjectNeedsWithTheirFoldersAndClearingItLeavesThem) {
    open();
    // Seven nodes end up checked by one tick, yet the signal is expected once: it reports the
    // finished tick and not each node.
    QSignalSpy finish(picker.get(), &ObjectPicker::NodeChecked);
    tick(key("tId=", home));
    EXPECT_TRUE(tree().find(key("tId=", home))->Checked());
    // The component with both folders above it, and what the component uses; not the
    // template's own folders, nor any section.
    QStringList expected{key("tId=", home), key("cId=", menu), key("mapc", deep), key("mapc", parts),
                         key("pId=", logo), key("mapp", pictures), key("dbId=", news)};
    EXPECT_EQ(checkedKeys(), sorted(expected));
    EXPECT_EQ(finish.count(), 1);
    // Clearing it clears only what lies below it.
    tick(key("tId=", home));
    // Home has nothing below it in the tree, so only its own key leaves the set. The six related
    // keys stay, even though nothing checked needs them any more.
    expected.removeOne(key("tId=", home));
    EXPECT_EQ(checkedKeys(), sorted(expected));
}

TEST_F(ObjectPickerTest, RelatedItemsByCaseOfStructure) {
    struct Case {
        const char* what;
        bool related;
        std::function<QString(ObjectPickerTest&)> ticked;
        std::function<QStringList(ObjectPickerTest&)> checked;
    };
    // The ids exist only after SetUp, so each case holds functions that read them from the fixture
    // when the case runs. They reach the members through a reference to the base fixture, which
    // works because those members are public.
    const std::vector<Case> cases = {
        {"objects that publish each other are each checked once", true, [](auto& t) { return key("tId=", t.a); },
         [](auto& t) { return QStringList{key("tId=", t.a), key("tId=", t.b)}; }},
        {"code without the tag start needs nothing", true, [](auto& t) { return key("tId=", t.lonely); },
         [](auto& t) { return QStringList{key("tId=", t.lonely)}; }},
        {"an external template's relations come from its file beside the source", true,
         [](auto& t) { return key("tId=", t.ext); },
         [](auto& t) { return QStringList{key("tId=", t.ext), key("cId=", t.footer)}; }},
        {"a folder with related items: everything below and what each needs", true,
         [](auto& t) { return key("mapt", t.pages); },
         [](auto& t) {
             // Pages holds Inner, which holds Home: three keys from below the folder. Home needs
             // NavBar, which brings Deep and Parts and then Logo with Pictures, and News, making
             // nine.
             return QStringList{key("mapt", t.pages), key("mapt", t.inner),   key("tId=", t.home),
                                key("cId=", t.menu),  key("mapc", t.deep),    key("mapc", t.parts),
                                key("pId=", t.logo),  key("mapp", t.pictures), key("dbId=", t.news)};
         }},
        {"a folder without related items: only what lies below", false, [](auto& t) { return key("mapt", t.pages); },
         [](auto& t) { return QStringList{key("mapt", t.pages), key("mapt", t.inner), key("tId=", t.home)}; }},
        {"a publication script is a related item of the import; related items bring their folders", true, [](auto& t) { return key("tId=", t.usesMake); },
         [](auto& t) {
             // Caller publishes Make and A; A leads to B, and Make leads to Home and all that Home
             // needs. Inner and Pages are checked here because Home comes in as a related item,
             // whereas ticking Home itself leaves its own folders alone.
             return QStringList{key("tId=", t.usesMake), key("tId=", t.make), key("tId=", t.a), key("tId=", t.b),
                                key("tId=", t.home),     key("mapt", t.inner), key("mapt", t.pages),
                                key("cId=", t.menu),     key("mapc", t.deep), key("mapc", t.parts),
                                key("pId=", t.logo),     key("mapp", t.pictures), key("dbId=", t.news)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        // Set in both directions for each case, so that no case leans on the state the box starts
        // with.
        controls.chkDependent->setChecked(c.related);
        tick(c.ticked(*this));
        EXPECT_EQ(checkedKeys(), sorted(c.checked(*this)));
    }
}

TEST_F(ObjectPickerTest, TheRootChecksEveryNodeAndTheSelectionFollowsTheOrderTheNodesWereAdded) {
    open();
    tick(QStringLiteral("project"));
    for (const commoncontrols::Node* n : tree().allNodes()) EXPECT_TRUE(n->Checked()) << n->Key().toStdString();
    const classImportSelection s = picker->GetSelectedItems();
    // The ids of a selection are joined by a null character, so two ids make one string with that
    // character between them. The comparisons are exact, which makes them check the order too:
    // Pages before Inner, NavBar before Footer.
    const QChar sep(0);
    EXPECT_EQ(s.sTemplateFolders, QString::number(pages) + sep + QString::number(inner));
    EXPECT_EQ(s.sComponents, QString::number(menu) + sep + QString::number(footer));
    EXPECT_EQ(s.sResources, QString::number(logo));
    EXPECT_EQ(s.sDatabases, QString::number(news));
    // Seven are the six templates of type 0, Ext among them, and the script Make, which is handed
    // over in the same list.
    EXPECT_EQ(s.sTemplates.split(sep).size(), 7);
}

TEST_F(ObjectPickerTest, ATickAfterACollapseIsHandledInFull) {
    open();
    tick(key("tId=", lonely));
    // The user opens the templates' folder and closes it again, then ticks the folder.
    ASSERT_TRUE(ClickNode(tree(), key("tId=", home)));
    // Home was just clicked and lies below this section, so the collapse hides the node the user
    // was on. The tick that follows must still reach Home, two folders down, and NavBar in another
    // section.
    tree().find(QStringLiteral("templates"))->setExpanded(false);
    QTest::keyClick(&tree(), Qt::Key_Left);
    QApplication::processEvents();
    tick(key("mapt", pages));
    EXPECT_TRUE(tree().find(key("tId=", home))->Checked());
    EXPECT_TRUE(tree().find(key("cId=", menu))->Checked());
}

TEST_F(ObjectPickerTest, ThePublicationScriptKindShowsTemplatesAndExpandsInsteadOfCheckingFolders) {
    open(PickerKind::PublicationScript);
    EXPECT_FALSE(controls.chkDependent->isChecked());
    EXPECT_EQ(controls.butSearch, nullptr);
    EXPECT_EQ(tree().find(QStringLiteral("components")), nullptr);
    EXPECT_EQ(tree().find(QStringLiteral("resources")), nullptr);
    EXPECT_NE(tree().find(QStringLiteral("make")), nullptr);
    // This kind starts with the box cleared, so related items have to be switched on before the
    // ticks below.
    controls.chkDependent->setChecked(true);
    // The script it publishes is no related item here; the templates it publishes are.
    tick(key("tId=", usesMake));
    // Caller names Make and A. Make is left out as a script, and the walk does not go on through
    // it, so Home stays unchecked; A still brings B.
    QStringList expected{key("tId=", usesMake), key("tId=", a), key("tId=", b)};
    EXPECT_EQ(checkedKeys(), sorted(expected));
    // A related template deep in folders: its folders open, none is checked.
    tree().find(key("tId=", usesMake))->setChecked(false);
    // Clearing a node leaves its related items checked, so each of the three is cleared by itself.
    // One left over would show up in the next comparison.
    tree().find(key("tId=", a))->setChecked(false);
    tree().find(key("tId=", b))->setChecked(false);
    tick(key("tId=", make));
    EXPECT_EQ(checkedKeys(), sorted({key("tId=", home), key("tId=", make)}));
    EXPECT_TRUE(tree().find(key("mapt", inner))->Expanded());
    EXPECT_FALSE(tree().find(key("mapt", inner))->Checked());
}

TEST_F(ObjectPickerTest, AClickPreviewsTheCommentOrThePictureOfTheNode) {
    open();
    ASSERT_TRUE(ClickNode(tree(), key("tId=", home)));
    EXPECT_TRUE(controls.rtxtComments->isVisible());
    EXPECT_FALSE(controls.picResource->isVisible());
    EXPECT_TRUE(controls.rtxtComments->Text().contains("the home page"));
    ASSERT_TRUE(ClickNode(tree(), key("pId=", logo)));
    EXPECT_FALSE(controls.rtxtComments->isVisible());
    EXPECT_TRUE(controls.picResource->isVisible());
    EXPECT_TRUE(controls.picGif->isVisible());
    ASSERT_TRUE(ClickNode(tree(), key("dbId=", news)));
    EXPECT_TRUE(controls.rtxtComments->Text().contains("the news"));
    // The box still shows the text of News from the click before, so an empty box proves that a
    // node without a comment clears the preview.
    ASSERT_TRUE(ClickNode(tree(), key("mapt", pages)));
    EXPECT_TRUE(controls.rtxtComments->isVisible());
    EXPECT_TRUE(controls.rtxtComments->Text().isEmpty());
    // A click checks nothing.
    EXPECT_EQ(checkedKeys(), "");
}

TEST_F(ObjectPickerTest, ASearchSelectsAndPreviewsTheNodeFoundWithoutCheckingIt) {
    open();
    EXPECT_TRUE(controls.butSearch->isEnabled());
    QString answer = key("tId=", home);
    // Stands in for the search and returns the key of the node found. The answer is captured by
    // reference, so clearing the string later makes the same function report that nothing was
    // found, and the selection must then stay on Home.
    picker->setFindObject([&](commoncontrols::TreeView& t, bool bTables) {
        EXPECT_EQ(&t, &tree());
        EXPECT_FALSE(bTables);
        return answer;
    });
    QTest::mouseClick(controls.butSearch, Qt::LeftButton);
    EXPECT_EQ(tree().SelectedItem(), tree().find(key("tId=", home)));
    EXPECT_TRUE(controls.rtxtComments->Text().contains("the home page"));
    EXPECT_EQ(checkedKeys(), "");
    answer.clear();
    QTest::mouseClick(controls.butSearch, Qt::LeftButton);
    EXPECT_EQ(tree().SelectedItem(), tree().find(key("tId=", home)));
}

TEST_F(ObjectPickerTest, ASourceThatCannotBeReadIsRefusedWithItsMessageAndNoSource) {
    QFile foreign(dir.filePath("foreign.lmd"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray(200, 'x'));
    foreign.close();
    struct Case {
        PickerKind kind;
        QString path;
        const char* message;
    };
    // The text depends on the picker's kind as well as on the failure, so both failures are run
    // for both kinds.
    const std::vector<Case> cases = {
        {PickerKind::Import, dir.filePath("missing.lmd"), "The project cannot be found."},
        {PickerKind::NewProject, dir.filePath("missing.lmd"), "The Repository project cannot be found."},
        {PickerKind::Import, dir.filePath("foreign.lmd"), "The project cannot be opened.\r\n"},
        {PickerKind::NewProject, dir.filePath("foreign.lmd"), "This project cannot be opened.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        controls = ObjectPicker::MakeControls(&page, c.kind);
        picker = std::make_unique<ObjectPicker>(c.kind, controls, nullptr);
        // A good source is opened first. The null check at the end then shows that a failed open
        // also drops the earlier source, which a new picker without any source could not show.
        ASSERT_TRUE(picker->StartImportProject(sourcePath));
        ScopedInteraction ui;
        ui->expectMessage(QString::fromLatin1(c.message));
        EXPECT_FALSE(picker->StartImportProject(c.path));
        EXPECT_EQ(picker->SourceProject(), nullptr);
    }
}

// Uses no fixture, since it needs its own source with an altered schema version and no filled
// tree.
TEST(ObjectPickerSourceTest, AnOlderSourceIsOpenedWithoutUpgradeOrRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Old.lmd");
    {
        lvengine::EngineProject p;
        p.CreateProject(vellumkit::VellumFileName(path));
        // Sets the stored version back by hand to make the project look older. This happens before
        // the project is closed and hashed, so the digest covers the old version and any upgrade
        // written by the picker would change it.
        p.Database()->Execute(QStringLiteral("UPDATE ProjectSettings SET Value = '1' WHERE SettingKey = 'SchemaVersion'"));
        p.CloseProject();
    }
    const QByteArray stored = digest(path);
    QWidget page;
    const PickerControls controls = ObjectPicker::MakeControls(&page, PickerKind::Import);
    ObjectPicker picker(PickerKind::Import, controls, nullptr);
    ScopedInteraction ui;
    ui->expectMessage(QStringLiteral("The project cannot be opened."));
    EXPECT_FALSE(picker.StartImportProject(path));
    EXPECT_EQ(digest(path), stored);
}

}  // namespace
}  // namespace lvtest
