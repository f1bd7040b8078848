// The info pane of the program's window with every subsystem installed, driven with the mouse
// and the keys: a run chosen from the Publish menu, its log's buttons clicked on the pane's tool
// bar, and a button of another subsystem served through the pane's one receiver.
#include "mainwindow/Gestures.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/ProgramFixture.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/system/Shell.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "platform/pictures/AnimatedPicture.h"
#include "publishing/MessagePane.h"

#include <QClipboard>
#include <QFileInfo>
#include <QScrollBar>
#include <QWheelEvent>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

using commoncontrols::Node;

// The scripted answers, noting for every message box whether the window's menu bar and tool
// bars are drawn while it is open.
class DrawnBehindBoxes : public platform::ui::IInteraction {
public:
    // Both arguments are kept by reference, so the script and the window must outlive this object.
    DrawnBehindBoxes(lvtest::ScriptedInteraction& script, frmMain& w) : m_script(script), m_window(w) {}
    // The state of the bars is read before the request goes on to the script, so the note tells
    // how the window looked at the moment the box was asked for.
    platform::ui::MsgResult message(const platform::ui::MessageRequest& r) override {
        // One bar with its updates off is enough to turn the whole answer to "blank". Qt passes a
        // disabled state down to child widgets, so updates switched off on the window itself show
        // up here too.
        bool drawn = m_window.MainToolbars->menuBar()->updatesEnabled();
        // The search goes down through all descendants; the parent check leaves out tool bars that
        // sit inside other widgets of the window.
        for (QToolBar* bar : m_window.findChildren<QToolBar*>())
            if (bar->parentWidget() == &m_window) drawn = drawn && bar->updatesEnabled();
        // An entry is the state, a space and at most 30 characters of the text, such as "drawn
        // Publication is finished.", so a test can check the state with startsWith.
        shown << QStringLiteral("%1 %2").arg(drawn ? "drawn" : "blank", r.text.left(30));
        return m_script.message(r);
    }
    // This and the other requests below go to the script unchanged and leave no entry in the list.
    int runModal(platform::ui::Form& f) override { return m_script.runModal(f); }
    QAction* popup(QMenu& m, QPoint p) override { return m_script.popup(m, p); }
    std::optional<QStringList> fileDialog(const platform::ui::FileRequest& r) override { return m_script.fileDialog(r); }
    std::optional<QColor> colorDialog(QWidget* o, QColor c, int f) override { return m_script.colorDialog(o, c, f); }
    QStringList shown;

private:
    lvtest::ScriptedInteraction& m_script;
    frmMain& m_window;
};

// Fixture of the pane's tests: open() prepares the settings, the window and the project, the
// static helpers find controls by name, and site and opened hold what the tests compare with.
class ProgramInfoPane : public lvtest::ProgramFixture {
protected:
    // The opener installed by open() captures this fixture, so it is taken out before the base
    // class tears down and the fixture goes away.
    void TearDown() override {
        platform::Shell::SetOpenerForTests({});
        ProgramFixture::TearDown();
    }
    // The window opened on the sample, publishing into the test's home without asking.
    frmMain* open() {
        // A window of 1200 by 1000 pixels whose info pane has room for a few rows.
        classApplicationSettings stored;
        // Read first, so that writing back changes just the five values set below and keeps the
        // rest. The write has to come before start(), which opens the window.
        stored.ReadSettings();
        stored.lWindowLeft = 0;
        stored.lWindowTop = 0;
        // Sizes are stored in fifteenths of a pixel: 1200 pixels become 18000 and 1000 pixels
        // become 15000.
        stored.lWindowWidth = 1200 * 15;
        stored.lWindowHeight = 1000 * 15;
        stored.lHorSplitbarPos = 8000;
        stored.WriteSettings();
        frmMain* w = start(project);
        // A fatal gtest assertion can't be used in a function that returns a value, so a failed
        // start is handed on as null and the tests assert on it.
        if (!w) return nullptr;
        QApplication::processEvents();
        site = home.path() + "/site";
        // The globally held project and the one the templates run with are both set up, so the
        // target folder is the same whichever of the two is asked for its profile.
        for (lvengine::EngineProject* each : {GlobalRoutines::objProject().get(), w->objTemplates->Project().get()}) {
            auto profile = each->Profiles().CurrentProfile();
            profile->setServerLocation(site);
            profile->setConfirmPublication(false);
        }
        GlobalRoutines::objProject()->SaveSettings();
        // Instead of opening anything, the address is noted and true reports success. The lambda
        // writes to a member, which is why TearDown has to remove it.
        platform::Shell::SetOpenerForTests([this](const QUrl& url) {
            opened << url;
            return true;
        });
        return w;
    }
    static QToolBar* paneBar(frmMain& w) { return w.findChild<QToolBar*>("tlbDebugPane"); }
    // Null if the window has no such tree; topNode and the tests dereference the result without a
    // check.
    static commoncontrols::TreeView* logTree(frmMain& w) {
        return w.findChild<commoncontrols::TreeView*>("tvwPublicationLog");
    }
    // Compares the start of the text, so a row may carry more after the object's name. The first
    // match in tree order wins, and null means that no top row fits.
    static Node* topNode(frmMain& w, const QString& name) {
        for (Node* n : logTree(w)->rootNodes())
            if (n->Text().startsWith(name)) return n;
        return nullptr;
    }

