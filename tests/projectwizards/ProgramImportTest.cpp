// File > Import in the program's own main window, tried as a new user would: the wizard chosen
// from the menu bar with the mouse, HelloWorld picked through the Open Project dialog, a
// template ticked in the picker with its related items, the clash answered, the renamed
// objects listed beside the window, and the project file holding the imported objects under
// "Import" with everything it had before.
#include "DaoProjectFile.h"
#include "PeerProcess.h"
#include "mainwindow/ProgramFixture.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/shell/ShellList.h"
#include "platform/system/Shell.h"
#include "platform/toolbars/ToolBarManager.h"
#include "projectwizards/frmImportOverwrite.h"
#include "projectwizards/frmRenamedObjects.h"
#include "projectwizards/frmWizardImport.h"
#include "search/frmFindObject.h"
#include "store/classApplicationSettings.h"
#include "panes/TreeKeys.h"
#include "support/AddRow.h"
#include "support/PictureBytes.h"
#include "support/UserGestures.h"
#include "wizardframe/Wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QTreeWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using projectwizards::frmWizardImport;

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class ProgramImport : public lvtest::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // The project the user works on: a template of a name HelloWorld also has, and one
        // of its own.
        target = home.path() + "/Sites/Site.lmd";
        lvengine::EngineProject p;
        p.CreateProject(vellumkit::VellumFileName(target));
        lvtest::AddRow(p.Templates(), {{"Name", "Home"}, {"FolderId", 0}, {"Type", 0}, {"Code", "<p>my own home</p>"}});
        lvtest::AddRow(p.Templates(), {{"Name", "Keep"}, {"FolderId", 0}, {"Type", 0}, {"Code", "<p>kept</p>"}});
        p.CloseProject();
    }
    static QPushButton* button(wizardframe::Wizard* wizard, const char* name) { return lvtest::ButtonNamed(*wizard, name); }
    static void press(wizardframe::Wizard* wizard, const char* name) { lvtest::PressButton(*wizard, name); }
    // "name@folder" of every row, in id order.
    QStringList rows(frmMain& w, const char* table, const char* folders) {
        QStringList out;
        const auto rs = w.objTemplates->Project()->Database()->OpenRecordset(
            QStringLiteral("SELECT t.Name, f.Name FROM %1 t LEFT JOIN %2 f ON f.Id = t.FolderId ORDER BY t.Id")
                .arg(QLatin1String(table), QLatin1String(folders)),
            dao::dbOpenForwardOnly, dao::dbSQLPassThrough);
        for (; !rs->Eof(); rs->MoveNext()) out << rs->Fields(0).AsText() + u'@' + rs->Fields(1).AsText();
        return out;
    }
    QString code(frmMain& w, const QString& name) {
        const auto rs = w.objTemplates->Project()->Database()->OpenRecordset(
            QStringLiteral("SELECT Code FROM Templates WHERE Name = ?"), dao::dbOpenForwardOnly, dao::dbSQLPassThrough,
            {name});
        return rs->Eof() ? QString() : rs->Fields(0).AsText();
    }
    QString target;
};

}  // namespace

