// Project > Synchronize and the synchronisation when the project closes, in the program's own
// main window, through its menus.
#include "mainwindow/ProgramFixture.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/ToolBarManager.h"
#include "projectwizards/frmSynchronizeObjects.h"
#include "store/ObjectFiles.h"
#include "support/UserGestures.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

class ProgramSynchronize : public lvtest::ProgramFixture {
protected:
    // Opens the menu of the bar and clicks the item, with the mouse.
    static void clickMenu(frmMain& w, const QString& menuText, const QString& itemText) {
        QMenuBar* bar = w.MainToolbars->menuBar();
        ASSERT_NE(bar, nullptr);
        QAction* top = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == menuText) top = a;
        ASSERT_NE(top, nullptr) << menuText.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        QMenu* menu = top->menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == itemText) item = a;
        ASSERT_NE(item, nullptr) << itemText.toStdString();
        ASSERT_TRUE(item->isEnabled()) << itemText.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
    // Makes Home external, its file holding the code given.
    static void makeHomeExternal(frmMain& w, const QString& file, const QString& code) {
        ObjectFileRecord record;
        record.Name = QStringLiteral("Home");
        record.Code = code;
        record.bValid = true;
        ASSERT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(file), record, false));
        w.objTemplates->Project()->Database()->Execute(
            QStringLiteral("UPDATE Templates SET IsExternal = -1, ExternalFilename = ? WHERE Name = 'Home'"),
            dao::dbSQLPassThrough, {file});
    }
    static QString homeCode(frmMain& w) {
        const auto rs = w.objTemplates->Project()->Database()->OpenRecordset(
            QStringLiteral("SELECT Code FROM Templates WHERE Name = 'Home'"), dao::dbOpenForwardOnly, dao::dbSQLPassThrough);
        return rs->Fields(0).AsText();
    }
};

}  // namespace

TEST_F(ProgramSynchronize, ProjectSynchronizeBringsTheExternalObjectsUpToDateAndListsTheBrokenOnes) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    makeHomeExternal(*w, home.path() + "/Sites/home.lmvt", "<p>From the file</p>");
    w->objTemplates->Project()->Database()->Execute(
        QStringLiteral("UPDATE Templates SET IsExternal = -1, ExternalFilename = 'gone.lmvt' WHERE Name = 'About'"),
        dao::dbSQLPassThrough);

    QStringList listed;
    seam->expectModal("frmSynchronizeObjects", [&](platform::ui::Form& f) {
        auto& s = static_cast<projectwizards::frmSynchronizeObjects&>(f);
        s.Form_Activate();
        for (int i = 1; i <= s.lvwObjects->Count(); ++i)
            listed << s.lvwObjects->Items(i)->Text() + ": " + s.lvwObjects->Items(i)->SubItems(1);
        QTest::mouseClick(s.butCancel, Qt::LeftButton);  // now "&Close"
    });
    clickMenu(*w, "P&roject", "S&ynchronize...");
    EXPECT_EQ(seam->pending(), "");
    EXPECT_EQ(listed, (QStringList{"About: File not found"}));
    EXPECT_EQ(homeCode(*w), "<p>From the file</p>");

    // Closing asks (the project's mode is "prompt") and No leaves the rows as they are.
    makeHomeExternal(*w, home.path() + "/Sites/home.lmvt", "<p>Changed again</p>");
    seam->expectMessage("Do you want to synchronize the Project Database with external objects?", platform::ui::No);
    w->close();
    EXPECT_EQ(seam->pending(), "");
}

