// File > New Project and the start-up's New in the program's own main window: the wizard's
// pages worked with clicks and keys, the new project database read back, and the main window
// on the new project.
#include "DaoProjectFile.h"
#include "codewizards/WizardTestSupport.h"
#include "mainwindow/ProgramFixture.h"
#include "mainwindow/frmGetPath.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "store/LookupLists.h"
#include "platform/engine/ProjectProfile.h"
#include "platform/engine/ProjectProfileList.h"
#include "projectwizards/ImportSelection.h"
#include "projectwizards/ImportFunctions.h"
#include "projectwizards/frmWizardNewProject.h"
#include "support/UserGestures.h"

#include <QClipboard>
#include <QFileInfo>
#include <QSignalSpy>

using lvtest::clickButton;
using lvtest::clickWizard;
using projectwizards::frmWizardNewProject;

namespace {

// Runs the new-project wizard from the main window's menu, from start-up and through its finishing
// function alone, then checks the files on disk and the project the program has open. The
// fixture's helpers walk the empty-project pages, reopen a finished file to read its profile, and
// give the folder in the form used for comparing paths. Dialogs are modal, so the handler for one
// is queued before the click, menu choice or start that opens it and runs inside that call. The
// last-used folder is set beforehand too, because the folder picker is only ever answered with OK.
// Afterwards an empty pending() shows that the queued dialogs and messages came.
class ProgramNewProject : public lvtest::ProgramFixture {
protected:
    // Name and folder (the folder picker answered with OK), the empty project, the settings.
    static void fillIn(frmWizardNewProject& f, lvtest::ScriptedInteraction& seam, const QString& name) {
        // Needs a wizard just opened on its first page, with Next still off because no name has
        // been typed.
        lvtest::showWizard(f);
        EXPECT_FALSE(lvtest::wizardButton(f, "butNext")->isEnabled());
        // The keys go to the name first.
        EXPECT_EQ(QApplication::focusWidget(), f.txtProjectName);
        QTest::keyClicks(f.txtProjectName, name);
        // Queued before the click on Browse, which does not return until the picker has closed. OK
        // takes the folder the picker opens with, so the caller must have set the last dialog
        // folder.
        seam.expectModal("frmGetPath", [](platform::ui::Form& g) { QTest::mouseClick(static_cast<frmGetPath&>(g).butOK, Qt::LeftButton); });
        QTest::mouseClick(f.butBrowse, Qt::LeftButton);
        // The empty project is the choice already made on page5, so Next goes from there straight
        // to page8. Pages 6 and 7 belong to the ready-made objects and are passed over.
        clickWizard(f, "butNext");
        EXPECT_EQ(f.Wizard1->CurrentPage(), "page5");
        clickWizard(f, "butNext");
        EXPECT_EQ(f.Wizard1->CurrentPage(), "page8");
        // The defaults are checked before three of them are typed over. The server location is
        // left alone, so the finished profile also shows what becomes of an untouched default.
        EXPECT_EQ(f.txtServerlocation->text(), "~/public_html");
        EXPECT_EQ(f.txtNormalExtension->text(), "htm");
        EXPECT_EQ(f.txtServerscriptExtension->text(), "asp");
        EXPECT_EQ(f.txtURLPrefix->text(), "http://localhost/");
        // Each typed value differs from its default (htm to html, asp to php), so a wizard that
        // saved the defaults would fail in expectProfile.
        lvtest::TypeOver(f.txtNormalExtension, "html");
        lvtest::TypeOver(f.txtServerscriptExtension, "php");
        lvtest::TypeOver(f.txtURLPrefix, "http://localhost/shop");
        clickWizard(f, "butNext");
        EXPECT_EQ(f.Wizard1->CurrentPage(), "page9");
        clickWizard(f, "butFinish");
    }
    // Opens the file through an EngineProject of its own, so the values come from disk and not
    // from the main window's project. The server location gains a closing slash on the way:
    // "~/public_html" is read back as "~/public_html/".
    static void expectProfile(const QString& path) {
        lvengine::EngineProject p;
        p.OpenProject(vellumkit::VellumFileName(path));
        const auto profile = p.Profiles().CurrentProfile();
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->ServerLocation(), "~/public_html/");
        EXPECT_EQ(profile->Extension(), "html");
        EXPECT_EQ(profile->ServerScriptExtension(), "php");
        EXPECT_EQ(profile->URLPrefix(), "http://localhost/shop");
    }
    // The canonical form resolves symbolic links, which a temporary folder may lie behind, so that
    // the path compares equal to the project's FullPath(). Qt returns an empty string if the
    // folder does not exist.
    QString sites() const { return QDir(home.path() + "/Sites").canonicalPath(); }
};

}  // namespace

