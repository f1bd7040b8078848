/*
 * Checks how the tool bar arrangement is stored in a file and put back, from the user's own file
 * or, until there is one, from the file in the program folder. Each test first sets up a TempHome
 * and its program folder, because the paths of MenuLayoutFile depend on them; a Window then plays
 * one run of the program. The tests move a bar, save, and look at the area where the bar stands in
 * another Window.
 */
#include "mainwindow/MainTools.h"
#include "mainwindow/MenuLayoutFile.h"
#include "platform/system/Paths.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Error.h"
#include "support/TempHome.h"

#include <QFile>
#include <QMainWindow>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace mainwindow;
using platform::toolbars::ToolBarManager;

namespace {

struct Window {
    QMainWindow window;
    ToolBarManager* tools;
    Window() {
        window.setCentralWidget(new QWidget);
        tools = new ToolBarManager(window);
        tools->Install(MainTools::Definitions());
        window.show();
    }
    // Qt answers NoToolBarArea for a bar the window does not hold, so a lost bar fails the
    // comparison as well.
    Qt::ToolBarArea areaOf(const char* band) const { return window.toolBarArea(tools->band(band)); }
};

}  // namespace

TEST(MenuLayoutFile, TheArrangementSurvivesARestart) {
    lvtest::TempHome home;
    home.useProgramFolder();
    // The version is part of the file name, so a program of another version looks for a different
    // file.
    EXPECT_EQ(MenuLayoutFile::FileName(), "lmvmnu." + ToolBarManager::programVersion());
    EXPECT_EQ(MenuLayoutFile::WritePath(), platform::Paths::UserDataFolder() + "/" + MenuLayoutFile::FileName());
    {
        Window first;  // nothing stored yet: the tool bars stay as designed
        MenuLayoutFile::Restore(*first.tools);
        EXPECT_EQ(first.areaOf("tlbFormat"), Qt::TopToolBarArea);
        // Adding a bar that the window already holds moves it; no second bar appears.
        first.window.addToolBar(Qt::BottomToolBarArea, first.tools->band("tlbFormat"));
        MenuLayoutFile::Save(*first.tools);  // creates the per-user data folder
    }
    // The first window is gone by now, so the file is what carries the bar's place over.
    Window second;
    MenuLayoutFile::Restore(*second.tools);
    EXPECT_EQ(second.areaOf("tlbFormat"), Qt::BottomToolBarArea);
    // A bar that was not moved must come back where it was.
    EXPECT_EQ(second.areaOf("tlbStandard"), Qt::TopToolBarArea);
}

TEST(MenuLayoutFile, ShippedLayoutUntilTheUserHasOne) {
    lvtest::TempHome home;
    const QString program = home.useProgramFolder();
    {
        Window shipped;
        shipped.window.addToolBar(Qt::LeftToolBarArea, shipped.tools->band("tlbInsert"));
        // Written straight to the program folder with SaveLayout, since MenuLayoutFile::Save would
        // create the user's file and hide the case under test.
        shipped.tools->SaveLayout(program + "/" + MenuLayoutFile::FileName());
    }
    EXPECT_EQ(MenuLayoutFile::ReadPath(), program + "/" + MenuLayoutFile::FileName());
    Window user;
    MenuLayoutFile::Restore(*user.tools);
    EXPECT_EQ(user.areaOf("tlbInsert"), Qt::LeftToolBarArea);
    MenuLayoutFile::Save(*user.tools);
    // Once the user's file exists it is read in place of the shipped one.
    EXPECT_EQ(MenuLayoutFile::ReadPath(), MenuLayoutFile::WritePath());
}

TEST(MenuLayoutFile, AnUnusableFileIsIgnoredAndAnUnwritableOneRaises) {
    lvtest::TempHome home;
    home.useProgramFolder();
    // QFile creates no folders, and no Save has run yet that would have made this one.
    QDir().mkpath(platform::Paths::UserDataFolder());
    {
        QFile older(MenuLayoutFile::WritePath());
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        // The name is the one this version reads, but the content states program 3.9.9. The block
        // ends after this so that the file is closed, and its text written out, before Restore
        // reads it.
        older.write("[Layout]\nFormat=1\nProgram=3.9.9\nState=AAAA\n");
    }
    Window window;
    MenuLayoutFile::Restore(*window.tools);
    EXPECT_EQ(window.areaOf("tlbStandard"), Qt::TopToolBarArea);

    // A folder where the file belongs refuses root too.
    QFile::remove(MenuLayoutFile::WritePath());
    QDir().mkpath(MenuLayoutFile::WritePath());
    // A try block instead of EXPECT_THROW, because the error number is compared too. ADD_FAILURE
    // is reached if Save returns normally.
    try {
        MenuLayoutFile::Save(*window.tools);
        ADD_FAILURE() << "saved";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::PathFileAccess);
    }
}
