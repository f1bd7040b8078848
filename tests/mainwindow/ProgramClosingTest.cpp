// Closing the project in the program with its subsystems installed: File > Exit through the
// menu bar compacts a project that no other run has open.
#include "mainwindow/ProgramFixture.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/toolbars/Tool.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class ProgramClosing : public lvtest::ProgramFixture {
protected:
    // Rows written and deleted again: pages the file keeps until it is compacted.
    void growAndFree() {
        auto db = dao::Engine().OpenDatabase(project);
        const QString big(200000, QLatin1Char('x'));
        for (int i = 0; i < 40; ++i)
            db->Execute(QStringLiteral("insert into UserLog ([User]) values (?)"), dao::dbFailOnError, {big + QString::number(i)});
        db->Execute(QStringLiteral("delete from UserLog where length([User]) > 100000"), dao::dbFailOnError);
        db->Close();
    }
    // Opens a menu of the menu bar and clicks its item, as the user does with the mouse.
    static void clickMenu(frmMain& w, const QString& menuText, const char* tool) {
        QMenuBar* bar = w.MainToolbars->menuBar();
        ASSERT_NE(bar, nullptr);
        QAction* top = nullptr;
        for (QAction* a : bar->actions())
            if (a->text().remove(QLatin1Char('&')) == menuText) top = a;
        ASSERT_NE(top, nullptr) << menuText.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        QMenu* menu = top->menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* item = w.MainToolbars->Tools(QString::fromLatin1(tool)).action();
        ASSERT_TRUE(menu->actions().contains(item));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
};

TEST_F(ProgramClosing, FileExitCompactsTheProjectAndKeepsTheCopyBeside) {
    growAndFree();
    const qint64 before = QFileInfo(project).size();
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(GlobalRoutines::objProject()->IsOpen());
    clickMenu(*w, QStringLiteral("File"), "mnuFileExit");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_FALSE(dao::DBEngine::OpenInThisProcess(project));
    EXPECT_LT(QFileInfo(project).size(), before / 2);
    EXPECT_GE(QFileInfo(project + ".CompactBackup").size(), before);
    // The compacted file opens and holds the project.
    lvengine::EngineProject reopened;
    reopened.OpenProject(vellumkit::VellumFileName(project));
    EXPECT_TRUE(reopened.IsOpen());
}

}  // namespace