TEST_F(ProgramImport, FileImportBringsHelloWorldsObjectsIntoTheProjectAndListsTheRenamedOnes) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(target);
    ASSERT_NE(w, nullptr);
    const QByteArray source = digest(project);

    seam->expectModal("frmWizardImport", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardImport&>(f);
        d.show();
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page1");
        EXPECT_TRUE(d.optProject->isChecked());
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page3");
        // Nothing chosen yet: no way on.
        EXPECT_FALSE(button(d.Wizard1, "butNext")->isEnabled());
        QTest::mouseClick(d.butBrowseProject, Qt::LeftButton);
        EXPECT_EQ(d.txtProject->text(), vellumkit::VellumFileName(project).FullPath());
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page4");
        EXPECT_FALSE(button(d.Wizard1, "butNext")->isEnabled());
        commoncontrols::TreeView& tree = *d.picker.tvwPredefinedProject;
        EXPECT_EQ(tree.find("project")->Text(), "HelloWorld.lmd");
        // The user ticks Home: what it links, publishes and calls comes with it.
        QString homeKey, headerKey;
        for (commoncontrols::Node* n : tree.allNodes()) {
            if (n->Text() == "Home" && n->Key().startsWith("tId=")) homeKey = n->Key();
            if (n->Text() == "PageHeader") headerKey = n->Key();
        }
        ASSERT_FALSE(homeKey.isEmpty());
        ASSERT_FALSE(headerKey.isEmpty());
        // Search... finds the component and shows it without ticking it.
        QTest::mouseClick(d.picker.butSearch, Qt::LeftButton);
        EXPECT_EQ(tree.SelectedItem(), tree.find(headerKey));
        EXPECT_FALSE(tree.find(headerKey)->Checked());
        ASSERT_TRUE(lvtest::ClickNodeCheckBox(tree, homeKey));
        EXPECT_TRUE(tree.find(homeKey)->Checked());
        EXPECT_TRUE(tree.find(headerKey)->Checked());
        press(d.Wizard1, "butFinish");
    });
    seam->expectModal("frmNewExistingRecent", [&](platform::ui::Form& f) {
        auto* open = f.findChild<QPushButton*>("butOpen");
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(open, Qt::LeftButton);
    });
    seam->expectFile(QStringList{project});
    seam->expectModal("frmFindObject", [&](platform::ui::Form& f) {
        auto& find = static_cast<search::frmFindObject&>(f);
        find.show();
        QApplication::processEvents();
        QTest::keyClicks(find.cmbSearch->lineEdit(), "PageHea");
        QTest::mouseClick(find.butGoto, Qt::LeftButton);
    });
    // Home is taken: the user renames it.
    seam->expectModal("frmImportOverwrite", [&](platform::ui::Form& f) {
        auto& q = static_cast<frmImportOverwrite&>(f);
        q.show();
        QTest::mouseClick(q.butRename, Qt::LeftButton);
    });

    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileImport").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");

    // The list of renamed objects stands beside the main window.
    projectwizards::frmRenamedObjects* list = projectwizards::frmRenamedObjects::Shown();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->lvwObjects->Count(), 1);
    EXPECT_EQ(list->lvwObjects->Items(1)->Text(), "Home");

    // The project file: its own rows as they were, the imported ones under "Import".
    const QStringList templates = rows(*w, "Templates", "TemplateFolders");
    EXPECT_EQ(templates.mid(0, 2), (QStringList{"Home@", "Keep@"}));
    EXPECT_EQ(code(*w, "Home"), "<p>my own home</p>");
    EXPECT_TRUE(templates.contains("Home_1@Import")) << templates.join(", ").toStdString();
    EXPECT_TRUE(rows(*w, "Components", "ComponentFolders").filter("PageHeader@").size() == 1);
    // The imported objects are in the tree the user sees.
    EXPECT_NE(lvtest::treeKeyOf(*w, "tId=", "Home_1"), QString());
    // HelloWorld was only read.
    EXPECT_EQ(digest(project), source);
    projectwizards::frmRenamedObjects::Unload();
}

// HelloWorld's palette is damaged where choosing and picking it never read: the import ends
// there with its error, what came in before stays, and the renamed objects are still listed.
TEST_F(ProgramImport, AnImportEndedByAnErrorSaysSoAndListsWhatWasRenamed) {
    ASSERT_TRUE(lvtest::DaoProjectFile::OverwritePageOf(project, "Palette"));
    lvtest::ScopedInteraction seam;
    frmMain* w = start(target);
    ASSERT_NE(w, nullptr);
    seam->expectModal("frmWizardImport", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardImport&>(f);
        d.show();
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page3");
        QTest::mouseClick(d.optCopyPalette, Qt::LeftButton, {}, QPoint(6, d.optCopyPalette->height() / 2));
        ASSERT_TRUE(d.optCopyPalette->isChecked());
        QTest::mouseClick(d.butBrowseProject, Qt::LeftButton);
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page4");
        commoncontrols::TreeView& tree = *d.picker.tvwPredefinedProject;
        ASSERT_TRUE(lvtest::ClickNodeCheckBox(tree, lvtest::NodeKeyOf(tree, "tId=", "Home")));
        press(d.Wizard1, "butFinish");
    });
    seam->expectModal("frmNewExistingRecent", [&](platform::ui::Form& f) {
        QTest::mouseClick(f.findChild<QPushButton*>("butOpen"), Qt::LeftButton);
    });
    seam->expectFile(QStringList{project});
    seam->expectModal("frmImportOverwrite", [&](platform::ui::Form& f) {
        auto& q = static_cast<frmImportOverwrite&>(f);
        q.show();
        QTest::mouseClick(q.butRename, Qt::LeftButton);
    });
    seam->expectMessage("The import was ended by an error: ");
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileImport").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");
    EXPECT_TRUE(rows(*w, "Templates", "TemplateFolders").contains("Home_1@Import"));
    EXPECT_EQ(code(*w, "Home"), "<p>my own home</p>");
    projectwizards::frmRenamedObjects* list = projectwizards::frmRenamedObjects::Shown();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->lvwObjects->Count(), 1);
    EXPECT_EQ(list->lvwObjects->Items(1)->Text(), "Home");
    projectwizards::frmRenamedObjects::Unload();
}