    static QTreeWidget* list(frmMain& w, const char* name) { return w.findChild<QTreeWidget*>(name); }
    // Null both when no control has the name and when it is of another type; callers assert on it
    // before use where a test depends on it.
    static quilltext::CQuilltextCtrl* editor(frmMain& w, const char* name) {
        return qobject_cast<quilltext::CQuilltextCtrl*>(w.hostedControl(name));
    }
    // Gives a control the focus as a click would, and answers the control that has it.
    static QWidget* focusOn(frmMain& w, QWidget* control) {
        // The offscreen platform gives the window back its activation only when asked.
        QApplication::setActiveWindow(&w);
        // The focus can land on another widget than the one asked for, such as a focus proxy. Keys
        // must go to the widget that really has it, hence the answer below, with the control
        // itself as the fallback when nothing has the focus.
        control->setFocus(Qt::MouseFocusReason);
        return QApplication::focusWidget() ? QApplication::focusWidget() : control;
    }
    // The code of the object in the tree, changed and saved as a user edits it.
    static void editCode(frmMain& w, const QString& key, const std::function<QString(const QString&)>& edit) {
        // The selection decides which object the code editor is loaded with, so it comes before
        // UseSelectedObject. A failed assertion in here leaves this helper alone; the calling test
        // records the failure but runs on.
        w.projectTreeSeam()->ClickSelectedNode(key, false, false);
        ASSERT_TRUE(w.objectPanesSeam()->UseSelectedObject(1));
        auto* code = editor(w, "txtCode");
        ASSERT_NE(code, nullptr);
        // The edit function gets the whole present text and returns the whole new one, so a caller
        // that wants to append has to include the old code in its answer.
        code->setText(edit(code->Text()));
        ASSERT_TRUE(w.objectPanesSeam()->ReleaseCurrentObject(false, true));
    }
    // Waits at most 250 times 20 ms, five seconds in all, and returns silently if the run is still
    // going. QTest::qWait handles events meanwhile, which lets the timers started in the tests'
    // Break handlers fire.
    static void waitForTheRun(frmMain& w) {
        for (int i = 0; i < 250 && w.objTemplates->IsRunning(); ++i) QTest::qWait(20);
    }

    // Empty until open() has set it; the folder the run writes its pages to.
    QString site;
    // The addresses in the order they were asked for. Tests clear the list before a click so that
    // a size of 1 belongs to that click.
    QList<QUrl> opened;
};

