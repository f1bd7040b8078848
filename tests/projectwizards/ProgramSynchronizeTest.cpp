// Project > Synchronize and the synchronisation when the project closes, in the program's own
// main window, through its menus.
#include "mainwindow/ProgramFixture.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/ToolBarManager.h"
#include "projectwizards/frmSynchronizeObjects.h"
#include "store/ObjectFiles.h"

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