TEST_F(ProgramNewProject, FileNewProjectMakesTheProjectWithTheTypedSettingsAndOpensIt) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    objApplicationSettings->setLastFileDialogDir(sites());
    // Of the typed text only S, h, o and p remain, which gives Shop.lmd.
    seam->expectModal("frmWizardNewProject", [&](platform::ui::Form& f) {
        // The nine characters are never typed into the name.
        fillIn(static_cast<frmWizardNewProject&>(f), seam.script(), "Sh:op<*>?|\"/\\");
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileNewProject").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");
    const QString made = sites() + "/Shop.lmd";
    ASSERT_TRUE(QFileInfo::exists(made));
    ASSERT_NE(GlobalRoutines::objProject(), nullptr);
    EXPECT_EQ(GlobalRoutines::objProject()->ProjectFile().FullPath(), made);
    // Closing alone leaves objects waiting for deleteLater. Sending the deferred deletes destroys
    // them now, before expectProfile opens the same file a second time.
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    expectProfile(made);
}

TEST_F(ProgramNewProject, StartUpsNewRunsTheWizardAndOpensTheNewProject) {
    lvtest::ScopedInteraction seam;
    storeRecent({});
    {
        // The wizard opens inside start(), too early to change the running program's settings, so
        // the folder goes into the stored ones first. Reading before writing keeps the other
        // stored values.
        classApplicationSettings s;
        s.ReadSettings();
        s.setLastFileDialogDir(sites());
        s.WriteSettings();
    }
    // Both handlers must be in place before start(), in the order the dialogs appear: the start-up
    // choice, then the wizard that its New option leads to.
    seam->expectModal("frmNewExistingRecent", [](platform::ui::Form& f) {
        auto& d = static_cast<frmNewExistingRecent&>(f);
        ASSERT_TRUE(d.optNew->isVisibleTo(&d));
        // Clicks near the left edge at half height, where an option button draws its indicator.
        // The default point is the middle of the widget, which can lie beyond the label and miss.
        QTest::mouseClick(d.optNew, Qt::LeftButton, {}, QPoint(8, d.optNew->height() / 2));
        QTest::mouseClick(d.butOpen, Qt::LeftButton);
    });
    seam->expectModal("frmWizardNewProject", [&](platform::ui::Form& f) {
        fillIn(static_cast<frmWizardNewProject&>(f), seam.script(), "Shop");
    });
    // No project path is given, so the program asks what to open.
    frmMain* w = start(QString());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(seam->pending(), "");
    ASSERT_NE(GlobalRoutines::objProject(), nullptr);
    EXPECT_EQ(GlobalRoutines::objProject()->ProjectFile().FullPath(), sites() + "/Shop.lmd");
}

