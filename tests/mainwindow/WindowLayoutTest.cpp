// The main window's whole layout applied to the controls it holds under their design names,
// read back from the real widgets; the splitters dragged with real mouse events; the stored
// splitter and window positions across a restart; the status bar's panels.
#include "ProjectFixture.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/MainWindowGeometry.h"
#include "mainwindow/StatusBarLocation.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

using lvtest::ProjectFixture;
using platform::ui::Twips;
namespace L = mainwindow::MainLayout;

namespace {

class WindowLayout : public ProjectFixture {
protected:
    // The window with a stand-in for every control the layout places, each under its design
    // name inside the pane the design puts it in.
    frmMain* startWithControls() {
        frmMain::setCommandLineForTests(project);
        window = new frmMain();
        QWidget* client = window->centralWidget();
        // The design name becomes the object name. Names that occur twice also carry an Index:
        // labExternalFilename is 0 in the template pane and 1 in the resource pane, and
        // hostedControl() asks for both name and index.
        const auto add = [](QWidget* parent, const char* name, int index = -1) {
            auto* w = new QWidget(parent);
            w->setObjectName(name);
            if (index >= 0) w->setProperty("Index", index);
            return w;
        };
        for (const char* name : {"aniAnimation", "tlbGoto", "tlbDebugPane", "cmbPublishLogs", "tlbPublishLogs",
                                 "tvwPublicationLog", "NetWork1", "tvwSearchResult", "lvwRoot"})
            add(client, name);
        // The parent matters as much as the name, because a widget's position is relative to its
        // parent; a label under the wrong pane would be compared in the wrong coordinates.
        QWidget* pane = window->contTemplateComponent;
        for (const char* name : {"labTemplateTitle", "lvwParameters"}) add(pane, name);
        add(pane, "labExternalFilename", 0);
        add(pane, "labExternalFileRights", 0);
        QWidget* tabCode = add(pane, "tabCode");
        for (const char* name : {"txtCode", "txtPreprocessedCode", "txtDescription", "rtxtComments"}) add(tabCode, name);
        QWidget* resource = add(client, "fraResource");
        add(resource, "labResource");
        add(resource, "labExternalFilename", 1);
        add(resource, "labExternalFileRights", 1);
        add(resource, "txtTooltip");
        QWidget* tabResource = add(resource, "tabResource");
        add(add(tabResource, "picResource"), "scResource");
        add(tabResource, "rtxtResourceComments");
        QWidget* tables = add(client, "contTables");
        add(tables, "labTableTitle");
        QWidget* tabTable = add(tables, "tabTable");
        add(add(tabTable, "picTable"), "dbTable");
        for (const char* name : {"dvwTable", "tlbTableNav", "tlbTableNav2", "DataNav1"}) add(tabTable, name);
        for (const char* name : {"rtxtMessages", "txtOutputSoFar", "txtDocumentContent", "lvwIdentifiers", "lvwCallStack"})
            add(window->tabDebugInfo, name);
        window->show();
        return window;
    }
    // The height in twips that the layout's formulas count from. Qt ends the central widget above
    // the status bar, so the bar's height is added back.
    static double clientH(frmMain* w) {
        return Twips::fromPxY(w->centralWidget()->height() + w->statusBar()->height(), w);
    }
};

// The tolerance of a place read back in twips: one pixel and its rounding.
double onePixel(const QWidget* w) { return Twips::twipsPerPixelX(w) + 1; }

}  // namespace

TEST_F(WindowLayout, EveryRectangleOfTheLayoutLandsOnItsControl) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithControls();
    ASSERT_NE(w, nullptr);
    struct Case {
        int width, height;  // pixels
        bool infoPane;
        bool maximised;
    };
    const Case cases[] = {{1000, 720, false, false}, {1000, 720, true, false}, {1300, 900, true, false},
                          {800, 600, false, true},   {1300, 900, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " info " << c.infoPane << " max " << c.maximised);
        // ToggleEditPane flips the state, so it is called only when the state differs. With this
        // table that happens once, before the 800 x 600 case.
        if (w->bEditPaneExploded() != c.maximised) w->ToggleEditPane();
        w->menuState().SetMenuState("mnuViewInfoPane", c.infoPane ? 1 : 0);
        w->resize(c.width, c.height);
        QApplication::processEvents();
        // Resizing to the size the window already has sends no resize event, as between the first
        // two cases, so the layout is run by hand to pick up the changed info pane.
        w->Form_Resize();
        ASSERT_TRUE(w->lastLayout().laidOut);
        int checked = 0;
        for (const L::Placement& p : L::Placements(w->lastLayout())) {
            QWidget* control = w->hostedControl(p.name, p.index);
            ASSERT_NE(control, nullptr) << p.name;
            SCOPED_TRACE(p.name);
            // A rectangle that does not fit leaves its control where it was.
            if (((p.fields & L::kWidth) && p.rect.width < 0) || ((p.fields & L::kHeight) && p.rect.height < 0)) continue;
            const double tol = onePixel(control);
            // The casts cut to whole twips and widgets sit on whole pixels, which is what the
            // tolerance allows for.
            const L::Rect got{static_cast<int>(Twips::left(control)), static_cast<int>(Twips::top(control)),
                              static_cast<int>(Twips::width(control)), static_cast<int>(Twips::height(control))};
            // The fields mask tells which of the four values the layout sets. The others are
            // filled from the control itself, so their comparison cannot fail.
            const L::Rect want{(p.fields & L::kLeft) ? p.rect.left : got.left, (p.fields & L::kTop) ? p.rect.top : got.top,
                               (p.fields & L::kWidth) ? p.rect.width : got.width,
                               (p.fields & L::kHeight) ? p.rect.height : got.height};
            EXPECT_NEAR(got.left, want.left, tol);
            EXPECT_NEAR(got.top, want.top, tol);
            EXPECT_NEAR(got.width, want.width, tol);
            EXPECT_NEAR(got.height, want.height, tol);
            ++checked;
        }
        // Placements that do not fit are skipped above; the floor keeps a case from passing with
        // hardly anything compared.
        EXPECT_GE(checked, 30);
        const L::Result& last = w->lastLayout();
        const double H = clientH(w);
        const double W = Twips::fromPxX(w->centralWidget()->width(), w);
        if (!c.infoPane) {
            // Closed info pane: the splitter lies at H - 300 and the panes end 360 above the bottom.
            EXPECT_NEAR(last.horSplitterTop, H - 300, 2);
            // With H = 10800 the splitter lies at 10500 and the panes end at 10440. The height of
            // 10380 follows from a top edge at 60.
            EXPECT_NEAR(Twips::height(w->contTemplateComponent), H - 420, onePixel(w));
        }
        if (c.maximised) {
            // The tree and the go-to bar are hidden, the pane starts at 90 and is W - 120 wide.
            EXPECT_FALSE(w->hostedControl("tlbGoto")->isVisibleTo(w));
            EXPECT_FALSE(w->tvwProject->isVisibleTo(w));
            // With W = 19500 the pane runs from 90 to 19470, as it is 19380 wide, which leaves a
            // margin of 30 on the right.
            EXPECT_NEAR(Twips::left(w->contTemplateComponent), 90, onePixel(w));
            EXPECT_NEAR(Twips::width(w->contTemplateComponent), W - 120, onePixel(w));
        } else {
            EXPECT_TRUE(w->tvwProject->isVisibleTo(w));
        }
    }
}

TEST_F(WindowLayout, TheStatusBarHasItsFivePanels) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    QStringList keys;
    // Looking at direct children only leaves out labels nested inside a panel. The list is
    // compared in order, so a panel that is moved fails as well as one that is missing.
    for (QLabel* panel : w->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) keys << panel->objectName();
    EXPECT_EQ(keys, QStringList({"user", "published", "location", "anim", "inprogress"}));
    EXPECT_EQ(w->statusPanel("user")->text(), "Not edited");
    w->SetLocationInStatusbar();
    EXPECT_EQ(w->statusPanel("location")->text(),
              mainwindow::StatusBarLocation::LocationText(*GlobalRoutines::objProject()));
}