// Publishes Home, then checks that the log's buttons follow the row chosen in the log and not the
// selection in the project tree.
TEST_F(ProgramInfoPane, TheLogButtonsActOnTheNodeChosenInTheLogTree) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    mainwindow::IProjectTree* tree = w->projectTreeSeam();
    const QString homeKey = lvtest::treeKeyOf(*w, "tId=", "Home");
    const QString aboutKey = lvtest::treeKeyOf(*w, "tId=", "About");
    tree->ClickSelectedNode(homeKey, false, false);
    ASSERT_TRUE(lvtest::chooseMenu(*w, "Publish", "Publish"));
    ASSERT_TRUE(QFileInfo::exists(site + "/index.html"));
    ASSERT_TRUE(w->tabDebugInfo->isVisible());

    // Nothing chosen in the log tree: its buttons are off.
    QToolBar* bar = paneBar(*w);
    // clickButton answers false when the button can't be clicked, so the expectation holds while
    // the button is off.
    for (const char* key : {"showinbrowser", "gotodefinition", "launch", "explore"})
        EXPECT_FALSE(lvtest::clickButton(bar, key)) << key;

    Node* page = topNode(*w, "Home");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(lvtest::clickNode(*logTree(*w), page));

    // The project tree is moved to About first; otherwise the jump to Home could not be told from
    // a selection that had simply stayed there.
    tree->ClickSelectedNode(aboutKey, false, false);
    ASSERT_TRUE(lvtest::clickButton(bar, "gotodefinition"));
    EXPECT_EQ(tree->SelectedKey(), homeKey);

    struct Case {
        const char* button;
        QString opened;
    };
    // For the same row, launch opens the page's file and explore the folder that holds it.
    const Case cases[] = {
        {"launch", QUrl::fromLocalFile(site + "/index.html").toString()},
        {"explore", QUrl::fromLocalFile(site).toString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        opened.clear();
        ASSERT_TRUE(lvtest::clickButton(bar, c.button));
        ASSERT_EQ(opened.size(), 1);
        // A folder's address may come with a slash at its end. It is stripped so that ".../site/"
        // and ".../site" count as equal.
        EXPECT_EQ(QUrl(opened.front().toString(QUrl::StripTrailingSlash)).toString(), c.opened);
    }
    opened.clear();
    ASSERT_TRUE(lvtest::clickButton(bar, "showinbrowser"));
    ASSERT_EQ(opened.size(), 1);
    // Here the page has to be addressed through a web address rather than as a local file; the
    // prefix lets both http and https pass.
    EXPECT_TRUE(opened.front().scheme().startsWith("http")) << opened.front().toString().toStdString();
    EXPECT_TRUE(opened.front().path().endsWith("/index.html")) << opened.front().toString().toStdString();

    // Collapse closes every node, not only the top ones.
    page->setExpanded(true);
    // Children are opened too, so that a collapse limited to the top rows would fail the check
    // over allNodes() below.
    for (Node* child : page->childNodes()) child->setExpanded(true);
    ASSERT_TRUE(lvtest::clickButton(bar, "collapse"));
    for (Node* n : logTree(*w)->allNodes()) EXPECT_FALSE(n->Expanded()) << n->Text().toStdString();
    // Nothing pending means that no scripted answer is left over: the boxes and pop-ups a test
    // announced have really appeared.
    EXPECT_EQ(seam->pending(), "");
}

