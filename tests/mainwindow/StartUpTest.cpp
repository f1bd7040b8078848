/*
 * Checks the start-up sequence from the first window to the activated main window. Start reads the
 * settings, shows the start-up window and arms its timer; the timer's handler opens the main
 * window, and activating that unloads the start-up window. The tests call the handler and the
 * activation directly instead of waiting for events. Global flags, the settings object and the
 * busy-cursor level link these steps, so the fixture resets them around each test. Failed
 * settings, a cancelled chooser and the progress gauges are covered as well.
 */
#include "mainwindow/StartupScreens.h"
#include "mainwindow/frmGauge.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmStartUp.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"
#include "ProjectFixture.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using platform::ui::Twips;

namespace {

// Only a visible window counts, so nullptr means that none is on screen, not that none exists in
// memory.
frmMain* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<frmMain*>(w); m && m->isVisible()) return m;
    return nullptr;
}

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        bStartupScreenShown = false;
        bInitFailed = false;
        // Starting without settings proves that Start itself creates them.
        objApplicationSettings.reset();
        lvtest::pointUpdateCheckHere(home);
    }
    void TearDown() override {
        frmStartUp::Unload();
        if (frmMain* m = mainWindow()) m->close();
        GlobalRoutines::objProject().reset();
        while (platform::ui::hourglassLevel() > 0) platform::ui::HourglassOff();
        // Deferred deletions normally wait for the event loop, which doesn't run between tests.
        // Sending them here keeps closed windows from surviving into the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    lvtest::TempHome home;
};

}  // namespace

TEST_F(StartUp, LoadReadsTheSettingsShowsTheVersionAndTheTimerBringsUpTheMainWindow) {
    // QFile::copy doesn't create missing folders.
    QDir().mkpath(home.path() + "/Sites");
    const QString project = home.path() + "/Sites/HelloWorld.lmd";
    ASSERT_TRUE(QFile::copy(QStringLiteral(LV_PROGRAM_DIR "/Samples/HelloWorld.lmd"), project));
    // A project on the command line is opened directly; with an empty one, as in the last test,
    // the chooser appears.
    frmMain::setCommandLineForTests(project);
    // Set to true beforehand so that the later check shows Start clearing it.
    bNewProjectWizardShown = true;
    ASSERT_TRUE(frmStartUp::Start());
    frmStartUp* w = frmStartUp::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->labVersion->text(), "Version: 4.0.0");
    EXPECT_TRUE(w->imgStartup->isVisible());
    EXPECT_EQ(w->height(), Twips::toPxY(4200, w));
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 2000);
    EXPECT_EQ(platform::ui::hourglassLevel(), 1);
    EXPECT_FALSE(bNewProjectWizardShown);
    ASSERT_NE(objApplicationSettings, nullptr);
    EXPECT_EQ(objApplicationSettings->lWindowHeight, 6780);
    // The main window belongs to the timer step, and no events have been processed since Start.
    EXPECT_EQ(mainWindow(), nullptr);

    // The slot is invoked by name and runs at once in this thread, without the two-second wait.
    // The call returns false if no such slot exists, so a renamed handler fails here.
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "Timer1_Timer"));
    EXPECT_FALSE(w->Timer1->isActive());
    frmMain* main = mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->windowTitle().endsWith("HelloWorld.lmd - Lumivarde 4.0"));
    EXPECT_TRUE(bStartupScreenShown);
    EXPECT_EQ(frmStartUp::instance(), w);  // stays until the main window is activated

    main->Form_Activate();
    EXPECT_EQ(frmStartUp::instance(), nullptr);
    EXPECT_FALSE(bStartupScreenShown);
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
    main->Form_Activate();  // a later activation closes nothing more
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
}

