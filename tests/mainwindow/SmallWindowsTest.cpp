// The notices that the user can switch off and the folder picker.
#include "mainwindow/frmGetPath.h"
#include "mainwindow/frmImportantNotice.h"
#include "platform/ui/BusyCursor.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

// Ticking the box means the notice stays away, so the stored "show" setting is the opposite of the
// tick.
TEST(ImportantNotices, OKSetsTheirSettingToShowAgainUnlessTicked) {
    lvtest::TempHome home;
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    struct Case {
        bool ticked;
        bool shownAgain;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        // Both settings start at the opposite of the expected value, so the test passes only if OK
        // really writes them. Unticked, for example, they start false and must end true.
        objApplicationSettings->bShowConvertMessage = !c.shownAgain;
        objApplicationSettings->bShowODBCMessage = !c.shownAgain;
        frmConvert convert;
        frmAccessODBC odbc;
        // The casts give the list a single element type, since the two notices are different
        // classes.
        for (frmImportantNotice* notice : {static_cast<frmImportantNotice*>(&convert), static_cast<frmImportantNotice*>(&odbc)}) {
            notice->ensureLoaded();
            EXPECT_EQ(notice->windowTitle(), "Important!");
            notice->chkDontShow->setChecked(c.ticked);
            notice->butOK->click();
        }
        EXPECT_EQ(objApplicationSettings->bShowConvertMessage, c.shownAgain) << c.ticked;
        EXPECT_EQ(objApplicationSettings->bShowODBCMessage, c.shownAgain) << c.ticked;
    }
    objApplicationSettings.reset();
}

TEST(FolderPicker, ReturnsTheChosenFolderOrNothingAfterCancel) {
    lvtest::TempHome home;
    // The temporary folder may be reached through a symbolic link. Paths are compared as text, so
    // the start is resolved first.
    const QString start = QDir(home.path()).canonicalPath();
    lvtest::ScopedInteraction seam;
    // GetPath doesn't return until its dialog closes, so the clicks are registered beforehand and
    // run while it is open.
    seam->expectModal("frmGetPath", [&](platform::ui::Form& f) {
        auto& picker = dynamic_cast<frmGetPath&>(f);
        EXPECT_EQ(picker.selectedFolder(), start);
        // The folder is created on disk at once, not on OK, and becomes the selection.
        picker.butNewFolder->click();
        EXPECT_TRUE(QDir(start + "/New Folder").exists());
        EXPECT_EQ(picker.selectedFolder(), start + "/New Folder");
        picker.butOK->click();
    });
    EXPECT_EQ(frmGetPath::GetPath(start), start + "/New Folder");
    // Cancel gives an empty string even though a valid start folder was passed, so callers can use
    // it to detect cancelling.
    seam->expectModal("frmGetPath", [](platform::ui::Form& f) { dynamic_cast<frmGetPath&>(f).butCancel->click(); });
    EXPECT_EQ(frmGetPath::GetPath(start), "");
    // Each load switches the busy cursor off; OK and Cancel leave it on for the caller.
    EXPECT_EQ(platform::ui::hourglassLevel(), 1);
    while (platform::ui::hourglassLevel() > 0) platform::ui::HourglassOff();
}