// Registers a view and two buttons the way a subsystem does and follows them through showing,
// closing, reopening and taking back.
TEST_F(ProgramInfoPane, AnotherSubsystemsViewButtonIsServedThroughThePanesOneReceiver) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    mainwindow::IPublishing* publishing = w->publishingSeam();
    ASSERT_NE(publishing, nullptr);
    QToolBar* bar = paneBar(*w);
    // The relationships serve "network" in the program: their registration is taken back so
    // that a view of the test's own stands in for another subsystem's.
    publishing->SetInfoPaneButtonHandler("network", {});
    publishing->SetInfoPaneButtonHandler("zoomrelationships", {});
    ASSERT_TRUE(lvtest::chooseMenu(*w, "View", "Info Pane"));
    ASSERT_TRUE(w->tabDebugInfo->isVisible());
    // An empty handler counts as none, so the button is off even though the pane is open.
    EXPECT_FALSE(lvtest::clickButton(bar, "network"));

    auto* view = new QTreeView(w->centralWidget());
    view->setObjectName("OtherSubsystemsView");
    // Hidden at first, so that its being visible later can only come from ShowInfoPaneView.
    view->setVisible(false);
    int shown = 0;
    // The handler itself calls back to the pane to put its view there and to switch on the button
    // that belongs to it. It captures the test's locals by reference and so may run only while the
    // test does.
    publishing->SetInfoPaneButtonHandler("network", [&] {
        ++shown;
        publishing->ShowInfoPaneView("network", view);
        publishing->EnableInfoPaneButton("zoomrelationships", true);
    });
    int zoomed = 0;
    publishing->SetInfoPaneButtonHandler("zoomrelationships", [&] { ++zoomed; });

    ASSERT_TRUE(lvtest::clickButton(bar, "network"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(view->isVisible());
    // The pane shows one view at a time: the new one hides the message tabs and the log tree, and
    // collapse, which works on the log, goes off with them.
    EXPECT_FALSE(w->tabDebugInfo->isVisible());
    EXPECT_FALSE(logTree(*w)->isVisible());
    EXPECT_FALSE(lvtest::clickButton(bar, "collapse"));
    ASSERT_TRUE(lvtest::clickButton(bar, "zoomrelationships"));
    EXPECT_EQ(zoomed, 1);

    // Closed and opened again, the pane comes back on the view last chosen.
    ASSERT_TRUE(lvtest::clickButton(bar, "debugpane"));
    EXPECT_FALSE(view->isVisible());
    ASSERT_TRUE(lvtest::chooseMenu(*w, "View", "Info Pane"));
    // The count goes from 1 to 2 because reopening calls the registered handler again instead of
    // just making the old widget visible.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(view->isVisible());

    ASSERT_TRUE(lvtest::clickButton(bar, "debug"));
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(w->tabDebugInfo->isVisible());
    // With the log back in the pane its own button can be clicked again.
    EXPECT_TRUE(lvtest::clickButton(bar, "collapse"));

    // Taken back, the view's button is off again.
    publishing->SetInfoPaneButtonHandler("network", {});
    EXPECT_FALSE(lvtest::clickButton(bar, "network"));
    EXPECT_EQ(seam->pending(), "");
}

// Breaks About on purpose, lets the run go on past the error and checks that the command leads
// back to About after the selection has moved elsewhere.
TEST_F(ProgramInfoPane, GoToLastErrorOpensTheObjectThatFailedInTheLastRun) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    mainwindow::IProjectTree* tree = w->projectTreeSeam();
    const QString about = lvtest::treeKeyOf(*w, "tId=", "About");
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");

    // Before any run the command is there and says so.
    seam->expectMessage("There is no object that caused an error during the latest publication.");
    ASSERT_TRUE(lvtest::chooseMenu(*w, "Debug", "Go To Last Error"));

    // The added tag links to a template named Nowhere, which is what the run's error message has
    // to mention.
    editCode(*w, about, [](const QString& code) { return code + "\r\n<p>{{Link Template='Nowhere'}}</p>"; });
    // The run stops at the error, which is told once; the user goes on from the menu. The
    // menus and tool bars stay drawn behind each box of the run.
    seam->expectMessage("Nowhere");
    // Without this second expectation and the setting below, the end of the run would go
    // unchecked: the script expects the error first and the closing message after it.
    seam->expectMessage("Publication is finished.");
    objApplicationSettings->bShowMessageBoxAfterPublication = true;
    auto boxes = std::make_shared<DrawnBehindBoxes>(seam.script(), *w);
    // The recorder wraps the seam's script, so the answers announced above still apply. The guard
    // puts the former interaction back even when an ASSERT leaves the test early, and being
    // declared last it runs before the recorder is released.
    const auto previous = platform::ui::installInteraction(boxes);
    const auto reinstall = qScopeGuard([&] { platform::ui::installInteraction(previous); });
    bool continued = false;
    QObject::connect(w->objTemplates.get(), &lvengine::EngineTemplates::Break, w, [&] {
        // The menu is chosen from a zero timer, so that the signal's emission can return before
        // the command that continues the run is given.
        QTimer::singleShot(0, w, [&] { continued = lvtest::chooseMenu(*w, "Publish", "Publish"); });
    });
    tree->ClickSelectedNode(about, false, false);
    ASSERT_TRUE(lvtest::chooseMenu(*w, "Publish", "Publish"));
    waitForTheRun(*w);
    // Tells a run that stopped and was continued from one that ended without a break or is still
    // waiting in it.
    ASSERT_TRUE(continued);
    ASSERT_FALSE(w->objTemplates->IsRunning());
    // One box for the error and one for the end; a third would mean that the error was told twice.
    ASSERT_EQ(boxes->shown.size(), 2);
    for (const QString& box : boxes->shown) EXPECT_TRUE(box.startsWith("drawn")) << box.toStdString();

    // Moves the selection away from About so that finding it there again is the command's doing.
    tree->ClickSelectedNode(home, false, false);
    ASSERT_TRUE(lvtest::chooseMenu(*w, "Debug", "Go To Last Error"));
    EXPECT_EQ(tree->SelectedKey(), about);
    EXPECT_EQ(w->tabCode->currentIndex(), 2);
    auto* running = editor(*w, "txtPreprocessedCode");
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(running->Text().contains("Nowhere")) << running->Text().toStdString();
    EXPECT_EQ(seam->pending(), "");
}

