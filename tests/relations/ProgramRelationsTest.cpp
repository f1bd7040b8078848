// The relationships subsystem in the program's window with the program's own subsystems, by
// the user's mouse and keys: the delete confirmation's Show Relationships, a rename that
// rewrites the references in the project's code, and Update Code listing what another run of
// the program holds.
#include "dialogs/frmTemplateProperties.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProgramFixture.h"
#include "mainwindow/frmConfirmDeleteObject.h"
#include "panes/PanesPeerProcess.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "relations/NetNode.h"
#include "relations/NetWork.h"
#include "relations/frmUpdateInfo.h"
#include "store/MemoFields.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class ProgramRelations : public lvtest::ProgramFixture {
protected:
    void TearDown() override {
        frmUpdateInfo::Unload();
        ProgramFixture::TearDown();
    }
    // A click on the node's row in the window's tree.
    static void clickNode(frmMain& w, const QString& key) {
        commoncontrols::TreeView& tvw = *w.tvwProject;
        const QModelIndex index = tvw.indexOf(tvw.find(key));
        tvw.scrollTo(index);
        QTest::mouseClick(tvw.viewport(), Qt::LeftButton, {}, tvw.visualRect(index).center());
        QApplication::processEvents();
    }
    static QString withoutAmpersand(QString text) { return text.remove(u'&'); }
    // Opens the menu bar's menu and clicks its entry, with the mouse.
    static bool clickMenu(frmMain& w, const QString& menuText, const QString& itemText) {
        auto* bar = w.findChild<QMenuBar*>();
        if (!bar) return false;
        for (QAction* top : bar->actions()) {
            if (withoutAmpersand(top->text()) != menuText || !top->menu()) continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
            QMenu* menu = top->menu();
            if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) {
                ADD_FAILURE() << "the menu did not open: " << menuText.toStdString();
                return false;
            }
            for (QAction* item : menu->actions()) {
                if (withoutAmpersand(item->text()) != itemText) continue;
                if (!item->isEnabled()) {
                    ADD_FAILURE() << "disabled: " << itemText.toStdString();
                    menu->close();
                    return false;
                }
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                QApplication::processEvents();
                return true;
            }
            menu->close();
        }
        return false;
    }
    // The captions of the column's nodes that show (its first node stays, hidden, when the
    // column is empty).
    static QStringList texts(const std::vector<relations::NetNode*>& nodes) {
        QStringList list;
        for (const relations::NetNode* n : nodes)
            if (!n->isHidden()) list << n->Text();
        return list;
    }
    static QString storedCode(const char* table, const char* name) {
        const auto rs = GlobalRoutines::objProject()->Database()->OpenRecordset(
            QStringLiteral("SELECT Code FROM %1 WHERE Name='%2';").arg(QString::fromLatin1(table), QString::fromLatin1(name)),
            dao::dbOpenSnapshot);
        return rs->Eof() ? QString() : GlobalRoutines::ReadMemoField(rs->Fields("Code"));
    }
};