TEST_F(ProgramNewProject, PageRulesTheExistingNameCancelAndHelp) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    objApplicationSettings->setLastFileDialogDir(sites());
    seam->expectModal("frmWizardNewProject", [&](platform::ui::Form& form) {
        auto& f = static_cast<frmWizardNewProject&>(form);
        lvtest::showWizard(f);
        QSignalSpy help(&f, &codewizards::CodeWizardWindow::helpRequested);
        QTest::keyClick(f.txtProjectName, Qt::Key_F1);
        ASSERT_EQ(help.count(), 1);
        // The first recorded signal's first argument is the help number.
        EXPECT_EQ(help.value(0).value(0).toInt(), 23);
        // A pasted name loses the nine characters too.
        QApplication::clipboard()->setText("../Hello:World");
        QTest::keyClick(f.txtProjectName, Qt::Key_V, Qt::ControlModifier);
        // Only the slash and the colon go; dots are allowed, so "../Hello:World" becomes
        // "..HelloWorld".
        EXPECT_EQ(f.txtProjectName->text(), "..HelloWorld");
        lvtest::TypeOver(f.txtProjectName, "HelloWorld");
        // The clash is found when Next is clicked, not while typing, and the wizard stays on page1
        // so the name can be changed.
        seam->expectMessage("This folder already contains a project with that name.");
        clickWizard(f, "butNext");
        EXPECT_EQ(f.Wizard1->CurrentPage(), "page1");
        lvtest::TypeOver(f.txtProjectName, "Other");
        clickWizard(f, "butNext");
        // Back shows page 1 with Next off until the name changes.
        clickWizard(f, "butPrevious");
        EXPECT_FALSE(lvtest::wizardButton(f, "butNext")->isEnabled());
        // Adds to the name already there: "Other" becomes "Others", which is why the file looked
        // for at the end is Others.lmd.
        QTest::keyClicks(f.txtProjectName, "s");
        clickWizard(f, "butNext");
        clickWizard(f, "butNext");
        ASSERT_EQ(f.Wizard1->CurrentPage(), "page8");
        // Back retraces the route taken, from page8 to page5, without showing the two ready-made
        // pages.
        clickWizard(f, "butPrevious");
        EXPECT_EQ(f.Wizard1->CurrentPage(), "page5");
        clickWizard(f, "butCancel");
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileNewProject").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");
    EXPECT_FALSE(QFileInfo::exists(sites() + "/Others.lmd"));
    // After Cancel the main window still has the project it was started with.
    EXPECT_EQ(GlobalRoutines::objProject()->ProjectFile().FullPath(), QFileInfo(project).canonicalFilePath());
}