// Stops a run two levels deep, clicks the calling object's row and checks which object and which
// code come up.
TEST_F(ProgramInfoPane, ACallStackRowShowsItsObjectAtItsCall) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    mainwindow::IProjectTree* tree = w->projectTreeSeam();
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    QTreeWidget* stack = list(*w, "lvwCallStack");
    ASSERT_NE(stack, nullptr);

    // Stepped into Home (its first tag calls PageHeader), then into PageHeader.
    int breaks = 0;
    QStringList rows;
    QString selected, runningCode;
    int codeTab = -1;
    // Starts as true and is turned off by the first row without a picture. It would stay true for
    // an empty list, which the comparison of the rows rules out.
    bool pictures = true, stopped = false;
    QObject::connect(w->objTemplates.get(), &lvengine::EngineTemplates::Break, w, [&] {
        ++breaks;
        // The number of the break is copied into the timer's lambda, as the shared counter may
        // have gone up by the time it runs. The other locals are captured by reference and live on
        // while waitForTheRun handles events.
        QTimer::singleShot(0, w, [&, at = breaks] {
            if (at == 1) {
                lvtest::chooseMenu(*w, "Debug", "Step Into");
                return;
            }
            // The first break steps on and the second does the checks; a later one is ignored.
            if (at != 2) return;
            QTabBar* tabs = w->tabDebugInfo->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
            QTreeWidgetItem* caller = nullptr;
            for (int i = 0; i < stack->topLevelItemCount(); ++i) {
                rows << stack->topLevelItem(i)->text(0);
                pictures = pictures && !stack->topLevelItem(i)->icon(0).isNull();
                if (stack->topLevelItem(i)->text(0) == "Home") caller = stack->topLevelItem(i);
            }
            if (lvtest::clickRow(*stack, caller)) {
                // What the click brought up is copied while the run is still halted, since the
                // expectations come after it has been stopped.
                selected = tree->SelectedKey();
                codeTab = w->tabCode->currentIndex();
                runningCode = editor(*w, "txtPreprocessedCode")->Text();
            }
            // Ends the halted run, without which waitForTheRun would use up its five seconds.
            stopped = lvtest::chooseMenu(*w, "Publish", "Stop");
        });
    });
    tree->ClickSelectedNode(home, false, false);
    ASSERT_TRUE(lvtest::chooseMenu(*w, "Debug", "Step Into"));
    waitForTheRun(*w);
    ASSERT_TRUE(stopped);
    // The innermost call stands first: PageHeader, where the run halted, above Home, which called
    // it.
    EXPECT_EQ(rows, (QStringList{"PageHeader", "Home"}));
    EXPECT_TRUE(pictures);
    EXPECT_EQ(selected, home);
    EXPECT_EQ(codeTab, 2);
    EXPECT_TRUE(runningCode.contains("Hello, world!")) << runningCode.toStdString();
    EXPECT_EQ(seam->pending(), "");
}

