// Objects changed through the panes and their property dialogs with the mouse and keys in the
// program's window, its subsystems installed, while a second process reads the project file:
// Save As Component on code selected in a template not yet in use; an object file imported
// into a template; the resource dialog's tooltip and size; a component dropped on the
// comments of an external resource whose file is read-only.
#include "dialogs/frmResourceProperties.h"
#include "dialogs/frmSaveAsComponent.h"
#include "dialogs/frmTemplateProperties.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/ProgramFixture.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/vellumkit/VellumFileName.h"
#include "store/ObjectFiles.h"
#include "support/UserGestures.h"
#include "PeerProcess.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ObjectGestures : public lvtest::ProgramFixture {
protected:
    static QString quoted(const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; }
    static quilltext::CQuilltextCtrl* codeOf(frmMain& w) {
        return qobject_cast<quilltext::CQuilltextCtrl*>(w.hostedControl("txtCode"));
    }
    // Closing a project with an external object asks whether to synchronize: No.
    static void closeWithExternalObjects(frmMain& w, lvtest::ScriptedInteraction& seam) {
        seam.expectMessage("Do you want to synchronize the Project Database with external objects?", platform::ui::No);
        w.close();
        EXPECT_EQ(seam.pending().toStdString(), "");
    }
};

// The first line of Home selected with the mouse and Shift+End while Home is not in use yet:
// the component gets that line, the template the component's tag in its place, and the rest
// of the code stays as it was.
TEST_F(ObjectGestures, SaveAsComponentMovesTheSelectionOfATemplateNotYetInUse) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    ASSERT_FALSE(home.isEmpty());
    lvtest::PeerProcess peer(project);

    ASSERT_TRUE(lvtest::ClickNode(tvw, home));
    quilltext::CQuilltextCtrl* code = codeOf(*w);
    ASSERT_NE(code, nullptr);
    const QString before = code->Text();
    QTest::mouseClick(code->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, code->lineHeight() / 2));
    QTest::keyClick(code, Qt::Key_End, Qt::ShiftModifier);
    const QString line = before.left(before.indexOf("\r\n"));
    ASSERT_EQ(code->SelText(), line);
    ASSERT_FALSE(w->objectPanesSeam()->ObjectInUse());

    seam->expectModal("frmSaveAsComponent", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmSaveAsComponent&>(f);
        d.show();
        QApplication::processEvents();
        QTest::keyClicks(d.txtComponentName, "Banner");
        ASSERT_TRUE(lvtest::ClickNode(*d.tvwFolders, "components"));
        QTest::mouseClick(d.butOK, Qt::LeftButton);
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditSaveAsComponent").toStdString(), "");
    settle();
    EXPECT_EQ(seam->pending().toStdString(), "");
    const lvengine::EngineProject& p = *w->objTemplates->Project();
    const QString tag = p.TagStart() + "Banner" + p.TagEnd();
    EXPECT_EQ(code->Text(), tag + "\r\n" + before.mid(line.size()));
    EXPECT_EQ(peer.rows("Components", "Name='Banner' AND Code=" + quoted(line)).toStdString(), "ok 1");
    EXPECT_FALSE(lvtest::treeKeyOf(*w, "cId=", "Banner").isEmpty());

    // Saved, the template holds the tag.
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuFile", "mnuFileSaveCurrentObject").toStdString(), "");
    settle();
    EXPECT_EQ(peer.rows("Templates", "Name='Home' AND Code LIKE " + quoted(tag + "%")).toStdString(), "ok 1");
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// About made external from its properties by browsing to an object file that holds other code,
// whose code the user takes: the row, the pane and the file hold the file's code, and the
// object is let go, so no later release writes the pane's old code back.
TEST_F(ObjectGestures, AnObjectFileImportedIntoATemplateKeepsItsCode) {
    const QString file = home.path() + "/Sites/About.lmvt";
    ObjectFileRecord record;
    record.Name = "About";
    record.Code = "<p>From the object file</p>";
    record.Description = "Imported";
    ASSERT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(file), record, false));
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    const QString about = lvtest::treeKeyOf(*w, "tId=", "About");
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    ASSERT_FALSE(about.isEmpty() || home.isEmpty());
    lvtest::PeerProcess peer(project);

    ASSERT_TRUE(lvtest::ClickNode(tvw, about));
    seam->expectModal("frmTemplateProperties", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmTemplateProperties&>(f);
        d.show();
        QApplication::processEvents();
        QTest::mouseClick(d.chkIsExternal, Qt::LeftButton, Qt::NoModifier, QPoint(6, d.chkIsExternal->height() / 2));
        seam->expectFile(QStringList{file});
        seam->expectMessage("Do you want to use the code stored in this external object?", platform::ui::Yes);
        QTest::mouseClick(d.butBrowse, Qt::LeftButton);
        EXPECT_EQ(d.txtExternalSource->text(), "About.lmvt");
        QTest::mouseClick(d.butOK, Qt::LeftButton);
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditProperties").toStdString(), "");
    settle();
    EXPECT_EQ(seam->pending().toStdString(), "");
    const QString imported = "Code=" + quoted(record.Code);
    EXPECT_EQ(codeOf(*w)->Text(), record.Code);
    EXPECT_FALSE(w->objectPanesSeam()->ObjectInUse());
    EXPECT_EQ(peer.rows("Templates", "Name='About' AND IsExternal<>0 AND IFNULL(UserProcessId, '')='' AND " + imported).toStdString(),
              "ok 1");

    // Another node: the release on the way writes nothing over the imported code.
    ASSERT_TRUE(lvtest::ClickNode(tvw, home));
    settle();
    EXPECT_EQ(peer.rows("Templates", "Name='About' AND " + imported).toStdString(), "ok 1");
    EXPECT_EQ(GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(file), false).Code, record.Code);
    EXPECT_EQ(seam->messages().size(), 1);
    closeWithExternalObjects(*w, seam.script());
}

