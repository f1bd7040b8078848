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
#include "relations/frmRelationships.h"
#include "relations/frmUpdateInfo.h"
#include "store/MemoFields.h"
#include "mainwindow/Gestures.h"
#include "support/UserGestures.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the program's main window with mouse and keys, then checks the diagram, the tree and the
// code stored in the project. A test calls start(project) first and scripts its dialogs and
// messages on a ScopedInteraction before the click that brings them up. The helpers are static and
// take the window, node or column they work on, so they keep no state between calls.
class ProgramRelations : public lvtest::ProgramFixture {
protected:
    void TearDown() override {
        // The update window is reached through static members, so one left open here would still
        // count as shown in the next test, and the rename test expects none. It goes before the
        // base class takes the program down.
        frmUpdateInfo::Unload();
        ProgramFixture::TearDown();
    }
    // A click on the node's row in the window's tree.
    static void clickNode(frmMain& w, const QString& key) {
        // Scrolling must come before visualRect: the rectangle is in viewport coordinates, and a
        // row out of view or under a collapsed parent has no point there that a click could hit.
        // scrollTo also opens the parents.
        commoncontrols::TreeView& tvw = *w.tvwProject;
        const QModelIndex index = tvw.indexOf(tvw.find(key));
        tvw.scrollTo(index);
        QTest::mouseClick(tvw.viewport(), Qt::LeftButton, {}, tvw.visualRect(index).center());
        QApplication::processEvents();
    }
    // Menu captions carry the mnemonic mark, so "&Edit" has to match "Edit". The text is taken by
    // value because remove() changes the string in place.
    static QString withoutAmpersand(QString text) { return text.remove(u'&'); }
    // Opens the menu bar's menu and clicks its entry, with the mouse.
    static bool clickMenu(frmMain& w, const QString& menuText, const QString& itemText) {
        // False means that nothing was clicked. A menu that stays shut or a disabled entry also
        // records its own failure; a caption that is not found gives only the false, so callers
        // assert on the result.
        auto* bar = w.findChild<QMenuBar*>();
        if (!bar) return false;
        for (QAction* top : bar->actions()) {
            if (withoutAmpersand(top->text()) != menuText || !top->menu()) continue;
            // actionGeometry is in the bar's own coordinates, so the click goes to the bar; the
            // same holds for the entry and its menu below.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
            QMenu* menu = top->menu();
            if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) {
                ADD_FAILURE() << "the menu did not open: " << menuText.toStdString();
                return false;
            }
            for (QAction* item : menu->actions()) {
                // The whole caption must match, dots included: "Delete..." is found, "Delete" is
                // not.
                if (withoutAmpersand(item->text()) != itemText) continue;
                if (!item->isEnabled()) {
                    ADD_FAILURE() << "disabled: " << itemText.toStdString();
                    // An open popup takes the mouse and key input, so it is closed before leaving;
                    // otherwise later clicks would go to it.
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
        // isHidden() asks about the node itself, while isVisible() would also be false when a
        // parent is hidden. The order of the column is kept, so comparing the list checks the
        // order as well.
        for (const relations::NetNode* n : nodes)
            if (!n->isHidden()) list << n->Text();
        return list;
    }
    // A double click on the node's caption, as the user makes it.
    static void doubleClickNode(relations::NetNode& node) {
        // A widget's geometry is in its parent's coordinates, so the caption's centre serves as a
        // point in the node, which is the widget that receives the click.
        lvtest::DoubleClick(node, node.labNetNode->geometry().center());
    }
    static void clickDiagramNode(relations::NetNode& node) {
        QTest::mouseClick(&node, Qt::LeftButton, {}, node.labNetNode->geometry().center());
        QApplication::processEvents();
    }
    // Searches one column, since the same caption can stand in both: About is left and right of
    // Home. Gives the first match that is not hidden, or null, so callers assert before they use
    // it.
    static relations::NetNode* nodeCaptioned(const std::vector<relations::NetNode*>& nodes, const QString& text) {
        for (relations::NetNode* n : nodes)
            if (!n->isHidden() && n->Text() == text) return n;
        return nullptr;
    }
    static QToolBar* paneBar(frmMain& w) { return w.findChild<QToolBar*>("tlbDebugPane"); }
    // Takes a direct child of the central widget and passes over a diagram with the same object
    // name nested deeper.
    static relations::NetWork* paneDiagram(frmMain& w) {
        return w.centralWidget()->findChild<relations::NetWork*>("NetWork1", Qt::FindDirectChildrenOnly);
    }
    // Opens a new snapshot at each call, so it gives what the database holds now, not what an
    // editor shows. The name is put between single quotes in the SQL and must not contain one. A
    // missing row and empty code both give an empty string.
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

    // A failed ASSERT inside the handler leaves only the lambda, not the test. The flag is set
    // after the checks, so it shows that the handler got that far.
    bool shown = false;
    seam->expectModal("frmConfirmDeleteObject", [&](platform::ui::Form& f) {
        // The cast is unchecked and relies on the form name given to expectModal.
        auto& d = static_cast<frmConfirmDeleteObject&>(f);
        ASSERT_TRUE(d.butRelationships->isEnabled());
        QTest::mouseClick(d.butRelationships, Qt::LeftButton);
        relations::NetWork& net = *d.NetWork1;
        EXPECT_EQ(net.nnCenter->Text(), "Logo");
        EXPECT_EQ(texts(net.nnIncoming), QStringList({"PageHeader"}));
        EXPECT_EQ(texts(net.nnOutGoing), QStringList());
        // A second click draws the same diagram again, from scratch.
        QTest::mouseClick(d.butRelationships, Qt::LeftButton);
        // Drawing on top of the first diagram would list PageHeader twice here.
        EXPECT_EQ(texts(net.nnIncoming), QStringList({"PageHeader"}));
        shown = true;
        // Cancel ends the dialog without deleting, which is why Logo must still have a key in the
        // tree afterwards.
        QTest::mouseClick(d.butCancel, Qt::LeftButton);
    });
    ASSERT_TRUE(clickMenu(*w, "Edit", "Delete..."));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(lvtest::treeKeyOf(*w, "pId=", "Logo").isEmpty());
    // An empty text means that no scripted dialog or message is still waiting to appear.
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramRelations, ViewRelationshipsDrawsUsersAndUsedObjectsAndFollowsClicks) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    relations::NetWork* net = paneDiagram(*w);
    ASSERT_NE(net, nullptr);
    QToolBar* bar = paneBar(*w);
    ASSERT_TRUE(lvtest::ClickNode(*w->tvwProject, lvtest::treeKeyOf(*w, "tId=", "Home")));
    // The helper returns an empty string on success; comparing the text instead of a bool puts its
    // reason into the failure output.
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuView", "mnuViewRelationships").toStdString(), "");

    // The info pane opens on the diagram: who links to or publishes Home on the left, what
    // its code uses on the right, templates before components.
    ASSERT_TRUE(net->isVisible());
    EXPECT_FALSE(w->tabDebugInfo->isVisible());
    EXPECT_EQ(net->nnCenter->Text(), "Home");
    // About and NewsItem are in both columns because the references run both ways: they use Home,
    // and Home uses them.
    EXPECT_EQ(texts(net->nnIncoming), QStringList({"About", "NewsItem", "PublishSite"}));
    EXPECT_EQ(texts(net->nnOutGoing), QStringList({"About", "NewsItem", "PageHeader", "PageFooter"}));

    // A click opens the object as a click in the tree does; the diagram stays.
    relations::NetNode* about = nodeCaptioned(net->nnIncoming, "About");
    ASSERT_NE(about, nullptr);
    clickDiagramNode(*about);
    EXPECT_EQ(w->projectTreeSeam()->SelectedKey(), lvtest::treeKeyOf(*w, "tId=", "About"));
    EXPECT_EQ(net->nnCenter->Text(), "Home");
    // The pointer found before the click is still good here because a single click does not redraw
    // the diagram.
    EXPECT_TRUE(about->Selected());

    // A double click makes the object the centre.
    relations::NetNode* header = nodeCaptioned(net->nnOutGoing, "PageHeader");
    ASSERT_NE(header, nullptr);
    // The double click redraws the diagram around another object, so from here the columns are
    // read anew and the node pointers found earlier are not used again.
    doubleClickNode(*header);
    EXPECT_EQ(w->projectTreeSeam()->SelectedKey(), lvtest::treeKeyOf(*w, "cId=", "PageHeader"));
    EXPECT_EQ(net->nnCenter->Text(), "PageHeader");
    EXPECT_EQ(texts(net->nnIncoming), QStringList({"Home", "About", "NewsItem"}));
    EXPECT_EQ(texts(net->nnOutGoing), QStringList({"Logo"}));

    // The debug view hides the diagram; the relationships button shows it again as it was.
    ASSERT_TRUE(lvtest::clickButton(bar, "debug"));
    EXPECT_FALSE(net->isVisible());
    EXPECT_TRUE(w->tabDebugInfo->isVisible());
    // The click is expected to fail: zoom cannot be used while the debug view shows, and the next
    // test uses it after switching to the relationships view.
    EXPECT_FALSE(lvtest::clickButton(bar, "zoomrelationships"));
    ASSERT_TRUE(lvtest::clickButton(bar, "network"));
    EXPECT_TRUE(net->isVisible());
    EXPECT_EQ(net->nnCenter->Text(), "PageHeader");
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramRelations, ZoomOpensAWindowOfItsOwnThatFollowsItsOwnDoubleClicks) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    relations::NetWork* net = paneDiagram(*w);
    ASSERT_NE(net, nullptr);
    QToolBar* bar = paneBar(*w);
    // Before any view the pane's relationships view is empty and nothing opens.
    ASSERT_TRUE(lvtest::chooseMenu(*w, "View", "Info Pane"));
    ASSERT_TRUE(lvtest::clickButton(bar, "network"));
    ASSERT_TRUE(lvtest::clickButton(bar, "zoomrelationships"));
    EXPECT_TRUE(frmRelationships::OpenWindows().isEmpty());

