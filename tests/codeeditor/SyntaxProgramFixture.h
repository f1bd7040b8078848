#pragma once
// The main window as the program makes it, hosting the real syntax module over the shipped
// syntax folder, with a copy of HelloWorld.
#include "codeeditor/SyntaxModule.h"
#include "mainwindow/ProjectFixture.h"

namespace lvtest {

class SyntaxProgramFixture : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        platform::Paths::SetProgramFolderForTests(QStringLiteral(LV_PROGRAM_DIR));
        frmMain::setSubsystemInstaller(
            [](frmMain& main) {
                main.setSyntaxModule(new codeeditor::SyntaxModule(&main, nullptr, &main.codeEditorHost()));
            });
    }
    void TearDown() override {
        frmMain::setSubsystemInstaller(nullptr);
        ProjectFixture::TearDown();
    }
};

}  // namespace lvtest