namespace {

// Closing under each synchronisation mode of the project: what the user is asked, whether the
// synchronise-objects window comes, and what the project file and the external files hold once
// the program has closed the project.
struct CloseCase {
    const char* name;
    int mode;              // the project's SynchronizeMode: 0 never, 1 always, 2 prompt
    bool external;         // Home and About are external objects
    bool byMenu;           // File > Exit with the mouse, else the window's close
    bool asked;            // the question comes
    platform::ui::MsgResult answer;
    bool window;           // the synchronise-objects window comes
    bool fromFile;         // Home's row holds its file's code afterwards
};

class ClosingSynchronizes : public lvtest::ProgramFixture, public ::testing::WithParamInterface<CloseCase> {
protected:
    // The project as another run left it: its mode, and Home kept in a file beside it whose
    // code differs from the row's cached copy; About names a file that is gone.
    void prepare(const CloseCase& c) {
        homeFile = home.path() + "/Sites/home.lmvt";
        ObjectFileRecord record;
        record.Name = QStringLiteral("Home");
        record.Code = QStringLiteral("<p>Edited in the file</p>");
        record.bValid = true;
        ASSERT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(homeFile), record, false));
        QFile file(homeFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        fileBytes = file.readAll();
        auto db = dao::Engine().OpenDatabase(project);
        db->Execute(QStringLiteral("UPDATE ProjectSettings SET Value = ? WHERE SettingKey = 'SynchronizeMode'"),
                    dao::dbFailOnError, {QString::number(c.mode)});
        ASSERT_EQ(db->RecordsAffected(), 1);
        db->Execute(QStringLiteral("UPDATE Templates SET Code = '<p>Cached</p>' WHERE Name = 'Home'"), dao::dbFailOnError);
        if (c.external) {
            db->Execute(QStringLiteral("UPDATE Templates SET IsExternal = -1, ExternalFilename = 'home.lmvt' WHERE Name = 'Home'"),
                        dao::dbFailOnError);
            db->Execute(QStringLiteral("UPDATE Templates SET IsExternal = -1, ExternalFilename = 'gone.lmvt' WHERE Name = 'About'"),
                        dao::dbFailOnError);
        }
        db->Close();
    }
    QString storedHomeCode() const {
        auto db = dao::Engine().OpenDatabase(project);
        const auto rs = db->OpenRecordset(QStringLiteral("SELECT Code FROM Templates WHERE Name = 'Home'"),
                                          dao::dbOpenForwardOnly, dao::dbSQLPassThrough);
        const QString code = rs->Fields(0).AsText();
        rs->Close();
        db->Close();
        return code;
    }

    QString homeFile;
    QByteArray fileBytes;
};

}  // namespace

TEST_P(ClosingSynchronizes, AsTheProjectsModeSays) {
    const CloseCase& c = GetParam();
    prepare(c);
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(GlobalRoutines::objProject()->SynchronizeMode(), c.mode);
    if (c.asked) seam->expectMessage("Do you want to synchronize the Project Database with external objects?", c.answer);
    QStringList listed;
    if (c.window)
        seam->expectModal("frmSynchronizeObjects", [&](platform::ui::Form& f) {
            auto& s = static_cast<projectwizards::frmSynchronizeObjects&>(f);
            s.Form_Activate();
            for (int i = 1; i <= s.lvwObjects->Count(); ++i)
                listed << s.lvwObjects->Items(i)->Text() + ": " + s.lvwObjects->Items(i)->SubItems(1);
            // With a problem listed the window waits for the user; without, it closed itself.
            if (!listed.isEmpty()) QTest::mouseClick(s.butCancel, Qt::LeftButton);
        });
    if (c.byMenu)
        ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileExit").toStdString(), "");
    else
        w->close();
    settle();
    EXPECT_EQ(seam->pending(), "");
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_FALSE(dao::DBEngine::OpenInThisProcess(project));
    EXPECT_EQ(listed, c.window && c.external ? QStringList{"About: File not found"} : QStringList());
    EXPECT_EQ(storedHomeCode(), c.fromFile ? "<p>Edited in the file</p>" : "<p>Cached</p>");
    // The object files are only read.
    QFile file(homeFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == fileBytes);
    EXPECT_FALSE(QFile::exists(home.path() + "/Sites/gone.lmvt"));
}

INSTANTIATE_TEST_SUITE_P(
    EachMode, ClosingSynchronizes,
    ::testing::Values(
        CloseCase{"Never", 0, true, true, false, platform::ui::No, false, false},
        CloseCase{"Always", 1, true, false, false, platform::ui::No, true, true},
        CloseCase{"AlwaysWithNothingExternal", 1, false, true, false, platform::ui::No, true, false},
        CloseCase{"PromptAnsweredYes", 2, true, true, true, platform::ui::Yes, true, true},
        CloseCase{"PromptAnsweredNo", 2, true, false, true, platform::ui::No, false, false},
        CloseCase{"PromptWithNothingExternal", 2, false, false, false, platform::ui::No, false, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });
