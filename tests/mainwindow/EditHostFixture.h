/*
 * Gives the Edit commands and the key handler a complete host without the real main window. Real
 * tools, menu states and a real clipboard sit beside fake subsystems, and the fakes and the
 * recording editor write their calls into one shared log, so a test can check the order across
 * subsystems. A test sets the focus, widget and fake data through public members, runs a command
 * and reads the log. The menu states read the same clipboard and tree as the commands do.
 */
#pragma once
// A main window stand-in for the Edit commands and the window's keys: the main window's
// tools and their states, a focused control the test chooses, and the recording subsystems.
#include "FakeSubsystems.h"
#include "mainwindow/IEditHost.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/MainTools.h"
#include "mainwindow/MenuState.h"
#include "platform/automation/IDispatchById.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/ToolBarManager.h"

#include <QMainWindow>

namespace lvtest {

// Records the editor control's members called by dispatch id.
struct RecordingEditor : automation::IDispatchById {
    // A reference to the host's log, which therefore has to outlive the editor.
    QStringList& log;
    explicit RecordingEditor(QStringList& l) : log(l) {}
    // Notes just the id, so id 12 becomes "editor 12". The kind of call and its arguments are
    // ignored, and the result is an empty Variant.
    automation::Variant invoke(std::int32_t id, automation::Invoke, std::vector<automation::Variant>&) override {
        log << QStringLiteral("editor %1").arg(id);
        return {};
    }
};

class EditHost : public mainwindow::IEditHost, private mainwindow::IToolStateContext {
public:
    // Members are built in the order of their declaration: window, tools, imlMain, state, editor.
    // The image list is still empty when state receives it and is filled in the body.
    EditHost()
        : tools(makeTools(window)),
          state(*tools, imlMain, static_cast<mainwindow::IToolStateContext&>(*this)),
          editor(std::make_shared<RecordingEditor>(log)) {
        mainwindow::MainImages::Fill(imlMain);
    }

    mainwindow::ActiveControl activeControl() const override { return focus; }
    QWidget* activeWidget() const override { return widget; }
    std::shared_ptr<automation::IDispatchById> codeEditor() const override { return editor; }
    // Clearing treeOn, or panesOn below, lets a test run a command against a host that lacks that
    // subsystem.
    mainwindow::IProjectTree* projectTree() const override { return treeOn ? &tree : nullptr; }
    mainwindow::IObjectPanes* objectPanes() const override { return panesOn ? &panes : nullptr; }
    mainwindow::IPublishing* publishing() const override { return &publish; }
    mainwindow::ITableView* tableView() const override { return &table; }
    tree::classLumivardeClipboard& copyClipboard() override { return clipboard; }
    mainwindow::MenuState& menus() override { return state; }
    lvengine::EngineTemplates* engine() const override { return engineObject.get(); }

    bool enabled(const char* key) const { return tools->Tools(key).Enabled(); }
    void setEnabled(const char* key, bool on) { tools->Tools(key).setEnabled(on); }

    // Has to stay above the fakes, since their initialisers take it.
    QStringList log;
    mainwindow::ActiveControl focus = mainwindow::ActiveControl::Other;
    QWidget* widget = nullptr;
    bool treeOn = true;
    bool panesOn = true;
    // Mutable because the const getters hand out pointers through which the commands change the
    // fakes.
    mutable FakeTree tree{log};
    mutable FakePanes panes{log};
    mutable FakePublishing publish{log};
    mutable FakeTable table{log};
    tree::classLumivardeClipboard clipboard;
    std::shared_ptr<lvengine::EngineTemplates> engineObject = std::make_shared<lvengine::EngineTemplates>();

private:
    // IToolStateContext: what the tool states read.
    bool engineExists() const override { return true; }
    // The engine counts as present but idle, so tool states do not depend on a running
    // publication.
    bool engineRunning() const override { return false; }
    bool searchInitialized() const override { return false; }
    bool clipboardEmpty() const override { return clipboard.IsEmpty(); }
    int clipboardKind() const override { return clipboard.eType; }
    int subSpace() const override { return tree.subSpace; }
    QStringList listSelectedKeys() const override { return {}; }
    void selectTreeNode(const QString&) override {}
    int publishHistoryCount() const override { return 0; }

    // Static because it runs while the host is still being constructed, and it uses nothing but
    // the window passed in.
    static platform::toolbars::ToolBarManager* makeTools(QMainWindow& w) {
        w.setCentralWidget(new QWidget);
        auto* t = new platform::toolbars::ToolBarManager(w);
        t->Install(mainwindow::MainTools::Definitions());
        return t;
    }

    // Must come before tools, whose initialiser already needs the finished window.
    QMainWindow window;
    platform::toolbars::ToolBarManager* tools;
    commoncontrols::ImageList imlMain;
    mainwindow::MenuState state;
    std::shared_ptr<RecordingEditor> editor;
};

}  // namespace lvtest
