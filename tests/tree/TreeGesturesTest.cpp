// The project tree driven with the mouse and keys in the program's window, its subsystems
// installed, while a second process reads the project file: the pop-up of a right-clicked node
// and Rename or F2 typed in place; a click that leaves the focus in the tree, then Delete or
// Edit > Delete... asking "Delete Object"; a template dragged onto a folder just made.
#include "dialogs/frmTemplateProperties.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProgramFixture.h"
#include "mainwindow/frmConfirmDeleteObject.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/grid/DataBoundGrid.h"
#include "store/classApplicationSettings.h"
#include "support/UserGestures.h"
#include "PeerProcess.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class TreeGestures : public lvtest::ProgramFixture {
protected:
    static QLineEdit* labelEditor(commoncontrols::TreeView& tvw) {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor && tvw.isAncestorOf(editor) ? editor : nullptr;
    }
};

// The pop-up's Rename and F2 on a clicked node edit the node's label in place: the name typed
// and Return rename the object in the row, the node and the pane's title.
TEST_F(TreeGestures, RenameFromThePopUpOrWithF2TypesTheNewNameInPlace) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    lvtest::PeerProcess peer(project);

    struct Case {
        const char* gesture;
        const char* name;
        const char* newName;
    };
    for (const Case& c : {Case{"the pop-up's Rename", "About", "Company"}, Case{"F2", "NewsItem", "Story"}}) {
        SCOPED_TRACE(c.gesture);
        const QString key = lvtest::treeKeyOf(*w, "tId=", c.name);
        ASSERT_FALSE(key.isEmpty());
        if (c.gesture == std::string("F2")) {
            ASSERT_TRUE(lvtest::ClickNode(tvw, key));
            settle();
            ASSERT_EQ(QApplication::focusWidget(), &tvw);
            QTest::keyClick(&tvw, Qt::Key_F2);
        } else {
            // The right button opens the node under the pointer and shows the tree's pop-up there.
            seam->expectPopup("mnuTreePopup", "mnuEditRename");
            ASSERT_TRUE(lvtest::ClickNode(tvw, key, Qt::RightButton));
        }
        EXPECT_EQ(w->projectTreeSeam()->SelectedKey(), key);
        QLineEdit* editor = labelEditor(tvw);
        ASSERT_NE(editor, nullptr) << "no editor opened on the node";
        editor->selectAll();
        QTest::keyClicks(editor, c.newName);
        // A renamed object offers to rewrite what refers to it; No keeps the code as it is.
        seam->expectMessage("Do you want to update all references in the code to this new name?", platform::ui::No);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        EXPECT_EQ(peer.rows("Templates", QStringLiteral("Name='%1'").arg(c.newName)).toStdString(), "ok 1");
        EXPECT_EQ(w->projectTreeSeam()->NodeText(key), c.newName);
        EXPECT_EQ(w->findChild<QLabel*>("labTemplateTitle")->text(), QStringLiteral("    ") + c.newName);
        EXPECT_EQ(seam->pending(), "");
    }

    // A recycle bin has its own pop-up; a click elsewhere dismisses it.
    seam->expectPopup("mnuPopupRecycleBin", "");
    ASSERT_TRUE(lvtest::ClickNode(tvw, "deletedtemplates", Qt::RightButton));
    EXPECT_EQ(seam->pending(), "");
    ASSERT_EQ(seam->messages().size(), 2);
}

