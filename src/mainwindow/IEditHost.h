#pragma once
// What the Edit commands and the keyboard shortcuts read of the main window: the focused
// control, the hosted subsystems that own the controls, the object clipboard, the tool
// states and the engine.
#include "mainwindow/IToolStateContext.h"

#include <memory>

class QWidget;

namespace automation {
struct IDispatchById;
}
namespace lvengine {
class EngineTemplates;
}
namespace tree {
class classLumivardeClipboard;
}

namespace mainwindow {

class IObjectPanes;
class IProjectTree;
class IPublishing;
class ITableView;
class MenuState;

class IEditHost {
public:
    virtual ~IEditHost() = default;

    // The focused control of the window and which of the known controls it is.
    virtual ActiveControl activeControl() const = 0;
    virtual QWidget* activeWidget() const = 0;
    // The code editor's automation interface; null when the window has none.
    virtual std::shared_ptr<automation::IDispatchById> codeEditor() const = 0;

    // The hosted subsystems; null while one is not part of the program.
    virtual IProjectTree* projectTree() const = 0;
    virtual IObjectPanes* objectPanes() const = 0;
    virtual IPublishing* publishing() const = 0;
    virtual ITableView* tableView() const = 0;

    // The window's object clipboard, made on first use.
    virtual tree::classLumivardeClipboard& copyClipboard() = 0;
    virtual MenuState& menus() = 0;
    // The engine object; null before a project is open.
    virtual lvengine::EngineTemplates* engine() const = 0;
};

}  // namespace mainwindow