    ASSERT_TRUE(lvtest::ClickNode(*w->tvwProject, lvtest::treeKeyOf(*w, "pId=", "Logo")));
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuView", "mnuViewRelationships").toStdString(), "");
    EXPECT_EQ(net->nnCenter->Text(), "Logo");
    EXPECT_EQ(texts(net->nnIncoming), QStringList({"PageHeader"}));
    EXPECT_EQ(texts(net->nnOutGoing), QStringList());

    ASSERT_TRUE(lvtest::clickButton(bar, "zoomrelationships"));
    const QList<frmRelationships*> windows = frmRelationships::OpenWindows();
    ASSERT_EQ(windows.size(), 1);
    frmRelationships* zoom = windows.front();
    // A new top-level window has to be on the screen before mouse events are sent to its nodes.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(zoom));
    EXPECT_EQ(zoom->windowTitle(), "Relationships");
    EXPECT_EQ(zoom->NetWork1->nnCenter->Text(), "Logo");
    EXPECT_EQ(texts(zoom->NetWork1->nnIncoming), QStringList({"PageHeader"}));

    // A double click in the window re-centres the window, not the pane.
    relations::NetNode* header = nodeCaptioned(zoom->NetWork1->nnIncoming, "PageHeader");
    ASSERT_NE(header, nullptr);
    doubleClickNode(*header);
    EXPECT_EQ(w->projectTreeSeam()->SelectedKey(), lvtest::treeKeyOf(*w, "cId=", "PageHeader"));
    EXPECT_EQ(zoom->NetWork1->nnCenter->Text(), "PageHeader");
    EXPECT_EQ(texts(zoom->NetWork1->nnOutGoing), QStringList({"Logo"}));
    // The tree selection is shared and follows the double click in the zoom window, but the pane
    // keeps its own centre: Logo here, PageHeader there.
    EXPECT_EQ(net->nnCenter->Text(), "Logo");

