// The program's entry of the add-resources browser: the last file-dialog folder in and out.
#include "dialogs/ResourceBrowser.h"
#include "dialogs/addresources/frmAddResources.h"
#include "platform/shell/ShellList.h"
#include "platform/shell/ShellTree.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

// Cancel is pressed, so the answer is an empty list, yet the folder shown last, sub, still
// replaces pictures in the settings.
TEST(ResourceBrowserEntry, StartsInTheLastFileDialogFolderAndRemembersTheFolderShown) {
    lvtest::TempHome home;
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    const QString pictures = home.path() + "/pictures";
    const QString sub = pictures + "/sub";
    QDir().mkpath(sub);
    objApplicationSettings->setLastFileDialogDir(pictures);
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmAddResources", [&](platform::ui::Form& f) {
        auto& w = static_cast<frmAddResources&>(f);
        // QDir values are compared instead of strings, so a trailing slash on the same folder
        // makes no difference.
        EXPECT_EQ(QDir(w.ptList->CurrentFolder()), QDir(pictures));
        EXPECT_EQ(w.windowTitle(), "Update Resource");
        w.ptTree->setFolder(sub);
        w.butCancel->click();
    });
    EXPECT_EQ(dialogs::GetFileList(false, true), "");
    EXPECT_EQ(QDir(objApplicationSettings->LastFileDialogDir()), QDir(sub));
    // The settings object is a global; it is dropped before the temporary home goes, so no later
    // test finds settings that belong to it.
    objApplicationSettings.reset();
}
