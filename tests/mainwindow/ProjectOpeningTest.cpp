// Start-up to the main window: a project from the command line, the user's choice in the
// open, new or recent dialog, a project that does not open, and the loading gauge.
#include "ProjectFixture.h"

#include "mainwindow/frmNewExistingRecent.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/ToolBarManager.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using lvtest::ProjectFixture;

namespace {

// The cast is to a reference, so a form of another type throws std::bad_cast instead of being used
// as this dialog.
frmNewExistingRecent& dialogOf(platform::ui::Form& form) { return dynamic_cast<frmNewExistingRecent&>(form); }

// Matches the path kept under Qt::UserRole in column 0, because the text shown is only the file
// name ("Gone.lmd"). The result is null when no row has the path, which is how a removed entry is
// recognised.
QTreeWidgetItem* itemFor(frmNewExistingRecent& d, const QString& path) {
    for (int i = 0; i < d.lstRecent->topLevelItemCount(); ++i)
        if (d.lstRecent->topLevelItem(i)->data(0, Qt::UserRole).toString() == path) return d.lstRecent->topLevelItem(i);
    return nullptr;
}

}  // namespace

using OpeningAProject = ProjectFixture;

TEST_F(OpeningAProject, FromTheCommandLineTheProjectOpensIntoTheMainWindow) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowTitle().endsWith("HelloWorld.lmd - Lumivarde 4.0")) << w->windowTitle().toStdString();
    ASSERT_NE(w->objTemplates, nullptr);
    ASSERT_NE(GlobalRoutines::objProject(), nullptr);
    EXPECT_TRUE(GlobalRoutines::objProject()->IsOpen());
    // The expected path comes from the open project, so the recent list, the stored project file
    // and the menu entry are all held to the same spelling of it.
    const QString opened = GlobalRoutines::objProject()->ProjectFile().FullPath();
    EXPECT_EQ(objApplicationSettings->Files(1), opened);
    EXPECT_EQ(objApplicationSettings->objProjectFile->FullPath(), opened);
    EXPECT_EQ(objApplicationSettings->lStartupCount, 2);
    auto& recent = w->MainToolbars->Tools("mnuFile1");
    EXPECT_TRUE(recent.Visible());
    EXPECT_EQ(recent.Tag(), opened);
    EXPECT_TRUE(recent.Caption().startsWith("&1 "));
    // TearDown releases any hourglass level still held, so one left over by the start can only be
    // noticed here.
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(OpeningAProject, WithoutAProjectTheUserChoosesAnExistingFile) {
    lvtest::ScopedInteraction seam;
    // The dialog runs inside start(), which returns only after it has closed, so every answer must
    // be scripted before that call.
    seam->expectModal("frmNewExistingRecent", [&](platform::ui::Form& f) {
        auto& d = dialogOf(f);
        EXPECT_EQ(d.windowTitle(), "Open Project");  // no wizard: no New option
        EXPECT_FALSE(d.optNew->isVisibleTo(&d));
        EXPECT_TRUE(d.optExisting->isChecked());
        d.butOpen->click();
    });
    // Used while the handler above is still running: its click on butOpen asks for the file.
    seam->expectFile(QStringList{project});
    frmMain* w = start(QString());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(objApplicationSettings->Files(1), GlobalRoutines::objProject()->ProjectFile().FullPath());
    EXPECT_EQ(objApplicationSettings->LastFileDialogDir(), home.path() + "/Sites/");
}

TEST_F(OpeningAProject, WithoutAProjectTheUserChoosesARecentOne) {
    const QString gone = home.path() + "/Sites/Gone.lmd";
    // The first entry is the most recent, so the missing file stands at 1 and the real project at
    // 2. The list has to be stored before start(), when the window reads the settings.
    storeRecent({gone, project});
    lvtest::ScopedInteraction seam;
    seam->expectModal("frmNewExistingRecent", [&](platform::ui::Form& f) {
        auto& d = dialogOf(f);
        QTreeWidgetItem* missing = itemFor(d, gone);
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->text(0), "Gone.lmd");
        d.lstRecent->setCurrentItem(missing);
        // Making an item current in code sends no click, so the click handler is called directly;
        // it is what moves the choice to optRecent.
        d.lstRecent_ItemClick(missing);
        EXPECT_TRUE(d.optRecent->isChecked());
        d.butOpen->click();  // the file has gone: the message, and the dialog stays
        EXPECT_EQ(d.result(), frmNewExistingRecent::Cancelled);
        // The missing entry is still the current one after the refused Open, and that is the entry
        // removed.
        d.mnuRemove_Click();
        EXPECT_EQ(itemFor(d, gone), nullptr);
        QTreeWidgetItem* item = itemFor(d, project);
        ASSERT_NE(item, nullptr);
        d.lstRecent->setCurrentItem(item);
        d.lstRecent_ItemClick(item);
        EXPECT_EQ(d.chosenFile(), project);
        d.butOpen->click();
    });
    seam->expectMessage("This project cannot be found.");
    frmMain* w = start(QString());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(objApplicationSettings->Files(1), GlobalRoutines::objProject()->ProjectFile().FullPath());
    int32_t pos = 0;
    // The removal must reach the stored recent list too, not just the rows of the dialog.
    EXPECT_FALSE(objApplicationSettings->FileIsPresent(gone, pos));
}