    // A second zoom is a second window.
    ASSERT_TRUE(lvtest::clickButton(bar, "zoomrelationships"));
    EXPECT_EQ(frmRelationships::OpenWindows().size(), 2);
    // The list of open windows is static and this test expects it to be empty at its start, so
    // none may be left behind.
    for (frmRelationships* f : frmRelationships::OpenWindows()) f->close();
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramRelations, RenamingATemplateRewritesEveryReferenceToIt) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    // The code is read before the rename, because the expected texts below are built from these
    // copies.
    const QString homeBefore = storedCode("Templates", "Home");
    const QString scriptBefore = storedCode("Templates", "PublishSite");
    const QString newsBefore = storedCode("Templates", "NewsItem");
    // Without this link the replace below would change nothing, and the check on Home would pass
    // without any reference having been rewritten.
    ASSERT_TRUE(homeBefore.contains("{{Link Template='About'}}"));
    clickNode(*w, lvtest::treeKeyOf(*w, "tId=", "About"));

    seam->expectModal("frmTemplateProperties", [](platform::ui::Form& f) {
        auto& d = static_cast<frmTemplateProperties&>(f);
        // Selecting the old name lets the typing replace it; otherwise "Company" would be added to
        // "About".
        d.txtName->selectAll();
        QTest::keyClicks(d.txtName, "Company");
        QTest::mouseClick(d.butOK, Qt::LeftButton);
    });
    // The question comes up during the menu click below, so its answer has to be scripted
    // beforehand.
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
    // NewsItem is the counter-check: its code must come out of the rename exactly as it went in.
    EXPECT_EQ(storedCode("Templates", "NewsItem"), newsBefore);
    // The update window lists objects that could not be rewritten, so it stays away when all
    // references were updated.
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
    // The other run must hold Home before the rename starts. Checking the reply to each command
    // makes sure of that order.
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
    // Objects are handled one by one: Home being held does not keep PublishSite from getting the
    // new name.
    EXPECT_TRUE(storedCode("Templates", "PublishSite").contains("{{Publish Template='Company'}}"));
    frmUpdateInfo* info = frmUpdateInfo::Loaded();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isVisible());
    // An assert, because topLevelItem(0) is null for an empty list and the entry is used right
    // after.
    ASSERT_EQ(info->lvwObjects->topLevelItemCount(), 1);
    QTreeWidgetItem* entry = info->lvwObjects->topLevelItem(0);
    EXPECT_EQ(entry->text(0), "Home");
    EXPECT_EQ(entry->text(1), "In use by another user");

    // A click on the entry selects Home in the window's tree.
    clickNode(*w, lvtest::treeKeyOf(*w, "cId=", "PageFooter"));
    // Another object is selected first, so that Home being selected later can only come from the
    // click on the entry.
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
