// Find and replace in the program's window with the program's own subsystems, by the user's
// mouse and keys: Edit > Find's proposal and Find Next, Find All's results in the info pane
// and a click on one, Search Again, Replace hit by hit, Replace All beside another run of the
// program that holds an object, Edit > Undo Replace All, Cancel during a Find All and the
// window closed during one, and F1 in the dialog and in the results.
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/Gestures.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProgramFixture.h"
#include "PeerProcess.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/system/Shell.h"
#include "relations/frmUpdateInfo.h"
#include "search/frmFind.h"
#include "store/MemoFields.h"
#include "support/UserGestures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {

using search::frmFind;

class ProgramFindReplace : public lvtest::ProgramFixture {
protected:
    void TearDown() override {
        frmUpdateInfo::Unload();
        ProgramFixture::TearDown();
    }
    frmMain* open() {
        frmMain* w = start(project);
        if (w) QApplication::processEvents();
        return w;
    }
    static quilltext::CQuilltextCtrl* code(frmMain& w) {
        return qobject_cast<quilltext::CQuilltextCtrl*>(w.hostedControl("txtCode"));
    }
    static commoncontrols::TreeView* results(frmMain& w) {
        return w.findChild<commoncontrols::TreeView*>("tvwSearchResult");
    }
    // Opens the object with a click on its node, and clicks into its code.
    static void openAndClickIntoCode(frmMain& w, const QString& key) {
        ASSERT_TRUE(lvtest::clickNode(*w.tvwProject, w.tvwProject->find(key)));
        QApplication::processEvents();
        quilltext::CQuilltextCtrl* editor = code(w);
        ASSERT_NE(editor, nullptr);
        QApplication::setActiveWindow(&w);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
        QApplication::processEvents();
    }
    // The window with Home opened from the tree and a click into its code.
    frmMain* openWithHomeShown() {
        frmMain* w = open();
        if (w) openAndClickIntoCode(*w, lvtest::treeKeyOf(*w, "tId=", "Home"));
        return w;
    }
    // The hits the info pane lists.
    static int hitsListed(frmMain& w) {
        int hits = 0;
        commoncontrols::Node* root = results(w)->find("project");
        for (commoncontrols::Node* object : root ? root->childNodes() : std::vector<commoncontrols::Node*>())
            hits += object->Children();
        return hits;
    }
    // The dialog as the user sees it: shown, the gestures made in it.
    void expectFind(const std::function<void(frmFind&)>& gestures) {
        seam->expectModal("frmFind", [gestures](platform::ui::Form& f) {
            auto& d = static_cast<frmFind&>(f);
            d.show();
            QApplication::processEvents();
            gestures(d);
        });
    }
    // Edit > Find, the text typed (then inDialog runs), Selected objects, Find All and Cancel:
    // the result tree.
    commoncontrols::TreeView* findAll(frmMain& w, const QString& text, const std::function<void(frmFind&)>& inDialog = {}) {
        expectFind([&](frmFind& d) {
            typeInto(d.cmbSearchText, text);
            if (inDialog) inDialog(d);
            click(d.optSelected);
            EXPECT_TRUE(d.butFindAll->isEnabled());
            // Find All ends where it began, as Find Next would.
            seam->expectMessage("No more occurrences.");
            click(d.butFindAll);
            click(d.butCancel);
        });
        EXPECT_EQ(lvtest::ChooseFromMenuBar(w, "mnuEdit", "mnuEditFind"), "");
        return results(w);
    }
    static void typeInto(QComboBox* combo, const QString& text) {
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
    }
    static void click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, b->isCheckable() ? QPoint(6, b->height() / 2) : b->rect().center());
        QApplication::processEvents();
    }
    static QString storedCode(const QString& name) {
        const auto rs = GlobalRoutines::objProject()->Database()->OpenRecordset(
            QStringLiteral("SELECT Code FROM Templates WHERE Name=?;"), dao::dbOpenSnapshot, 0, {name});
        return rs->Eof() ? QString() : GlobalRoutines::ReadMemoField(rs->Fields("Code"));
    }
    static QStringList childTexts(commoncontrols::Node* node) {
        QStringList out;
        if (node)
            for (commoncontrols::Node* c : node->childNodes()) out << c->Text();
        return out;
    }

    lvtest::ScopedInteraction seam;
};