// Types a mix of characters into the line box and checks which remain and where Enter takes the
// document view.
TEST_F(ProgramInfoPane, TheLineBoxTakesDigitsAndEnterGoesToTheLine) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    w->projectTreeSeam()->ClickSelectedNode(lvtest::treeKeyOf(*w, "tId=", "Home"), false, false);
    ASSERT_TRUE(lvtest::chooseMenu(*w, "Publish", "Publish"));
    ASSERT_TRUE(lvtest::clickNode(*logTree(*w), topNode(*w, "Home")));
    auto* document = editor(*w, "txtDocumentContent");
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(w->tabDebugInfo->currentIndex(), 2);
    ASSERT_GT(document->Text().count('\n'), 12);

    auto* box = w->findChild<QLineEdit*>("txtLineNumber");
    ASSERT_NE(box, nullptr);
    box->clear();
    QWidget* typing = focusOn(*w, box);
    ASSERT_EQ(typing, box);
    // The letters and the exclamation mark are refused while the digits around them are kept in
    // order, so "a1x2!" leaves "12".
    QTest::keyClicks(typing, "a1x2!");
    EXPECT_EQ(box->text(), "12");
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_EQ(document->GetCursorLine(), 12);
    EXPECT_EQ(document->SelStart(), document->GetLinePosition(12));
    // The focus may be on a widget inside the editor control, which counts as well.
    EXPECT_TRUE(document->hasFocus() || document->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(seam->pending(), "");
}

// Makes Home large enough to trigger the question, declines it once and accepts it when word wrap
// asks again.
TEST_F(ProgramInfoPane, ALargePageAnsweredNoIsAskedForAgainWhenWordWrapIsSwitched) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    const QString homeKey = lvtest::treeKeyOf(*w, "tId=", "Home");
    editCode(*w, homeKey, [](const QString& code) {
        QString lines;
        // A line adds 2 + 3 + 90 + 4 = 99 characters, so 300 of them add 29700, well over the
        // 20000 bytes checked after the run.
        for (int i = 0; i < 300; ++i) lines += "\r\n<p>" + QString(90, 'x') + "</p>";
        return code + lines;
    });
    w->projectTreeSeam()->ClickSelectedNode(homeKey, false, false);
    ASSERT_TRUE(lvtest::chooseMenu(*w, "Publish", "Publish"));
    ASSERT_GT(QFileInfo(site + "/index.html").size(), 20000);
    auto* document = editor(*w, "txtDocumentContent");
    ASSERT_NE(document, nullptr);

    // No: the view keeps what it showed; switching word wrap asks again for this page.
    seam->expectMessage("You are about to preview a very large document.", platform::ui::No);
    ASSERT_TRUE(lvtest::clickNode(*logTree(*w), topNode(*w, "Home")));
    // No document had been shown before, so keeping the old content means that the view is still
    // empty.
    EXPECT_EQ(document->Text(), "");
    seam->expectMessage("You are about to preview a very large document.", platform::ui::Yes);
    ASSERT_TRUE(lvtest::clickButton(w->findChild<QToolBar*>("tlbZoom"), "wordwrap"));
    // The accepted question must load the page that was declined, although the log row isn't
    // clicked again.
    EXPECT_TRUE(document->Text().contains(QString(90, 'x'))) << document->Text().left(200).toStdString();
    EXPECT_EQ(seam->pending(), "");
}

// Presses F1 in four places of the pane and compares the help page opened.
TEST_F(ProgramInfoPane, F1OpensTheHelpOfThePaneWhereItIsPressed) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(lvtest::chooseMenu(*w, "View", "Info Pane"));
    struct Case {
        const char* where;
        // A function rather than a pointer, so that the control is looked up when its case comes
        // up. The document view's case relies on this to bring its tab to the front before the
        // focus is given.
        std::function<QWidget*()> control;
        const char* page;
    };
    const Case cases[] = {
        {"messages", [&] { return static_cast<QWidget*>(w->findChild<publishing::MessagePane*>()); }, "messages.html"},
        {"tab control", [&] { return static_cast<QWidget*>(w->tabDebugInfo->tabBar()); }, "messages.html"},
        {"document view",
         [&] {
             w->tabDebugInfo->setCurrentIndex(2);
             return static_cast<QWidget*>(editor(*w, "txtDocumentContent"));
         },
         "messages.html"},
        {"publication log", [&] { return static_cast<QWidget*>(logTree(*w)); }, "publication-log.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QWidget* control = c.control();
        ASSERT_NE(control, nullptr);
        opened.clear();
        // The key goes to the widget that took the focus, which may be a part of the control.
        QTest::keyClick(focusOn(*w, control), Qt::Key_F1);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened.front().path().endsWith(c.page)) << opened.front().toString().toStdString();
    }
    EXPECT_EQ(seam->pending(), "");
}