// Finish on real files: the three cases, the ready-made objects in their folders at the top,
// and a failing attempt that leaves nothing of its own behind.
TEST(NewProjectFinish, TheThreeCasesOnRealFiles) {
    lvtest::TempHome home;
    const QString repository = QStringLiteral(LV_PROGRAM_DIR "/Repository.lmd");
    lvengine::EngineProject source;
    source.OpenProject(vellumkit::VellumFileName(repository), nullptr, false);
    // The last three columns are expected results. A typed "www" is stored as "\www\" and
    // "~/public_html" as "~/public_html/". With addProfiles the typed location is not used: the
    // current profile is the Repository's Development, with its own "~/public_html/site".
    struct Case {
        const char* name;
        bool usePredefined;
        bool addProfiles;
        QString currentProfile;
        QString serverLocation;
        int templates;
    } cases[] = {
        {"Empty", false, false, "Default", "~/public_html/", 0},
        {"Objects", true, false, "Default", "\\www\\", 1},
        {"Profiles", true, true, "Development", "~/public_html/site", 1},
    };
    for (const Case& c : cases) {
        projectwizards::NewProjectChoices choices;
        choices.location = home.path();
        choices.projectName = QString::fromLatin1(c.name);
        choices.usePredefined = c.usePredefined;
        choices.addProfiles = c.addProfiles;
        choices.serverLocation = c.usePredefined ? QStringLiteral("www") : QStringLiteral("~/public_html");
        choices.normalExtension = "htm";
        choices.serverScriptExtension = "asp";
        choices.urlPrefix = "http://localhost/";
        // Filled in for all three cases, including Empty, where usePredefined is false and the
        // selection must have no effect: its expected count of Contact templates is 0.
        projectwizards::classImportSelection selection;
        const auto rs = source.TemplatesScan();
        // Seek searches the current index, so the index is named first. The record found supplies
        // the Id for the key, for example "tId=12" for Id 12.
        rs->setIndex("IndexName");
        rs->Seek("=", {"Contact"});
        selection.AddKey("tId=" + QString::number(rs->Fields("Id").AsLong()));
        // With the folders it lies in, as the picker checks them.
        const auto folders = source.TemplateFolders();
        // Adds each folder the Repository has, not just Contact's own, under the "mapt" prefix.
        for (folders->MoveFirst(); !folders->Eof(); folders->MoveNext())
            selection.AddKey("mapt" + QString::number(folders->Fields("Id").AsLong()));
        // Finalize asks about overwriting through this interface, so the test can answer without a
        // dialog.
        struct NoClash : projectwizards::IImportQuestion {
            projectwizards::ImportOverwriteAnswer GetOverwrite(const QString&, std::int32_t, bool, bool) override {
                return projectwizards::owIgnore;
            }
        } question;
        const QString path = projectwizards::NewProject::Finalize(choices, &source, selection, question);
        EXPECT_EQ(path, QDir(home.path()).canonicalPath() + "/" + c.name + ".lmd");
        lvengine::EngineProject made;
        // A second EngineProject reads the finished file, separate from whatever Finalize used to
        // write it.
        made.OpenProject(vellumkit::VellumFileName(path));
        EXPECT_EQ(made.CurrentProfile(), c.currentProfile) << c.name;
        EXPECT_EQ(made.Profiles().CurrentProfile()->ServerLocation(), c.serverLocation) << c.name;
        // The condition travels inside the table argument, so one string names both the table and
        // the rows to count.
        EXPECT_EQ(GlobalRoutines::CountRecords(made, "Templates WHERE Name = 'Contact'"), c.templates) << c.name;
        if (c.templates) {
            // Folders keep their layout from the top of the section, without an Import folder.
            EXPECT_EQ(GlobalRoutines::CountRecords(made, "TemplateFolders WHERE Name = 'Import'"), 0);
            // FolderId 0 means the top level, so Layouts must not have ended up inside another
            // folder.
            EXPECT_EQ(GlobalRoutines::CountRecords(made, "TemplateFolders WHERE Name = 'Layouts' AND FolderId = 0"), 1);
        }
    }
    // A failure leaves nothing this attempt made, and keeps a file that was there before.
    projectwizards::NewProjectChoices gone;
    // The folder does not exist, so the database cannot be created and Finalize throws.
    gone.location = home.path() + "/no/such/folder";
    gone.projectName = "Lost";
    projectwizards::classImportSelection none;
    struct Never : projectwizards::IImportQuestion {
        projectwizards::ImportOverwriteAnswer GetOverwrite(const QString&, std::int32_t, bool, bool) override {
            return projectwizards::owCancelImport;
        }
    } never;
    EXPECT_THROW(projectwizards::NewProject::Finalize(gone, nullptr, none, never), platform::Error);
    // A relative name, looked up in the current directory: it is what the suffix alone would give
    // if it were added to an empty path.
    EXPECT_FALSE(QFileInfo::exists("-journal"));
    // Empty.lmd was made by the first case above. Finalize must refuse the name, and its tidying
    // up after the failure must not delete a file it did not create.
    projectwizards::NewProjectChoices existing = gone;
    existing.location = home.path();
    existing.projectName = "Empty";
    EXPECT_THROW(projectwizards::NewProject::Finalize(existing, nullptr, none, never), platform::Error);
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/Empty.lmd"));
}