TEST_F(ProgramFindReplace, EditFindProposesTheWordAtTheCaretAndFindNextWalksItsHits) {
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    openAndClickIntoCode(*w, home);
    quilltext::CQuilltextCtrl* editor = code(*w);
    // The caret inside "item" of the line "...The first news item</a></li>".
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_End);
    for (int i = 0; i < 11; ++i) QTest::keyClick(editor, Qt::Key_Left);
    const int caret = editor->SelStart();
    ASSERT_EQ(editor->Text().mid(caret - 2, 4), "item");

    QString proposed;
    QList<int> hits;
    expectFind([&](frmFind& d) {
        proposed = d.cmbSearchText->currentText();
        EXPECT_EQ(d.windowTitle(), "Find");
        EXPECT_TRUE(d.optCurrent->isChecked());
        EXPECT_FALSE(d.butFindAll->isEnabled());
        // The caret went back where it was.
        EXPECT_EQ(editor->SelStart(), caret);
        for (int i = 0; i < 6; ++i) {
            click(d.butFindNext);
            EXPECT_EQ(editor->SelText().toLower(), "item");
            hits << editor->SelStart();
        }
        // Back at the first hit.
        seam->expectMessage("No more occurrences.");
        click(d.butFindNext);
        click(d.butCancel);
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditFind"), "");
    EXPECT_EQ(proposed, "item");
    // From the caret on, round the text, every hit once: NewsItem, Item=, news item on each line.
    ASSERT_EQ(hits.size(), 6);
    EXPECT_GT(hits[0], caret);
    EXPECT_LT(hits[3], caret);
    EXPECT_EQ(QSet<int>(hits.begin(), hits.end()).size(), 6);

    // Edit > Find Next goes on with the same search.
    const int before = editor->SelStart();
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditFindNext"), "");
    EXPECT_EQ(editor->SelText().toLower(), "item");
    EXPECT_NE(editor->SelStart(), before);
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramFindReplace, FindAllListsTheHitsInTheInfoPaneAndAClickOpensOne) {
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    const QString news = lvtest::treeKeyOf(*w, "tId=", "NewsItem");
    const QString about = lvtest::treeKeyOf(*w, "tId=", "About");
    openAndClickIntoCode(*w, home);
    commoncontrols::TreeView* tree = findAll(*w, "start page");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isVisible());
    commoncontrols::Node* root = tree->find("project");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text(), "Objects containing \"start page\"");
    EXPECT_EQ(childTexts(root), QStringList({"About (1)", "NewsItem (1)"}));
    ASSERT_NE(tree->find(news), nullptr);
    ASSERT_EQ(childTexts(tree->find(news)).size(), 1);
    EXPECT_TRUE(childTexts(tree->find(news)).first().startsWith("Pos: "));

    // A click on the hit opens NewsItem with the text selected.
    ASSERT_TRUE(lvtest::clickNode(*tree, tree->find(news)->childNodes().front()));
    EXPECT_EQ(w->projectTreeSeam()->SelectedKey(), news);
    EXPECT_EQ(code(*w)->SelText(), "start page");

    // Search Again, from the info pane's tool bar, gives the same list.
    auto* bar = w->findChild<QToolBar*>("tlbDebugPane");
    seam->expectMessage("No more occurrences.");
    ASSERT_TRUE(lvtest::clickButton(bar, "refreshsearch"));
    EXPECT_EQ(childTexts(tree->find("project")), QStringList({"About (1)", "NewsItem (1)"}));

    // Another run changes About's code meanwhile: a click on its hit, which no longer stands
    // there, says so and takes About out of the list.
    lvtest::PeerProcess peer(project, true);
    ASSERT_EQ(peer.sql("UPDATE Templates SET Code='Moved: start page' WHERE Name='About'"), "ok 1");
    seam->expectMessage("cannot be found any more in the selected object");
    ASSERT_TRUE(lvtest::clickNode(*tree, tree->find(about)->childNodes().front()));
    EXPECT_EQ(w->projectTreeSeam()->SelectedKey(), about);
    EXPECT_EQ(tree->find(about), nullptr);
    EXPECT_EQ(childTexts(tree->find("project")), QStringList({"NewsItem (1)"}));
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramFindReplace, ReplaceAllLeavesWhatAnotherRunHoldsAndUndoTakesItBack) {
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    const QString news = storedCode("NewsItem");
    const QString about = storedCode("About");
    ASSERT_TRUE(news.contains("start page"));
    ASSERT_TRUE(about.contains("start page"));
    // Another run of the program edits About.
    lvtest::PeerProcess peer(project, true);
    ASSERT_EQ(peer.sql("UPDATE Templates SET UserProcessId='other-run', UserName='Jane' WHERE Name='About'"), "ok 1");

    openAndClickIntoCode(*w, home);
    expectFind([&](frmFind& d) {
        EXPECT_EQ(d.windowTitle(), "Replace");
        EXPECT_TRUE(d.cmbReplacement->isVisible());
        EXPECT_FALSE(d.butFindAll->isEnabled());
        typeInto(d.cmbSearchText, "start page");
        typeInto(d.cmbReplacement, "first page");
        click(d.optSelected);
        seam->expectMessage("Cannot apply a Replace All on comments", platform::ui::Yes);
        seam->expectMessage("1 replacements were made");
        click(d.butReplaceAll);
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditReplace"), "");
    EXPECT_EQ(storedCode("NewsItem"), QString(news).replace("start page", "first page"));
    EXPECT_EQ(storedCode("About"), about);
    // Update Code lists the object left alone.
    frmUpdateInfo* report = frmUpdateInfo::Loaded();
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->lvwObjects->topLevelItemCount(), 1);
    EXPECT_EQ(report->lvwObjects->topLevelItem(0)->text(0), "About");

    seam->expectMessage("Are you sure you want to undo the replacements?", platform::ui::Yes);
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditUndoReplaceAll"), "");
    EXPECT_EQ(storedCode("NewsItem"), news);
    EXPECT_EQ(storedCode("About"), about);
    // Taken back once: the command is off.
    EXPECT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditUndoReplaceAll"), "mnuEditUndoReplaceAll is disabled");
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramFindReplace, ReplaceFindsFirstThenReplacesHitByHitInTheObjectOnScreen) {
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    openAndClickIntoCode(*w, home);
    quilltext::CQuilltextCtrl* editor = code(*w);
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    expectFind([&](frmFind& d) {
        typeInto(d.cmbSearchText, "news item");
        typeInto(d.cmbReplacement, "story");
        ASSERT_TRUE(d.optCurrent->isChecked());
        // The first press finds.
        click(d.butReplace);
        EXPECT_EQ(editor->SelText(), "news item");
        EXPECT_FALSE(editor->Text().contains("story"));
        // The next one replaces that hit and finds the next.
        click(d.butReplace);
        EXPECT_EQ(editor->Text().count("story"), 1);
        EXPECT_EQ(editor->SelText(), "news item");
        seam->expectMessage("No more occurrences.");
        click(d.butReplace);
        EXPECT_EQ(editor->Text().count("story"), 2);
        click(d.butCancel);
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditReplace"), "");
    // The replacements are in the text on screen, the object in use until it is saved.
    EXPECT_TRUE(w->objectPanesSeam()->ObjectInUse());
    EXPECT_FALSE(storedCode("Home").contains("story"));
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramFindReplace, CancelStopsAFindAllUnderWayAndNothingElseRunsMeanwhile) {
    frmMain* w = openWithHomeShown();
    ASSERT_NE(w, nullptr);
    int hits = 0;
    expectFind([&](frmFind& d) {
        typeInto(d.cmbSearchText, "{{");
        click(d.optSelected);
        // Clicked while the search runs: the window's own command waits, Cancel stops it.
        QTimer::singleShot(0, w, [&] {
            QTest::mouseClick(w->tlbGoto->widgetForAction(w->tlbGoto->actions().value(0)), Qt::LeftButton);
            QTest::mouseClick(d.butCancel, Qt::LeftButton);
        });
        click(d.butFindAll);
        EXPECT_TRUE(d.isVisible());
        hits = hitsListed(*w);
        // A second Cancel closes the dialog.
        click(d.butCancel);
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditFind"), "");
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramFindReplace, F1InTheDialogAndInTheResultsOpensTheHelpOnFinding) {
    frmMain* w = openWithHomeShown();
    ASSERT_NE(w, nullptr);
    QStringList opened;
    platform::Shell::SetOpenerForTests([&](const QUrl& url) {
        opened << url.fileName();
        return true;
    });
    commoncontrols::TreeView* tree = findAll(*w, "start page", [&](frmFind& d) {
        QTest::keyClick(d.cmbSearchText->lineEdit(), Qt::Key_F1);
        EXPECT_EQ(opened, QStringList{"find.html"});
        // The key opened help and nothing else: the text typed stays.
        EXPECT_EQ(d.cmbSearchText->currentText(), "start page");
    });
    ASSERT_NE(tree, nullptr);
    // A click on the root selects it and opens nothing; F1 there opens the same help. (The
    // window is active again once the dialog has gone, as on a desktop.)
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(lvtest::clickNode(*tree, tree->find("project")));
    ASSERT_EQ(QApplication::focusWidget(), tree);
    QTest::keyClick(tree, Qt::Key_F1);
    platform::Shell::SetOpenerForTests(nullptr);
    EXPECT_EQ(opened, QStringList({"find.html", "find.html"}));
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramFindReplace, ClosingTheWindowDuringFindAllStopsTheSearchThenTheWindowCloses) {
    frmMain* w = openWithHomeShown();
    ASSERT_NE(w, nullptr);
    int hits = 0;
    bool openWhileSearching = false;
    expectFind([&](frmFind& d) {
        typeInto(d.cmbSearchText, "{{");
        click(d.optSelected);
        // The close box pressed while the search runs: the window waits for the search.
        QTimer::singleShot(0, w, [&] {
            w->close();
            openWhileSearching = w->isVisible();
        });
        QTest::mouseClick(d.butFindAll, Qt::LeftButton);
        hits = hitsListed(*w);
        // Once it has ended, the window closes, and the dialog with it.
        QApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuEdit", "mnuEditFind"), "");
    EXPECT_TRUE(openWhileSearching);
    // Stopped at the first hit, as Cancel stops it.
    EXPECT_EQ(hits, 1);
    settle();
    EXPECT_EQ(frmMain::instance(), nullptr);
    EXPECT_EQ(seam->pending(), "");
}

}  // namespace