// Goes through three tool bars and checks that their buttons can be seen, lie inside their bar and
// have a picture and a tool tip.
TEST_F(ProgramInfoPane, ThePanesBarsShowPicturesWithinReach) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(lvtest::chooseMenu(*w, "View", "Info Pane"));
    w->tabDebugInfo->setCurrentIndex(2);
    QApplication::processEvents();
    // Positions are mapped to the window, as the bars and the tabs may have different parents and
    // their own coordinates could not be compared.
    const QRect tabs(w->tabDebugInfo->mapTo(w, QPoint()), w->tabDebugInfo->size());
    for (const char* name : {"tlbDebugPane", "tlbPublishLogs", "tlbZoom"}) {
        SCOPED_TRACE(name);
        auto* bar = w->findChild<QToolBar*>(name);
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->isVisible());
        // The zoom bar is exempt from the check that a bar keeps clear of the tab control.
        if (QString(name) != "tlbZoom") {
            const QRect placed(bar->mapTo(w, QPoint()), bar->size());
            EXPECT_FALSE(placed.intersects(tabs));
        }
        for (QAction* a : bar->actions()) {
            SCOPED_TRACE(a->objectName().toStdString());
            // An action shown by anything but a tool button, a separator for instance, gives null
            // here and fails the test.
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible());
            // A button's geometry is relative to its bar, so one cut off at the bar's edge fails
            // here.
            EXPECT_TRUE(bar->rect().contains(button->geometry()));
            EXPECT_FALSE(a->icon().isNull());
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_FALSE(a->toolTip().isEmpty());
            // A tool tip that merely repeats the action's internal name doesn't count as one.
            EXPECT_NE(a->toolTip(), a->objectName());
        }
    }
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramInfoPane, TheAnimationTurnsOverTheStatusBarDuringARun) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    auto* animation = w->findChild<platform::pictures::AnimatedPicture*>("aniAnimation");
    QLabel* progress = w->statusPanel("inprogress");
    ASSERT_TRUE(animation && progress);
    EXPECT_FALSE(progress->isVisible());
    QString during;
    // The state is taken inside a signal sent during the run, because the picture and the panel
    // are hidden or still again once the menu command has returned.
    QObject::connect(w->objTemplates.get(), &lvengine::EngineTemplates::UserLogCreated, w, [&] {
        const QRect inWindow(animation->mapTo(w, QPoint()), animation->size());
        // Four flags as 1 or 0, then the panel's text, left empty if the panel is hidden. The
        // visible region adds to isVisible() that the picture isn't wholly covered by other
        // widgets.
        during = QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(animation->isVisible())
                     .arg(animation->IsPlaying())
                     .arg(w->rect().contains(inWindow))
                     .arg(!animation->visibleRegion().isEmpty())
                     .arg(progress->isVisible() ? progress->text() : QString());
    });
    w->projectTreeSeam()->ClickSelectedNode(lvtest::treeKeyOf(*w, "tId=", "Home"), false, false);
    ASSERT_TRUE(lvtest::chooseMenu(*w, "Publish", "Publish"));
    EXPECT_EQ(during, "1 1 1 1 Publication in progress...");
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(seam->pending(), "");
}