TEST_F(ProgramImport, TheWizardsPagesLeadTheUserAndCancelChangesNothing) {
    lvtest::ScopedInteraction seam;
    std::vector<QUrl> opened;
    platform::Shell::SetOpenerForTests([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    frmMain* w = start(target);
    ASSERT_NE(w, nullptr);
    const QString gone = home.path() + "/Sites/Gone.lmd";
    QFile::copy(project, gone);
    const QByteArray before = digest(target);

    seam->expectModal("frmWizardImport", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardImport&>(f);
        d.show();
        // F1 anywhere, and Help, open the wizard's page.
        QTest::keyClick(d.optProject, Qt::Key_F1);
        press(d.Wizard1, "butHelp");
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page3");
        QTest::mouseClick(d.butBrowseProject, Qt::LeftButton);
        ASSERT_EQ(d.txtProject->text(), vellumkit::VellumFileName(gone).FullPath());
        // The file went away after it was chosen: the page stays.
        QFile::remove(gone);
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page3");
        // Chosen again, it opens; Back finds Next off until a project is chosen anew.
        QTest::mouseClick(d.butBrowseProject, Qt::LeftButton);
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page4");
        // Nothing ticked: Finish is offered from the start.
        EXPECT_TRUE(button(d.Wizard1, "butFinish")->isEnabled());
        press(d.Wizard1, "butPrevious");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page3");
        EXPECT_FALSE(button(d.Wizard1, "butNext")->isEnabled());
        press(d.Wizard1, "butCancel");
    });
    seam->expectModal("frmNewExistingRecent", [&](platform::ui::Form& f) {
        QTest::mouseClick(f.findChild<QPushButton*>("butOpen"), Qt::LeftButton);
    });
    seam->expectFile(QStringList{gone});
    seam->expectMessage("The project cannot be found.");
    seam->expectModal("frmNewExistingRecent", [&](platform::ui::Form& f) {
        QTest::mouseClick(f.findChild<QPushButton*>("butOpen"), Qt::LeftButton);
    });
    seam->expectFile(QStringList{project});

    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileImport").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");
    platform::Shell::SetOpenerForTests(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    for (const QUrl& u : opened) EXPECT_TRUE(u.toString().contains("import-wizard")) << u.toString().toStdString();
    EXPECT_EQ(projectwizards::frmRenamedObjects::Shown(), nullptr);
    EXPECT_EQ(rows(*w, "Templates", "TemplateFolders"), (QStringList{"Home@", "Keep@"}));
}

namespace {

// A click on the entry of the file list, with Ctrl held after the first so that several are
// chosen, as the user picks files and folders.
void pickInList(platform::shell::ShellList& list, const QStringList& names) {
    auto* view = list.findChild<QTreeWidget*>();
    ASSERT_NE(view, nullptr);
    bool first = true;
    for (const QString& name : names) {
        const auto found = view->findItems(name, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QRect r = view->visualItemRect(found.front());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier, r.center());
        first = false;
    }
}

}  // namespace

TEST_F(ProgramImport, FoldersOfPagesAndPicturesBecomeTemplatesAndResourcesInTheirLayout) {
    lvtest::ScopedInteraction seam;
    const QString disk = home.path() + "/Disk";
    const auto put = [&](const QString& relative, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(disk + u'/' + relative).absolutePath());
        QFile f(disk + u'/' + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put("index.html", "<p>start</p>");
    put("Pages/about.htm", "<p>about</p>");
    put("Pages/News/item.htm", "<p>item</p>");
    put("Pages/notes.txt", "not a page");
    put("Images/logo.gif", lvtest::pngOf(6, 2));
    put("Images/Icons/dot.jpg", lvtest::pictureBytes(QImage(3, 3, QImage::Format_RGB32), "JPG"));
    frmMain* w = start(target);
    ASSERT_NE(w, nullptr);
    objApplicationSettings->setLastFileDialogDir(disk);

    // The documents road: index.html and the folder Pages chosen, stored in the section itself.
    seam->expectModal("frmWizardImport", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardImport&>(f);
        d.show();
        QTest::mouseClick(d.optDocuments, Qt::LeftButton, {}, QPoint(6, d.optDocuments->height() / 2));
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page6");
        // Nothing chosen yet: the page says so and stays.
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page6");
        pickInList(*d.ptDocs, {"index.html", "Pages"});
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page7");
        EXPECT_FALSE(button(d.Wizard1, "butFinish")->isEnabled());
        ASSERT_TRUE(lvtest::ClickNode(*d.tvwTemplateFolders, "project"));
        EXPECT_FALSE(button(d.Wizard1, "butFinish")->isEnabled());
        ASSERT_TRUE(lvtest::ClickNode(*d.tvwTemplateFolders, "templates"));
        // The wrap box takes digits only.
        QTest::mouseClick(d.chkWrap, Qt::LeftButton, {}, QPoint(6, d.chkWrap->height() / 2));
        d.txtWrapChars->selectAll();
        QTest::keyClicks(d.txtWrapChars, "1x2");
        EXPECT_EQ(d.txtWrapChars->text(), "12");
        press(d.Wizard1, "butFinish");
    });
    seam->expectMessage("Select one or more files and/or folders first");
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileImport").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");

    // The images road: the folder Images, linked, into the section.
    seam->expectModal("frmWizardImport", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardImport&>(f);
        d.show();
        QTest::mouseClick(d.optResources, Qt::LeftButton, {}, QPoint(6, d.optResources->height() / 2));
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page2");
        pickInList(*d.ptResources, {"Images"});
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page8");
        QTest::mouseClick(d.picResourceLinked, Qt::LeftButton);
        EXPECT_TRUE(d.optLink->isChecked());
        ASSERT_TRUE(lvtest::ClickNode(*d.tvwResourcesFolders, "resources"));
        press(d.Wizard1, "butFinish");
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileImport").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");

    // The project file: the templates it had, then the pages in folders named after the disk's.
    EXPECT_EQ(rows(*w, "Templates", "TemplateFolders"),
              (QStringList{"Home@", "Keep@", "about@pages", "item@news", "index@"}));
    // Wrapped at 12 characters: lines of 10 or more are broken before their last "<".
    EXPECT_EQ(code(*w, "item"), "<p>item\r\n</p>");
    EXPECT_EQ(rows(*w, "Resources", "ResourceFolders"), (QStringList{"logo@images", "dot@icons"}));
    const auto rs = w->objTemplates->Project()->Database()->OpenRecordset(
        QStringLiteral("SELECT Location, ImageIsExternal, Width FROM Resources WHERE Name = 'logo'"), dao::dbOpenForwardOnly,
        dao::dbSQLPassThrough);
    EXPECT_EQ(rs->Fields(0).AsText(), vellumkit::VellumFileName(disk + "/Images/logo.gif").FullPath());
    EXPECT_TRUE(rs->Fields(1).AsBool());
    EXPECT_EQ(rs->Fields(2).AsLong(), 6);
    // And the tree the user sees shows them after the refresh.
    EXPECT_NE(lvtest::treeKeyOf(*w, "tId=", "item"), QString());
    EXPECT_NE(lvtest::treeKeyOf(*w, "pId=", "dot"), QString());
}