TEST_F(ProgramRelations, DeleteConfirmationShowsWhoUsesTheObject) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    const QString logo = lvtest::treeKeyOf(*w, "pId=", "Logo");
    ASSERT_FALSE(logo.isEmpty());
    clickNode(*w, logo);
    ASSERT_EQ(w->projectTreeSeam()->SelectedKey(), logo);

    bool shown = false;
    seam->expectModal("frmConfirmDeleteObject", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmConfirmDeleteObject&>(f);
        ASSERT_TRUE(d.butRelationships->isEnabled());
        QTest::mouseClick(d.butRelationships, Qt::LeftButton);
        relations::NetWork& net = *d.NetWork1;
        EXPECT_EQ(net.nnCenter->Text(), "Logo");
        EXPECT_EQ(texts(net.nnIncoming), QStringList({"PageHeader"}));
        EXPECT_EQ(texts(net.nnOutGoing), QStringList());
        // A second click draws the same diagram again, from scratch.
        QTest::mouseClick(d.butRelationships, Qt::LeftButton);
        EXPECT_EQ(texts(net.nnIncoming), QStringList({"PageHeader"}));
        shown = true;
        QTest::mouseClick(d.butCancel, Qt::LeftButton);
    });
    ASSERT_TRUE(clickMenu(*w, "Edit", "Delete..."));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(lvtest::treeKeyOf(*w, "pId=", "Logo").isEmpty());
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramRelations, RenamingATemplateRewritesEveryReferenceToIt) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    const QString homeBefore = storedCode("Templates", "Home");
    const QString scriptBefore = storedCode("Templates", "PublishSite");
    const QString newsBefore = storedCode("Templates", "NewsItem");
    ASSERT_TRUE(homeBefore.contains("{{Link Template='About'}}"));
    clickNode(*w, lvtest::treeKeyOf(*w, "tId=", "About"));

    seam->expectModal("frmTemplateProperties", [](platform::ui::Form& f) {
        auto& d = static_cast<frmTemplateProperties&>(f);
        d.txtName->selectAll();
        QTest::keyClicks(d.txtName, "Company");
        QTest::mouseClick(d.butOK, Qt::LeftButton);
    });
    seam->expectMessage("Do you want to update all references in the code to this new name?", platform::ui::Yes);
    ASSERT_TRUE(clickMenu(*w, "Edit", "Properties..."));
    EXPECT_EQ(seam->pending(), "");

    // Only the names change; every other character stands.
    QString homeAfter = homeBefore;
    homeAfter.replace("{{Link Template='About'}}", "{{Link Template='Company'}}");
    QString scriptAfter = scriptBefore;
    scriptAfter.replace("{{Publish Template='About'}}", "{{Publish Template='Company'}}");
    EXPECT_EQ(storedCode("Templates", "Home"), homeAfter);
    EXPECT_EQ(storedCode("Templates", "PublishSite"), scriptAfter);
    EXPECT_EQ(storedCode("Templates", "NewsItem"), newsBefore);
    EXPECT_FALSE(frmUpdateInfo::bUpdateInfoShown);
}

TEST_F(ProgramRelations, UpdateCodeListsWhatAnotherRunHoldsAndItsEntrySelectsTheObject) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    const QString homeBefore = storedCode("Templates", "Home");
    // Another run of the program on the same file edits Home.
    lvtest::PanesPeerProcess peer(project, QStringLiteral("peer-run"), QStringLiteral("Ann"));
    ASSERT_EQ(peer.run(QStringLiteral("open %1").arg(home)), QStringLiteral("ok 1"));
    ASSERT_EQ(peer.run(QStringLiteral("use 10")), QStringLiteral("ok 1"));

    clickNode(*w, lvtest::treeKeyOf(*w, "tId=", "About"));
    seam->expectModal("frmTemplateProperties", [](platform::ui::Form& f) {
        auto& d = static_cast<frmTemplateProperties&>(f);
        d.txtName->selectAll();
        QTest::keyClicks(d.txtName, "Company");
        QTest::mouseClick(d.butOK, Qt::LeftButton);
    });
    seam->expectMessage("Do you want to update all references in the code to this new name?", platform::ui::Yes);
    ASSERT_TRUE(clickMenu(*w, "Edit", "Properties..."));
    EXPECT_EQ(seam->pending(), "");

    // Home is left as it was and listed; the publication script is rewritten.
    EXPECT_EQ(storedCode("Templates", "Home"), homeBefore);
    EXPECT_TRUE(storedCode("Templates", "PublishSite").contains("{{Publish Template='Company'}}"));
    frmUpdateInfo* info = frmUpdateInfo::Loaded();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isVisible());
    ASSERT_EQ(info->lvwObjects->topLevelItemCount(), 1);
    QTreeWidgetItem* entry = info->lvwObjects->topLevelItem(0);
    EXPECT_EQ(entry->text(0), "Home");
    EXPECT_EQ(entry->text(1), "In use by another user");

    // A click on the entry selects Home in the window's tree.
    clickNode(*w, lvtest::treeKeyOf(*w, "cId=", "PageFooter"));
    ASSERT_NE(w->projectTreeSeam()->SelectedKey(), home);
    QTest::mouseClick(info->lvwObjects->viewport(), Qt::LeftButton, {},
                      info->lvwObjects->visualItemRect(entry).center());
    QApplication::processEvents();
    EXPECT_EQ(w->projectTreeSeam()->SelectedKey(), home);

    // OK closes the window.
    QTest::mouseClick(info->butOK, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(frmUpdateInfo::bUpdateInfoShown);
}

}  // namespace
