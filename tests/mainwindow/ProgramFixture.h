#pragma once
// The main window with the program's own subsystems and dialogs installed, as the program
// installs them, on a private home (see ProjectFixture); tools are clicked as the user does.
#include "mainwindow/ProgramSubsystems.h"
#include "mainwindow/ProjectFixture.h"
#include "platform/system/Paths.h"
#include "platform/toolbars/Tool.h"

#include <QApplication>

namespace lvtest {

class ProgramFixture : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        platform::Paths::SetProgramFolderForTests(QStringLiteral(LV_PROGRAM_DIR));
        mainwindow::InstallProgramSubsystems();
    }
    void TearDown() override {
        ProjectFixture::TearDown();
        frmMain::setSubsystemInstaller({});
    }
    // Lets the window handle what the gesture posted, windows closed included.
    static void settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void click(frmMain& w, const char* tool) { w.dispatcher().ToolClick(w.MainToolbars->Tools(QString::fromLatin1(tool))); }
};

}  // namespace lvtest