// The click leaves the keys to the tree: Delete, the key or Edit > Delete..., goes to the object
// through "Delete Object", never into its code.
TEST_F(TreeGestures, AClickedObjectGoesToItsBinThroughDeleteObject) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    auto* code = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtCode"));
    ASSERT_NE(code, nullptr);
    lvtest::PeerProcess peer(project);

    struct Case {
        const char* gesture;
        const char* prefix;
        const char* name;
        const char* table;
    };
    const Case cases[] = {
        {"the Delete key", "tId=", "About", "Templates"},
        {"Edit > Delete...", "tId=", "NewsItem", "Templates"},
        {"the Delete key", "cId=", "PageFooter", "Components"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gesture) + " on " + c.name);
        const QString key = lvtest::treeKeyOf(*w, c.prefix, c.name);
        ASSERT_FALSE(key.isEmpty());
        const auto deleteIt = [&] {
            if (c.gesture == std::string("the Delete key")) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            else ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditDelete").toStdString(), "");
        };
        const QString named = QStringLiteral("Name='%1'").arg(c.name);
        // The keys were in the code of the object shown before: the click brings them to the tree.
        if (code->isVisible()) {
            QTest::mouseClick(code->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            ASSERT_EQ(QApplication::focusWidget(), code);
        }
        ASSERT_TRUE(lvtest::ClickNode(tvw, key));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), &tvw);
        const QString shown = code->Text();
        ASSERT_FALSE(shown.isEmpty());

        // Cancel first: nothing changes and the code is as it was.
        seam->expectModal("frmConfirmDeleteObject", [](platform::ui::Form& f) {
            static_cast<frmConfirmDeleteObject&>(f).butCancel->click();
        });
        deleteIt();
        EXPECT_EQ(seam->pending(), "");
        EXPECT_EQ(code->Text(), shown);
        EXPECT_FALSE(w->objectPanesSeam()->ObjectInUse());
        EXPECT_EQ(peer.rows(c.table, named).toStdString(), "ok 1");

        seam->expectModal("frmConfirmDeleteObject", [](platform::ui::Form& f) {
            static_cast<frmConfirmDeleteObject&>(f).butDelete->click();
        });
        deleteIt();
        settle();
        EXPECT_EQ(peer.rows(c.table, named).toStdString(), "ok 0");
        EXPECT_EQ(peer.rows(QStringLiteral("Deleted") + c.table, named).toStdString(), "ok 1");
        EXPECT_TRUE(lvtest::treeKeyOf(*w, c.prefix, c.name).isEmpty());
        EXPECT_EQ(seam->pending(), "");
    }
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// A folder made and named in place sorts among its siblings once the pointer comes over the
// tree, before the user aims: the template dragged onto it lands there.
TEST_F(TreeGestures, ATemplateDraggedOntoAFolderJustMadeMovesThere) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    const QString about = lvtest::treeKeyOf(*w, "tId=", "About");
    ASSERT_FALSE(about.isEmpty());
    lvtest::PeerProcess peer(project);

    ASSERT_TRUE(lvtest::ClickNode(tvw, "templates"));
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuInsert", "mnuInsertFolder").toStdString(), "");
    QLineEdit* editor = labelEditor(tvw);
    ASSERT_NE(editor, nullptr) << "the new folder took no name";
    editor->selectAll();
    QTest::keyClicks(editor, "Archive");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    const QString archive = lvtest::treeKeyOf(*w, "mapt", "Archive");
    ASSERT_FALSE(archive.isEmpty());

    // The pointer comes over the tree; then the user aims at what the tree shows.
    QTest::mouseMove(tvw.viewport(), QPoint(5, 5));
    settle();
    const QPoint from = lvtest::NodePoint(tvw, about);
    const QPoint to = lvtest::NodePoint(tvw, archive);
    EXPECT_TRUE(lvtest::DragWithLeftButton(*tvw.viewport(), from, *tvw.viewport(), to));
    settle();
    EXPECT_EQ(peer.rows("Templates",
                   "Name='About' AND FolderId=(SELECT Id FROM TemplateFolders WHERE Name='Archive')").toStdString(),
              "ok 1");
    commoncontrols::Node* moved = tvw.find(about);
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved->Parent(), nullptr);
    EXPECT_EQ(moved->Parent()->Key(), archive);
    EXPECT_EQ(seam->pending(), "");
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// The first start: the Products sample the recent list offers is the user's own copy, with its
// content database beside it, so its table opens from the tree.
TEST_F(TreeGestures, TheProductsSampleOpensItsTableAtTheFirstStart) {
    lvtest::ScopedInteraction seam;
    QString products;
    {
        classApplicationSettings first;
        first.ReadSettings();
        for (int i = 1; i <= classApplicationSettings::kRecentFiles; ++i)
            if (first.Files(i).endsWith("/Samples/Products.lmd")) products = first.Files(i);
        first.WriteSettings();
    }
    ASSERT_FALSE(products.isEmpty()) << "the recent list offers no Products sample";
    frmMain* w = start(products);
    ASSERT_NE(w, nullptr);
    const QString catalogue = lvtest::treeKeyOf(*w, "dbId=", "Catalogue");
    ASSERT_FALSE(catalogue.isEmpty());
    // The database's branch opened with its arrow lists its tables.
    ASSERT_TRUE(lvtest::OpenTableNode(*w->tvwProject, catalogue, "Products"));
    auto* grid = w->findChild<platform::grid::DataBoundGrid*>("dbTable");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_GT(grid->MaxRows(), 0);
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// Properties of a template, and Browse to the name of an object file that is not there yet:
// OK exports the template into it.
TEST_F(TreeGestures, BrowsingToANewObjectFileExportsTheTemplate) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    const QString about = lvtest::treeKeyOf(*w, "tId=", "About");
    ASSERT_FALSE(about.isEmpty());
    lvtest::PeerProcess peer(project);
    const QString file = home.path() + "/Sites/About.lmvt";
    ASSERT_FALSE(QFile::exists(file));

    ASSERT_TRUE(lvtest::ClickNode(tvw, about));
    seam->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmTemplateProperties&>(f);
        d.show();
        QApplication::processEvents();
        QTest::mouseClick(d.chkIsExternal, Qt::LeftButton, Qt::NoModifier, QPoint(6, d.chkIsExternal->height() / 2));
        ASSERT_TRUE(d.butBrowse->isEnabled());
        seam->expectFile(QStringList{file});
        QTest::mouseClick(d.butBrowse, Qt::LeftButton);
        EXPECT_EQ(d.txtExternalSource->text(), "About.lmvt");
        QTest::mouseClick(d.butOK, Qt::LeftButton);
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditProperties").toStdString(), "");
    settle();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(peer.rows("Templates", "Name='About' AND IsExternal<>0 AND ExternalFilename='About.lmvt'").toStdString(), "ok 1");
    ASSERT_FALSE(seam->fileRequests().isEmpty());
    EXPECT_EQ(seam->pending(), "");
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
    // The project has an external object now: closing asks whether to synchronize.
    seam->expectMessage("Do you want to synchronize the Project Database with external objects?", platform::ui::No);
    w->close();
    EXPECT_EQ(seam->pending(), "");
}

}  // namespace