TEST_F(StartUp, UnreadableSettingsShowTheInitializationMessageOnceAndEnd) {
    // The window position must be a number; this text can't be converted, which produces the "Type
    // mismatch" checked below.
    platform::settings::SettingsStore::SaveSetting("Lumivarde 4.0", "Settings", "WindowTop", "abc");
    lvtest::ScopedInteraction seam;
    seam->expectMessage(
        "An error occurred during the application initialization. Reinstall Lumivarde or contact your vendor.\r\n");
    EXPECT_FALSE(frmStartUp::Start());
    ASSERT_EQ(seam->messages().size(), 1);
    EXPECT_EQ(seam->messages()[0].title, "Lumivarde 4.0");
    EXPECT_EQ(seam->messages()[0].style, platform::ui::mb::Critical);
    EXPECT_TRUE(seam->messages()[0].text.endsWith("Type mismatch"));
    // A failed start must leave nothing behind: no window and no busy cursor.
    EXPECT_EQ(frmStartUp::instance(), nullptr);
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
}

TEST_F(StartUp, GaugeSlidesInFromTheLeft) {
    frmStartUp w;
    // A value other than 0 makes the write-back through the reference visible.
    std::int32_t value = 7;
    const int before = w.ptxGauge->x();
    w.SetGauge(value);  // before InitGauge: nothing moves, the value becomes 0
    EXPECT_EQ(value, 0);
    EXPECT_EQ(w.ptxGauge->x(), before);

    std::int32_t max = 10;
    w.InitGauge(max);
    const double width = Twips::width(w.picGauge);
    EXPECT_EQ(w.ptxGauge->width(), w.picGauge->width());
    EXPECT_EQ(w.ptxGauge->x(), Twips::toPxX(-width, &w));
    // The window is never shown here, so isVisible would be false for every child. isVisibleTo
    // asks whether the child would appear if the window did.
    EXPECT_FALSE(w.labInitializing->isVisibleTo(&w));
    EXPECT_TRUE(w.labGauge->isVisibleTo(&w));
    EXPECT_TRUE(w.picGauge->isVisibleTo(&w));
    struct Case { std::int32_t current; double fraction; };
    // The bar is as wide as its frame and starts fully to the left of it. With a width of 1000
    // twips and a maximum of 10, 5 puts it at 1000 * 0.5 - 1000 = -500 and 10 at 0. 15 gives +500,
    // so values above the maximum aren't clamped.
    for (const Case c : {Case{0, 0.0}, Case{5, 0.5}, Case{10, 1.0}, Case{15, 1.5}}) {
        std::int32_t current = c.current;
        w.SetGauge(current);
        EXPECT_EQ(current, c.current);
        EXPECT_EQ(w.ptxGauge->x(), Twips::toPxX(width * c.fraction - width, &w)) << c.current;
    }

    // A maximum of 0 acts like a gauge that was never initialised: the value becomes 0 and the bar
    // stays, so nothing is divided by zero.
    std::int32_t zero = 0;
    w.InitGauge(zero);
    std::int32_t current = 4;
    const int at = w.ptxGauge->x();
    w.SetGauge(current);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(w.ptxGauge->x(), at);
}

TEST_F(StartUp, ClosingTheStartupScreensWhenNoneIsShownOnlyResetsTheCursor) {
    platform::ui::HourglassOn();
    GlobalRoutines::CloseStartupScreens();
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
    // A second call at level 0 must not push the level below zero.
    GlobalRoutines::CloseStartupScreens();
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
    EXPECT_FALSE(bStartupScreenShown);
}

TEST_F(StartUp, ClosingTheStartupScreensClosesTheLoadingGaugeWhenItIsShown) {
    frmGauge::instance().InitGauge(10, nullptr, "Site.lmd");
    ASSERT_TRUE(bGaugeShown);
    GlobalRoutines::CloseStartupScreens();
    // The gauge may be deleted through a posted event, so that is delivered before asking whether
    // one is still loaded.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(bGaugeShown);
    EXPECT_EQ(frmGauge::loaded(), nullptr);
}

TEST_F(StartUp, CancellingTheChooserAtStartUnloadsBothWindows) {
    frmMain::setCommandLineForTests(QString());
    ASSERT_TRUE(frmStartUp::Start());
    frmStartUp* w = frmStartUp::instance();
    lvtest::ScopedInteraction seam;
    seam->expectModal("frmNewExistingRecent");  // closed with the close box
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "Timer1_Timer"));
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(frmStartUp::instance(), nullptr);
    // Cancelling is a normal way out and must not be recorded as a failed initialisation.
    EXPECT_FALSE(bInitFailed);
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
}