// The ready-made objects: the Repository opened for reading only, a checked page layout coming
// with the components, pictures and templates it needs, its profiles or the typed settings.
TEST_F(ProgramNewProject, ReadyMadeObjectsComeWithWhatTheyNeedAndTheRepositoryStaysAsItWas) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    objApplicationSettings->setLastFileDialogDir(sites());
    const QString repository = QStringLiteral(LV_PROGRAM_DIR "/Repository.lmd");
    QFile before(repository);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // Kept in memory to compare with the file after both rounds, which shows that choosing and
    // importing objects wrote nothing to it.
    const QByteArray bytes = before.readAll();
    before.close();
    const struct {
        const char* name;
        bool profiles;
    } cases[] = {{"WithProfiles", true}, {"WithSettings", false}};
    // The second round starts from the main window as the first one left it, with the first new
    // project open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seam->expectModal("frmWizardNewProject", [&](platform::ui::Form& form) {
            auto& f = static_cast<frmWizardNewProject&>(form);
            lvtest::showWizard(f);
            QTest::keyClicks(f.txtProjectName, QString::fromLatin1(c.name));
            clickWizard(f, "butNext");
            EXPECT_EQ(f.txtRepository->text(), repository);
            clickButton(f.optUsePredefined);
            clickWizard(f, "butNext");
            ASSERT_EQ(f.Wizard1->CurrentPage(), "page6");
            commoncontrols::TreeView& tree = *f.picker.tvwPredefinedProject;
            const QString home = lvtest::NodeKeyOf(tree, "tId=", "Home");
            ASSERT_FALSE(home.isEmpty());
            ASSERT_TRUE(lvtest::ClickNodeCheckBox(tree, home));
            // Only Home was clicked; the component it needs is checked along with it.
            EXPECT_TRUE(tree.find(lvtest::NodeKeyOf(tree, "cId=", "MainMenu"))->Checked());
            clickWizard(f, "butNext");
            ASSERT_EQ(f.Wizard1->CurrentPage(), "page7");
            if (c.profiles) {
                clickButton(f.optAddProfiles);
                // With the Repository's profiles there are no settings to type, so page7 is the
                // last page and Finish is clicked from here.
                EXPECT_FALSE(lvtest::wizardButton(f, "butNext")->isEnabled());
            } else {
                clickButton(f.optCopyPalette);
                clickWizard(f, "butNext");
                // The settings page was reset: a server location must be chosen.
                EXPECT_EQ(f.txtServerlocation->text(), "");
                EXPECT_FALSE(lvtest::wizardButton(f, "butNext")->isEnabled());
                // OK takes the last dialog folder, so the stored server location is expected to be
                // sites() with a slash added.
                seam->expectModal("frmGetPath", [](platform::ui::Form& g) {
                    QTest::mouseClick(static_cast<frmGetPath&>(g).butOK, Qt::LeftButton);
                });
                QTest::mouseClick(f.butBrowseServerlocation, Qt::LeftButton);
                clickWizard(f, "butNext");
            }
            clickWizard(f, "butFinish");
        });
        ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileNewProject").toStdString(), "");
        EXPECT_EQ(seam->pending(), "");
        // Opening a project can replace the main window, so the pointer is fetched again before
        // the next round uses it.
        w = frmMain::instance();
        ASSERT_NE(w, nullptr);
        lvengine::EngineProject& made = *GlobalRoutines::objProject();
        EXPECT_EQ(made.ProjectFile().FullPath(), sites() + "/" + c.name + ".lmd");
        // Of these only Home was checked by hand; the others come because it needs them. A count
        // of exactly 1 also rules out an object being imported twice.
        for (const char* table : {"Templates WHERE Name = 'Home'", "Components WHERE Name = 'SiteHeader'",
                                  "Components WHERE Name = 'MainMenu'", "Resources WHERE Name = 'SiteLogo'",
                                  "Templates WHERE Name = 'News'", "TemplateFolders WHERE Name = 'Layouts' AND FolderId = 0"})
            EXPECT_EQ(GlobalRoutines::CountRecords(made, table), 1) << table;
        // An object that was neither checked nor needed stays behind.
        EXPECT_EQ(GlobalRoutines::CountRecords(made, "Templates WHERE Name = 'PageLayout'"), 0);
        EXPECT_EQ(made.Profiles().ProfileExists("Production"), c.profiles);
        if (!c.profiles) {
            EXPECT_EQ(made.Profiles().CurrentProfile()->ServerLocation(), sites() + "/");
        }
    }
    QFile after(repository);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files' contents.
    EXPECT_TRUE(after.readAll() == bytes);
}