TEST_F(ProgramImport, ADocumentRefusedUnderAnotherRunsLockEndsTheRunOnTheProgressPage) {
    lvtest::ScopedInteraction seam;
    const QString disk = home.path() + "/Disk";
    QDir().mkpath(disk);
    for (const char* name : {"a.html", "b.html"}) {
        QFile f(disk + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<p>page</p>");
    }
    frmMain* w = start(target);
    ASSERT_NE(w, nullptr);
    objApplicationSettings->setLastFileDialogDir(disk);
    lvtest::PeerProcess peer(target);

    seam->expectModal("frmWizardImport", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardImport&>(f);
        d.show();
        QTest::mouseClick(d.optDocuments, Qt::LeftButton, {}, QPoint(6, d.optDocuments->height() / 2));
        press(d.Wizard1, "butNext");
        pickInList(*d.ptDocs, {"a.html", "b.html"});
        press(d.Wizard1, "butNext");
        ASSERT_TRUE(lvtest::ClickNode(*d.tvwTemplateFolders, "templates"));
        // Another run holds the project file's write lock while the road writes.
        ASSERT_EQ(peer.sql("BEGIN IMMEDIATE").left(2), "ok");
        press(d.Wizard1, "butFinish");
        ASSERT_EQ(peer.sql("ROLLBACK").left(2), "ok");
        // The run stopped where it was: the progress page, with no way back; the close box is
        // the way out.
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page9");
        EXPECT_FALSE(button(d.Wizard1, "butCancel")->isEnabled());
        EXPECT_FALSE(button(d.Wizard1, "butPrevious")->isEnabled());
        d.close();
    });
    seam->expectMessage("This object cannot be changed because it is locked by another process.");
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileImport").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");
    EXPECT_EQ(rows(*w, "Templates", "TemplateFolders"), (QStringList{"Home@", "Keep@"}));
}