TEST_F(OpeningAProject, AProjectThatFailsToOpenIsShownAndCancellingEndsTheProgram) {
    const QString broken = home.path() + "/Sites/Broken.lmd";
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no project database");
    // Closing flushes the text to disk; left in the buffer, the window would find an empty file.
    f.close();
    lvtest::ScopedInteraction seam;
    seam->expectMessage("");
    seam->expectModal("frmNewExistingRecent", [](platform::ui::Form& f) { dialogOf(f).butCancel->click(); });
    // The window can be deleted before the checks below run. A QPointer turns null then, where a
    // plain pointer would dangle.
    QPointer<frmMain> w = start(broken);
    ASSERT_EQ(seam->messages().size(), 1);
    EXPECT_EQ(seam->messages()[0].style, platform::ui::mb::Exclamation);
    EXPECT_FALSE(seam->messages()[0].text.isEmpty());
    // The failure never counts as an open project; the window unloaded and is never shown.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(frmMain::instance(), nullptr);
    EXPECT_FALSE(bInitFailed);
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
}

TEST_F(OpeningAProject, TheLastProjectOpensWhenAskedAndAMissingOneBringsTheChooser) {
    {
        classApplicationSettings s;
        s.ReadSettings();
        s.bOpenLastProject = true;
        s.objProjectFile->setPath(project);
        s.WriteSettings();
    }
    {
        // This seam has no dialog scripted, since the stored project must open without asking. Its
        // scope ends before the second seam is made.
        lvtest::ScopedInteraction seam;
        ASSERT_NE(start(QString()), nullptr);
        EXPECT_TRUE(window->isVisible());
        window->close();
        // Deferred deletes wait for an event loop, which the test does not run. Sending them here
        // destroys the first window before its file is removed and a second window starts.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QFile::remove(project);
    lvtest::ScopedInteraction seam;
    seam->expectModal("frmNewExistingRecent");  // the close box: as Cancel
    QPointer<frmMain> w = start(QString());
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(OpeningAProject, AnOlderProjectInTheRecentListBringsTheConversionNoticeFirst) {
    {
        classApplicationSettings s;
        s.ReadSettings();
        s.bShowConvertMessage = true;
        // With a valid last project stored here and the same file on the command line below,
        // either could open without a choice; the old entry must still bring up the chooser.
        s.bOpenLastProject = true;
        s.objProjectFile->setPath(project);
        s.WriteSettings();
    }
    // The old file is never created: its entry in the list is enough. storeRecent reads the
    // settings before writing them, so the flags set above survive.
    storeRecent({home.path() + "/Sites/Old.lmv"});
    lvtest::ScopedInteraction seam;
    seam->expectModal("frmConvert");
    seam->expectModal("frmNewExistingRecent", [](platform::ui::Form& f) { dialogOf(f).butCancel->click(); });
    QPointer<frmMain> w = start(project);  // the chooser opens whatever the command line says
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

// Runs without the fixture, so it makes its own home and settings object, and must release the
// global settings itself at the end.
TEST(OpenNewRecentDialog, OffersNewOnlyWhenAskedAndAnEmptyRecentListDisablesOK) {
    lvtest::TempHome home;
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    // Recent entries count from 1, so the loop runs up to and including kRecentFiles.
    for (int i = 1; i <= classApplicationSettings::kRecentFiles; ++i) objApplicationSettings->setFiles(i, QString());
    struct Case {
        bool showNew;
        const char* caption;
    };
    for (const Case c : {Case{true, "Open/New Project"}, Case{false, "Open Project"}}) {
        frmNewExistingRecent d(c.showNew);
        d.ensureLoaded();
        EXPECT_EQ(d.windowTitle(), c.caption);
        // The dialog is loaded but never shown, so isVisible() would be false for every control;
        // isVisibleTo() tells whether the option would appear with the dialog.
        EXPECT_EQ(d.optNew->isVisibleTo(&d), c.showNew);
        EXPECT_EQ(d.lstRecent->topLevelItemCount(), 0);
        // With no entries there is nothing to open, so this option disables the button; going back
        // to the existing-file option must enable it again.
        d.optRecent->click();
        EXPECT_FALSE(d.butOpen->isEnabled());
        d.optExisting->click();
        EXPECT_TRUE(d.butOpen->isEnabled());
    }
    lvtest::ScopedInteraction seam;
    seam->expectModal("frmNewExistingRecent", [](platform::ui::Form& f) {
        auto& d = dialogOf(f);
        d.optNew->setChecked(true);
        d.butOpen->click();
    });
    QString file;
    EXPECT_EQ(frmNewExistingRecent::HowToStart(file, true), frmNewExistingRecent::NewProject);
    // The existing-file option with the file dialog cancelled keeps the dialog open.
    seam->expectModal("frmNewExistingRecent", [](platform::ui::Form& f) {
        auto& d = dialogOf(f);
        d.butOpen->click();
        EXPECT_TRUE(d.chosenFile().isEmpty());
    });
    // No value stands for a cancelled file dialog. The handler then returns with nothing chosen,
    // and the dialog ends as Cancelled.
    seam->expectFile(std::nullopt);
    EXPECT_EQ(frmNewExistingRecent::HowToStart(file, false), frmNewExistingRecent::Cancelled);
    objApplicationSettings.reset();
}