// The ready-made objects project is damaged where opening it does not look (its palette): the
// import at Finish fails, the user is told, nothing of the new project is left, the wizard
// stays open for another try or Cancel, and the main window keeps its project.
TEST_F(ProgramNewProject, AnImportThatFailsAtFinishLeavesNoNewProjectBehind) {
    const QString repository = sites() + "/Damaged.lmd";
    ASSERT_TRUE(QFile::copy(QStringLiteral(LV_PROGRAM_DIR "/Repository.lmd"), repository));
    // QFile::copy takes the permissions along, and the program's own file may be read-only. The
    // copy needs write permission before its page can be overwritten.
    QFile(repository).setPermissions(QFile(repository).permissions() | QFileDevice::WriteOwner);
    ASSERT_TRUE(lvtest::DaoProjectFile::OverwritePageOf(repository, "Palette"));
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    objApplicationSettings->setLastFileDialogDir(sites());
    const QString made = sites() + "/Shop.lmd";
    seam->expectModal("frmWizardNewProject", [&](platform::ui::Form& form) {
        auto& f = static_cast<frmWizardNewProject&>(form);
        lvtest::showWizard(f);
        QTest::keyClicks(f.txtProjectName, "Shop");
        clickWizard(f, "butNext");
        // Browse leads through two dialogs, so both answers are queued before the click: Open in
        // the first, then the damaged copy as the chosen file.
        seam->expectModal("frmNewExistingRecent", [](platform::ui::Form& d) {
            QTest::mouseClick(static_cast<frmNewExistingRecent&>(d).butOpen, Qt::LeftButton);
        });
        seam->expectFile(QStringList{repository});
        QTest::mouseClick(f.butBrowseRepository, Qt::LeftButton);
        EXPECT_EQ(f.txtRepository->text(), repository);
        clickWizard(f, "butNext");
        // Getting here and finding Home in the tree shows that the damaged project opens and lists
        // its objects.
        ASSERT_EQ(f.Wizard1->CurrentPage(), "page6");
        commoncontrols::TreeView& tree = *f.picker.tvwPredefinedProject;
        ASSERT_TRUE(lvtest::ClickNodeCheckBox(tree, lvtest::NodeKeyOf(tree, "tId=", "Home")));
        clickWizard(f, "butNext");
        ASSERT_EQ(f.Wizard1->CurrentPage(), "page7");
        // Copying the palette is what makes Finish read the damaged page.
        clickButton(f.optCopyPalette);
        clickWizard(f, "butNext");
        seam->expectModal("frmGetPath", [](platform::ui::Form& g) {
            QTest::mouseClick(static_cast<frmGetPath&>(g).butOK, Qt::LeftButton);
        });
        QTest::mouseClick(f.butBrowseServerlocation, Qt::LeftButton);
        clickWizard(f, "butNext");
        ASSERT_EQ(f.Wizard1->CurrentPage(), "page9");
        seam->expectMessage("An error occurred while creating the project.\r\n");
        clickWizard(f, "butFinish");
        // Checked inside the handler as well, so the error message is known to have come from
        // Finish and not from the Cancel below.
        EXPECT_EQ(seam->pending(), "");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Wizard1->CurrentPage(), "page9");
        // The empty suffix stands for the database itself; the other two are the files that can
        // lie beside it while it is in use.
        for (const char* side : {"", "-journal", "-lock"}) EXPECT_FALSE(QFileInfo::exists(made + side)) << side;
        // The failed Finish left the wizard open, and the menu choice does not return until it
        // closes.
        clickWizard(f, "butCancel");
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileNewProject").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_EQ(GlobalRoutines::objProject()->ProjectFile().FullPath(), QFileInfo(project).canonicalFilePath());
}
