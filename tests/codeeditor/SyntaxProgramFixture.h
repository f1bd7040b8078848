#pragma once
// The main window as the program makes it, hosting the real syntax module over the shipped
// syntax folder, with a copy of HelloWorld.
#include "codeeditor/SyntaxModule.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/FakeSubsystems.h"
#include "mainwindow/ProjectFixture.h"

namespace lvtest {

// Panes whose shown object comes into use when asked (or never); the code editor is
// read-only until then, as the panes keep it.
struct InUsePanes : FakePanes {
    using FakePanes::FakePanes;
    bool ObjectInUse() const override { return inUse; }
    bool UseSelectedObject(int reason) override {
        FakePanes::UseSelectedObject(reason);
        if (allowUse) inUse = true;
        if (inUse && editor) editor->setLocked(false);
        return inUse;
    }
    bool inUse = false;
    quilltext::CQuilltextCtrl* editor = nullptr;
};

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

// The window started on the project with its module kept, panes that take the shown object
// into use when asked, and txtCode read-only until then.
class CodeWindowFixture : public SyntaxProgramFixture {
protected:
    void SetUp() override {
        SyntaxProgramFixture::SetUp();
        frmMain::setSubsystemInstaller([this](frmMain& main) {
            module = new codeeditor::SyntaxModule(&main, nullptr, &main.codeEditorHost());
            main.setSyntaxModule(module);
        });
        ASSERT_TRUE(start(project));
        window->setObjectPanes(&panes);
        panes.editor = window->txtCode;
        window->txtCode->setLocked(true);
    }
    void TearDown() override {
        if (window) window->setObjectPanes(nullptr);
        SyntaxProgramFixture::TearDown();
    }
    // txtCode's text with "|" at the caret.
    QString shown() const {
        QString text = window->txtCode->Text();
        text.insert(window->txtCode->SelStart(), QLatin1Char('|'));
        return text;
    }
    QStringList log;
    InUsePanes panes{log};
    codeeditor::SyntaxModule* module = nullptr;
};

}  // namespace lvtest