// The tooltip typed in the resource dialog and the size it takes from its picture are what the
// row keeps and the pane shows, also after the pane is let go.
TEST_F(ObjectGestures, TheResourceDialogsTooltipAndSizeStayAsTheDialogWroteThem) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    const QString logo = lvtest::treeKeyOf(*w, "pId=", "Logo");
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    ASSERT_FALSE(logo.isEmpty() || home.isEmpty());
    lvtest::PeerProcess peer(project);

    ASSERT_TRUE(lvtest::ClickNode(tvw, logo));
    auto* tooltip = w->findChild<QLineEdit*>("txtTooltip");
    ASSERT_NE(tooltip, nullptr);
    ASSERT_EQ(tooltip->text(), "Hello World");
    int width = -1;
    int height = -1;
    seam->expectModal("frmResourceProperties", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmResourceProperties&>(f);
        d.show();
        QApplication::processEvents();
        d.txtTooltip->selectAll();
        QTest::keyClicks(d.txtTooltip, "Our logo");
        width = d.picGif->PictureWidth();
        height = d.picGif->PictureHeight();
        QTest::mouseClick(d.butOK, Qt::LeftButton);
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditProperties").toStdString(), "");
    settle();
    EXPECT_EQ(seam->pending().toStdString(), "");
    ASSERT_GT(width, 0);
    const QString written = QStringLiteral("Name='Logo' AND Tooltip='Our logo' AND Width=%1 AND Height=%2").arg(width).arg(height);
    EXPECT_EQ(peer.rows("Resources", written).toStdString(), "ok 1");
    tooltip = w->findChild<QLineEdit*>("txtTooltip");
    EXPECT_EQ(tooltip->text(), "Our logo");
    EXPECT_EQ(w->findChild<QLineEdit*>("txtWidth")->text(), QString::number(width));
    EXPECT_EQ(w->findChild<QLineEdit*>("txtHeight")->text(), QString::number(height));

    ASSERT_TRUE(lvtest::ClickNode(tvw, home));
    settle();
    EXPECT_EQ(peer.rows("Resources", written).toStdString(), "ok 1");
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// Logo kept in a resource object file marked read-only: a component dragged from the tree onto
// its comments is inserted, as a code change takes the object, where typing would be refused;
// the pane it is dropped on stays shown while the node is dragged.
TEST_F(ObjectGestures, AComponentDroppedOnTheCommentsOfAReadOnlyExternalResource) {
    const QString file = home.path() + "/Sites/Logo.lmvr";
    {
        lvtest::PeerProcess before(project);
        ASSERT_EQ(before.sql("UPDATE Resources SET IsExternal=1, ExternalFilename='Logo.lmvr' WHERE Name='Logo'"), "ok 1");
    }
    ResourceFileRecord record;
    record.Name = "Logo";
    record.Tooltip = "Hello World";
    record.Width = 120;
    record.Height = 40;
    record.Type = "svg";
    record.Blob = "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='40'/>";
    ASSERT_TRUE(GlobalRoutines::WriteResourceFileRecord(vellumkit::VellumFileName(file), record));
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    const QString logo = lvtest::treeKeyOf(*w, "pId=", "Logo");
    const QString footer = lvtest::treeKeyOf(*w, "cId=", "PageFooter");
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    ASSERT_FALSE(logo.isEmpty() || footer.isEmpty() || home.isEmpty());
    lvtest::PeerProcess peer(project);

    ASSERT_TRUE(lvtest::ClickNode(tvw, logo));
    auto* tabs = qobject_cast<commoncontrols::TabControl*>(w->hostedControl("tabResource"));
    auto* box = qobject_cast<platform::richtext::RichTextBox*>(w->hostedControl("rtxtResourceComments"));
    ASSERT_TRUE(tabs && box);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(1).center());
    settle();
    ASSERT_TRUE(box->isVisible());
    ASSERT_FALSE(w->objectPanesSeam()->ObjectInUse());

    seam->expectPopup("mnuDropComponentPopup", "mnuInsertCode");
    const QPoint from = lvtest::NodePoint(tvw, footer);
    EXPECT_TRUE(lvtest::DragWithLeftButton(*tvw.viewport(), from, *box->viewport(), QPoint(10, 10)));
    settle();
    EXPECT_EQ(seam->pending().toStdString(), "");
    EXPECT_TRUE(w->objectPanesSeam()->ObjectInUse());
    EXPECT_TRUE(box->Text().contains("%(Copyright)")) << box->Text().toStdString();

    // Let go, the comments are kept in the row; the file takes them only where the system lets
    // this user write it (the owner's read-only mark does not stop an administrator), and the
    // user is told when it does not.
    const bool writable = QFileInfo(file).isWritable();
    if (!writable) seam->expectMessage("could not be written");
    ASSERT_TRUE(lvtest::ClickNode(tvw, home));
    settle();
    EXPECT_EQ(seam->pending().toStdString(), "");
    EXPECT_FALSE(w->objectPanesSeam()->ObjectInUse());
    EXPECT_EQ(peer.rows("Resources", "Name='Logo' AND IFNULL(UserProcessId, '')='' AND Comment LIKE '%Copyright%'").toStdString(),
              "ok 1");
    const ResourceFileRecord stored = GlobalRoutines::ReadResourceFile(vellumkit::VellumFileName(file));
    EXPECT_EQ(stored.Comment.contains("Copyright"), writable);
    EXPECT_EQ(stored.Blob, record.Blob);
}

}  // namespace
