// The panes among the program's other subsystems, installed as the program installs them: a
// template with a parameter, in use with an edit, published from the Publish tool.
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProgramFixture.h"
#include "TreeKeys.h"
#include "panes/frmAskParameters.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/DragContext.h"
#include "platform/toolbars/Tool.h"
#include "publishing/Debugger.h"
#include "support/UserGestures.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class ProgramWindow : public lvtest::ProgramFixture {
protected:
    static QString keyOf(frmMain& w, const QString& prefix, const QString& text) {
        return lvtest::treeKeyOf(w, prefix, text);
    }
    // Publications go into a folder of the test's home without asking.
    QString publishHere(frmMain& w) {
        auto profile = w.objTemplates->Project()->Profiles().CurrentProfile();
        profile->setServerLocation(home.path() + "/site");
        profile->setConfirmPublication(false);
        w.objTemplates->Project()->SaveSettings();
        return home.path() + "/site";
    }
    // The text of every file published under the folder.
    static QString published(const QString& folder) {
        QString all;
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly)) all += QString::fromUtf8(file.readAll());
        }
        return all;
    }
};

}  // namespace

// The run saves and releases the object in use first, then asks for the template's parameter in
// the panes' dialog and publishes with the value entered.
TEST_F(ProgramWindow, APublishedTemplateIsSavedFirstAndAsksForItsParameter) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    auto engine = w->objTemplates;
    ASSERT_TRUE(engine && engine->Project());
    const QString site = publishHere(*w);

    const QString news = keyOf(*w, "tId=", "NewsItem");
    ASSERT_FALSE(news.isEmpty());
    w->projectTreeSeam()->ClickSelectedNode(news, false, false);
    QTest::mouseDClick(w->findChild<QLineEdit*>("txtDescription"), Qt::LeftButton);
    ASSERT_TRUE(w->objectPanesSeam()->ObjectInUse());
    auto* code = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtCode"));
    ASSERT_NE(code, nullptr);
    code->setText(code->Text() + "<p>Edited before the run</p>");

    seam->expectModal("frmAskParameters", [](platform::ui::Form& f) {
        auto& d = static_cast<frmAskParameters&>(f);
        d.ssParameters->setCellText(3, 1, "2");
        d.butOK->click();
    });
    click(*w, "mnuPublishPublish");
    EXPECT_FALSE(w->objectPanesSeam()->ObjectInUse());
    EXPECT_FALSE(engine->IsRunning());
    const QString pages = published(site);
    EXPECT_TRUE(pages.contains("Edited before the run")) << pages.toStdString();
    EXPECT_TRUE(pages.contains("News item 2")) << pages.toStdString();
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// A node click shows where the engine stands: the object it is paused in with its running code
// and the execution point; a mark left by the last run as "Last Error" with the code tab chosen.
TEST_F(ProgramWindow, TheRunningCodeTabFollowsTheEngineOnANodeClick) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    publishHere(*w);
    mainwindow::IProjectTree* tree = w->projectTreeSeam();
    const QString about = keyOf(*w, "tId=", "About");
    const QString home = keyOf(*w, "tId=", "Home");
    auto* running = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtPreprocessedCode"));
    ASSERT_NE(running, nullptr);
    commoncontrols::TabControl* tabs = w->tabCode;

    // Paused at the first tag of About: the pane shows it as the running code.
    tree->ClickSelectedNode(about, false, false);
    QStringList atBreak;
    QObject::connect(w->objTemplates.get(), &lvengine::EngineTemplates::Break, w, [&] {
        if (!atBreak.isEmpty()) return;
        atBreak << tree->SelectedKey() << tree->NodeImage(about) << QString::number(tabs->TabVisible(2))
                << tabs->TabCaption(tabs->currentIndex()) << QString::number(!running->Text().isEmpty())
                << QString::number(!tree->NodeTag(about).isEmpty());
        QTimer::singleShot(0, w, [w] { click(*w, "mnuPublishStop"); });
    });
    click(*w, "mnuDebugStepInto");
    for (int i = 0; i < 100 && w->objTemplates->IsRunning(); ++i) QTest::qWait(20);
    EXPECT_EQ(atBreak, QStringList({about, "executionpoint", "1", "Running Code", "1", "1"}));
    EXPECT_FALSE(w->objTemplates->IsRunning());

    // Not paused: a mark of the last run is the "Last Error"; a node without one hides the tab.
    publishing::BreakMark mark;
    mark.status = 1;
    mark.start = 1;
    mark.length = 5;
    mark.code = "Broken code of the last run";
    tree->SetNodeTag(home, mark.Encode());
    tree->ClickSelectedNode(home, false, false);
    EXPECT_TRUE(tabs->TabVisible(2));
    EXPECT_EQ(tabs->TabCaption(2), "Last Error");
    EXPECT_EQ(tabs->Tab(), 0);
    EXPECT_EQ(running->Text(), "Broken code of the last run");
    tree->SetNodeTag(about, QString());
    tree->ClickSelectedNode(about, false, false);
    EXPECT_FALSE(tabs->TabVisible(2));
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// A component dragged from the tree onto the comments box: the caret follows the pointer, the
// drop asks which text goes in and takes the object into use for its comments; other nodes
// are not taken.
TEST_F(ProgramWindow, AComponentDroppedOnTheCommentsBoxInsertsItsCode) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    const QString home = keyOf(*w, "tId=", "Home");
    const QString footer = keyOf(*w, "cId=", "PageFooter");
    ASSERT_FALSE(home.isEmpty() || footer.isEmpty());
    w->projectTreeSeam()->ClickSelectedNode(home, false, false);
    auto* tabs = qobject_cast<commoncontrols::TabControl*>(w->hostedControl("tabCode"));
    auto* box = qobject_cast<platform::richtext::RichTextBox*>(w->hostedControl("rtxtComments"));
    ASSERT_TRUE(tabs && box);
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_FALSE(w->objectPanesSeam()->ObjectInUse());
    auto* tree = w->findChild<commoncontrols::TreeView*>("tvwProject");
    const auto payload = [&](const QString& key, const QString& text) {
        platform::ui::NodePayload p = platform::ui::NodePayload::Make(*tree, {key});
        p.text = text;
        auto* data = new QMimeData;
        data->setData(platform::ui::NodePayload::MimeType(), p.Encode());
        return std::unique_ptr<QMimeData>(data);
    };
    const QPoint at(10, 10);
    const auto over = [&](QMimeData& data) {
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &move);
        return move.isAccepted();
    };
    const auto template_ = payload(home, "Home");
    EXPECT_FALSE(over(*template_));
    const auto component = payload(footer, "PageFooter");
    EXPECT_TRUE(over(*component));
    seam->expectPopup("mnuDropComponentPopup", "mnuInsertCode");
    QDropEvent drop(at, Qt::MoveAction, component.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
    EXPECT_TRUE(w->objectPanesSeam()->ObjectInUse());
    EXPECT_TRUE(box->Text().contains("%(Copyright)")) << box->Text().toStdString();
    // The pop-up offered the comment on the comments tab, not the reference.
    EXPECT_FALSE(w->MainToolbars->Tools("mnuInsertComponentRef").Visible());
    EXPECT_TRUE(w->MainToolbars->Tools("mnuInsertComment").Visible());
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// The value cell of "Enter Parameters" as the user works it: its drop-down opened with a
// double-click, a value picked from its list or typed, Tab, then OK or F5; the page is
// published with that value. The comment is shown only.
TEST_F(ProgramWindow, AParameterValuePickedOrTypedInItsDropDownIsTheValuePublished) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    const QString site = publishHere(*w);
    const QString news = keyOf(*w, "tId=", "NewsItem");
    ASSERT_FALSE(news.isEmpty());
    ASSERT_TRUE(lvtest::ClickNode(*w->tvwProject, news));

    struct Case {
        const char* picked;  // chosen from the list, or typed when not there
        bool byF5;
        const char* published;
    };
    const Case cases[] = {{"3", false, "News item 3"}, {"7", true, "News item 7"}, {"2", true, "News item 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        QDir(site).removeRecursively();
        bool commentEdited = true;
        seam->expectModal("frmAskParameters", [&](platform::ui::Form& f) {
            auto& d = static_cast<frmAskParameters&>(f);
            d.show();
            QApplication::processEvents();
            platform::grid::SpreadGrid& grid = *d.ssParameters;
            // The comment takes no editor.
            lvtest::DoubleClick(*grid.viewport(), grid.visualRect(grid.model()->index(0, 3)).center());
            commentEdited = grid.EditMode();
            lvtest::DoubleClick(*grid.viewport(), grid.visualRect(grid.model()->index(0, 2)).center());
            QComboBox* combo = nullptr;
            for (QComboBox* open : grid.viewport()->findChildren<QComboBox*>())
                if (open->isVisible()) combo = open;
            ASSERT_NE(combo, nullptr) << "the value cell opened no drop-down";
            const int listed = combo->findText(QString::fromLatin1(c.picked));
            if (listed >= 0) {
                // Picked in the open list with the mouse.
                combo->showPopup();
                QApplication::processEvents();
                QAbstractItemView* list = combo->view();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualRect(list->model()->index(listed, 0)).center());
                QApplication::processEvents();
            } else {
                combo->lineEdit()->selectAll();
                QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(c.picked));
            }
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : combo, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(grid.cellText(3, 1), QString::fromLatin1(c.picked));
            if (c.byF5) QTest::keyClick(&d, Qt::Key_F5);
            else QTest::mouseClick(d.butOK, Qt::LeftButton);
        });
        ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuPublish", "mnuPublishPublish").toStdString(), "");
        for (int i = 0; i < 100 && w->objTemplates->IsRunning(); ++i) QTest::qWait(20);
        EXPECT_FALSE(commentEdited);
        const QString pages = published(site);
        EXPECT_TRUE(pages.contains(QString::fromLatin1(c.published))) << pages.toStdString();
    }
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}