// The run's messages in the pane, selected with the mouse and copied with Ctrl+C, all of them
// through the pane's pop-up menu, scrolled back with the wheel; the next run shows its end.
TEST_F(ProgramInfoPane, TheMessagesAreSelectedCopiedAndScrolledWithTheMouseAndTheKeys) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    // The link check tells its result in the pane.
    objApplicationSettings->bCheckLinks = true;
    w->projectTreeSeam()->ClickSelectedNode(lvtest::treeKeyOf(*w, "tId=", "Home"), false, false);
    ASSERT_TRUE(lvtest::chooseMenu(*w, "Publish", "Publish"));
    waitForTheRun(*w);
    auto* pane = w->findChild<publishing::MessagePane*>("rtxtMessages");
    ASSERT_NE(pane, nullptr);
    // Home alone links to pages not published.
    const QString last = "Not all links could be found";
    ASSERT_TRUE(pane->Text().endsWith(last)) << pane->Text().toStdString();
    if (!pane->isVisible()) {
        ASSERT_TRUE(lvtest::chooseMenu(*w, "View", "Info Pane"));
    }
    QTabBar* tabs = w->tabDebugInfo->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QApplication::processEvents();
    ASSERT_TRUE(pane->isVisible());
    // The splitter above the info pane dragged down, so that the messages need the scroll bar.
    QFrame* splitter = w->imgSplitterHorizontal;
    // The drag goes down by the pane's height less 50 pixels, which leaves the pane about 50
    // pixels high.
    const QPoint down(100, pane->height() - 50);
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(100, 1));
    // The press is on the splitter, but the move and the release go to another widget. The same
    // point is therefore mapped to the screen and back into that widget's coordinates.
    QTest::mouseMove(w->picSplitter(2), w->picSplitter(2)->mapFromGlobal(splitter->mapToGlobal(down)));
    QTest::mouseRelease(w->picSplitter(2), Qt::LeftButton, {}, w->picSplitter(2)->mapFromGlobal(splitter->mapToGlobal(down)));
    // The layout may follow the drag with a delay, so the scroll bar gets up to two seconds to
    // have a range.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->verticalScrollBar()->maximum() > 0; }, 2000)) << pane->height();
    EXPECT_TRUE(pane->ShowsTheEnd());

    // A drag over the whole view takes what it shows, the end among it; the press gives the
    // pane the focus.
    QApplication::setActiveWindow(w);
    QWidget* view = pane->viewport();
    // Two pixels inside opposite corners, so that both ends of the drag are on the viewport.
    const QPoint from(2, 2), to(view->width() - 2, view->height() - 2);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    EXPECT_TRUE(pane->SelText().contains(last)) << pane->SelText().toStdString();
    ASSERT_EQ(QApplication::focusWidget(), pane);
    // Emptied first, so that text left there earlier can't pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), pane->SelText());

    // Select All from the pop-up menu, then Copy from it.
    seam->expectPopup("mnuLogPopup", "mnuLogSelectAll");
    // The answer to the pop-up has to be announced before the right click, since the menu asks for
    // it as it opens.
    QTest::mouseClick(view, Qt::RightButton, {}, view->rect().center());
    EXPECT_EQ(pane->SelLength(), pane->PlainLength());
    seam->expectPopup("mnuLogPopup", "mnuLogCopy");
    QTest::mouseClick(view, Qt::RightButton, {}, view->rect().center());
    EXPECT_EQ(QApplication::clipboard()->text(), pane->Text());

    // The wheel scrolls back; the next run empties the pane and shows the end of its messages.
    QWheelEvent up(view->rect().center(), view->mapToGlobal(view->rect().center()), {}, QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the position can be checked on the next line. The 120 is one
    // notch of a usual wheel, and its positive sign scrolls towards the start.
    QApplication::sendEvent(view, &up);
    EXPECT_FALSE(pane->ShowsTheEnd());
    ASSERT_TRUE(lvtest::chooseMenu(*w, "Publish", "Publish"));
    waitForTheRun(*w);
    // If the second run had added to the old messages, the line would be found twice.
    EXPECT_EQ(pane->Text().count(last), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->ShowsTheEnd(); }, 2000));
    // The caret also stands behind the last character, so the view and the insertion point agree
    // on the end.
    EXPECT_EQ(pane->SelStart(), pane->PlainLength());
    EXPECT_EQ(seam->pending(), "");
}

}  // namespace
