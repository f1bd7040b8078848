#pragma once
// A private home with a copy of the HelloWorld sample project, and the main window opened
// on it; every message and dialog goes through the scripted interaction.
#include "mainwindow/StartupScreens.h"
#include "mainwindow/frmMain.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/BusyCursor.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPointer>
#include <gtest/gtest.h>

namespace lvtest {

// No test reaches the network: the machine-wide update server is this machine.
inline void pointUpdateCheckHere(const TempHome& home) {
    QDir().mkpath(home.path() + QStringLiteral("/system"));
    QFile machine(platform::Paths::MachineConfigFile());
    if (machine.open(QIODevice::WriteOnly))
        machine.write("[SOFTWARE]\nLumivarde\\Lumivarde\\4.0\\UpdateServer=127.0.0.1\n");
}

class ProjectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        bStartupScreenShown = false;
        bInitFailed = false;
        GlobalRoutines::objProject().reset();
        QDir().mkpath(home.path() + "/Sites");
        project = home.path() + "/Sites/HelloWorld.lmd";
        ASSERT_TRUE(QFile::copy(QStringLiteral(LV_PROGRAM_DIR "/Samples/HelloWorld.lmd"), project));
        QFile(project).setPermissions(QFile(project).permissions() | QFileDevice::WriteOwner);
        frmMain::setCommandLineForTests(QString());
        pointUpdateCheckHere(home);
    }
    void TearDown() override {
        if (window) window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        while (platform::ui::hourglassLevel() > 0) platform::ui::HourglassOff();
        GlobalRoutines::objProject().reset();
        objApplicationSettings.reset();
    }
    // Starts the main window with the command line given; returns it while it is loaded.
    frmMain* start(const QString& commandLine) {
        frmMain::setCommandLineForTests(commandLine);
        window = new frmMain();
        window->show();
        return window;
    }
    // Stores recent entries (first = most recent) before the window reads the settings.
    static void storeRecent(const QStringList& files) {
        classApplicationSettings s;
        s.ReadSettings();
        for (auto it = files.rbegin(); it != files.rend(); ++it) s.AddFile(*it);
        s.WriteSettings();
    }

    TempHome home;
    QString project;
    QPointer<frmMain> window;
};

}  // namespace lvtest