TEST_F(WindowLayout, TheSplittersFollowARealMouseDragAndStoreWhereTheyWereLet) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithControls();
    ASSERT_NE(w, nullptr);
    w->resize(1100, 800);
    QApplication::processEvents();
    // The info pane is opened first so that its splitter lies in its open position and can be
    // dragged further down in this test.
    w->menuState().SetMenuState("mnuViewInfoPane", 1);
    w->imgSplitterHorizontal->show();
    w->Form_Resize();
    // Reads the store anew at each call, so the checks below see what the drag really wrote.
    const auto stored = [] {
        classApplicationSettings s;
        s.ReadSettings();
        return s;
    };

    // The vertical splitter, dragged with the right button (any button drags).
    QFrame* vertical = w->imgSplitterVertical;
    const double startLeft = Twips::left(vertical);
    // The press hides the splitter and brings up its drag bar, picSplitter(1), which takes the
    // mouse from here on. The following moves and the release therefore go to the bar.
    QTest::mousePress(vertical, Qt::RightButton, {}, QPoint(2, 40));
    EXPECT_TRUE(w->bSplitterDragging());
    EXPECT_FALSE(vertical->isVisible());
    EXPECT_TRUE(w->picSplitter(1)->isVisible());
    // The splitter stays in place during the drag, so its coordinates serve as the fixed
    // reference. From x = 2 to x = 62 is 60 pixels, or 900 twips at 15 twips per pixel, and the
    // point is mapped through the screen into the moving bar.
    QTest::mouseMove(w->picSplitter(1), w->picSplitter(1)->mapFromGlobal(vertical->mapToGlobal(QPoint(62, 40))));
    EXPECT_NEAR(Twips::left(w->picSplitter(1)), startLeft + Twips::fromPxX(60, w), onePixel(w));
    EXPECT_NEAR(Twips::left(vertical), startLeft, 1);  // the panes wait for the release
    QTest::mouseRelease(w->picSplitter(1), Qt::RightButton, {},
                        w->picSplitter(1)->mapFromGlobal(vertical->mapToGlobal(QPoint(62, 40))));
    EXPECT_FALSE(w->bSplitterDragging());
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_FALSE(w->picSplitter(1)->isVisible());
    EXPECT_NEAR(Twips::left(vertical), startLeft + Twips::fromPxX(60, w), onePixel(w));
    // The release has also run the layout: the pane begins 90 twips to the right of the splitter's
    // left edge.
    EXPECT_NEAR(Twips::left(w->contTemplateComponent), Twips::left(vertical) + 90, onePixel(w));
    EXPECT_NEAR(stored().lVerSplitbarPos, Twips::left(vertical), 1);
    // Far to the left it stops at 500.
    QTest::mousePress(vertical, Qt::LeftButton, {}, QPoint(2, 40));
    // Far more than the room there is on the left, so the limit decides where the bar ends and not
    // the distance moved.
    QTest::mouseMove(w->picSplitter(1), w->picSplitter(1)->mapFromGlobal(vertical->mapToGlobal(QPoint(-900, 40))));
    QTest::mouseRelease(w->picSplitter(1), Qt::LeftButton, {},
                        w->picSplitter(1)->mapFromGlobal(vertical->mapToGlobal(QPoint(-900, 40))));
    EXPECT_NEAR(Twips::left(vertical), 500, onePixel(w));

    // The info-pane splitter: its Tag keeps the info pane's height.
    QFrame* horizontal = w->imgSplitterHorizontal;
    const double startTop = Twips::top(horizontal);
    QTest::mousePress(horizontal, Qt::LeftButton, {}, QPoint(100, 1));
    QTest::mouseMove(w->picSplitter(2), w->picSplitter(2)->mapFromGlobal(horizontal->mapToGlobal(QPoint(100, -40))));
    QTest::mouseRelease(w->picSplitter(2), Qt::LeftButton, {},
                        w->picSplitter(2)->mapFromGlobal(horizontal->mapToGlobal(QPoint(100, -40))));
    const double H = clientH(w);
    // From y = 1 to y = -40 is 41 pixels upwards, or 615 twips at 15 per pixel.
    EXPECT_NEAR(Twips::top(horizontal), startTop - Twips::fromPxY(41, w), onePixel(w));
    // The Tag holds a height measured from the bottom: with H = 12000 and the splitter at 9000 it
    // would be 3000.
    EXPECT_NEAR(horizontal->property("Tag").toString().toInt(), H - Twips::top(horizontal), onePixel(w));
    EXPECT_NEAR(stored().lHorSplitbarPos, Twips::top(horizontal), 1);

    // The parameters splitter lands 30 twips below its drag bar and counts as moved.
    QFrame* params = w->imgSplitterHorizontalParams;
    const double paramsTop = Twips::top(params);
    QTest::mousePress(params, Qt::LeftButton, {}, QPoint(50, 2));
    QTest::mouseMove(w->picSplitter(3), w->picSplitter(3)->mapFromGlobal(params->mapToGlobal(QPoint(50, 32))));
    QTest::mouseRelease(w->picSplitter(3), Qt::LeftButton, {},
                        w->picSplitter(3)->mapFromGlobal(params->mapToGlobal(QPoint(50, 32))));
    EXPECT_NEAR(Twips::top(params), paramsTop + Twips::fromPxY(30, w), onePixel(w));
    EXPECT_NEAR(stored().lParamSplitbarPos, Twips::top(params), 1);
    // The code tab follows the splitter at a fixed distance of 60 twips, so the drag has moved it
    // too.
    EXPECT_NEAR(Twips::top(w->hostedControl("tabCode")), Twips::top(params) + 60, onePixel(w));
}

TEST_F(WindowLayout, ADragWhoseReleaseNeverCameEndsAtTheNextMoveOverItsBar) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithControls();
    ASSERT_NE(w, nullptr);
    w->resize(1100, 800);
    QApplication::processEvents();
    QFrame* vertical = w->imgSplitterVertical;
    QTest::mousePress(vertical, Qt::LeftButton, {}, QPoint(2, 40));
    ASSERT_TRUE(w->bSplitterDragging());
    // Gives up the mouse grab without a release event, so the window still believes that a drag is
    // going on.
    w->picSplitter(1)->releaseMouse();  // the release went elsewhere
    ASSERT_EQ(QWidget::mouseGrabber(), nullptr);
    // Events of other kinds reach the bars without being taken for mouse events.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w->picSplitter(1), &enter);
    EXPECT_TRUE(w->bSplitterDragging());
    // No button is held during this move, and that is how the bar can tell that the button was let
    // go elsewhere. It must then finish the drag as a release would.
    QMouseEvent moveOver(QEvent::MouseMove, QPointF(1, 1), w->picSplitter(1)->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->picSplitter(1), &moveOver);
    EXPECT_FALSE(w->bSplitterDragging());
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_FALSE(w->picSplitter(1)->isVisible());
    // The splitter and the pane keep their distance of 90, so ending the drag this way leaves the
    // layout consistent.
    EXPECT_NEAR(Twips::left(vertical), Twips::left(w->contTemplateComponent) - 90, 1);
}

TEST_F(WindowLayout, TheStoredInfoPaneSplitterComesBackAtLoad) {
    {
        // These settings are written before the window exists, since it reads them while loading.
        // At 15 twips per pixel the window is 1000 pixels wide.
        classApplicationSettings s;
        s.ReadSettings();
        s.lWindowLeft = 300;
        s.lWindowTop = 300;
        s.lWindowWidth = 15000;
        s.lWindowHeight = 11000;
        s.lWindowState = 0;
        s.lHorSplitbarPos = 6000;
        s.WriteSettings();
    }
    // The first run loads what was written above, the second what the first window stored when it
    // closed, so a place that drifts or gets lost on closing shows up in the second run.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        lvtest::ScopedInteraction seam;
        frmMain* w = start(project);
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        // The info pane is closed (its splitter waits at H - 300); the stored place and the pane's
        // height are kept for when it opens.
        EXPECT_EQ(objApplicationSettings->lHorSplitbarPos, 6000);
        // The Tag again holds the pane's height: a client height of 10500 would give 4500. It is
        // already set although the pane is still closed.
        EXPECT_NEAR(w->imgSplitterHorizontal->property("Tag").toString().toInt(), clientH(w) - 6000, onePixel(w));
        w->menuState().SetMenuState("mnuViewInfoPane", 1);
        w->Form_Resize();
        EXPECT_NEAR(Twips::top(w->imgSplitterHorizontal), 6000, onePixel(w));
        // The pane is closed again before the window is, which moves the splitter back to H - 300.
        // That waiting position must not replace the stored 6000.
        w->menuState().SetMenuState("mnuViewInfoPane", 0);
        w->Form_Resize();
        w->close();
        // Carries out deletions that are still pending, so that the old window does not linger
        // into the next run.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        classApplicationSettings stored;
        stored.ReadSettings();
        // The place passes through whole pixels, so it may differ by one pixel of 15 twips and its
        // rounding.
        EXPECT_NEAR(stored.lHorSplitbarPos, 6000, 16);
    }
}

TEST_F(WindowLayout, AMinimisedWindowStoresStateZeroAndKeepsItsNormalPlace) {
    QMainWindow window;
    window.resize(600, 400);
    window.show();
    mainwindow::MainWindowGeometry geometry(window);
    classApplicationSettings s;
    // Both values are chosen to differ from the window's own: 600 pixels would be 9000 twips. An
    // untouched 7777 therefore proves that Store left the size alone, while the state is written
    // as 0.
    s.lWindowState = 2;
    s.lWindowWidth = 7777;
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(window.isMinimized());
    geometry.Store(s);
    EXPECT_EQ(s.lWindowState, 0);
    EXPECT_EQ(s.lWindowWidth, 7777);
}
