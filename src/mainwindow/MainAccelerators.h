#pragma once
// The keys of the main window's menu commands: each tool's key, shown beside it in the menus,
// runs the tool as a click does while the tool is enabled. A key that the focused control
// gives a meaning of its own (the code editor's Ctrl+O, the help of the control at hand, Delete
// in the text boxes and the table view) stays that control's; Alt+Enter is only shown, the
// window's key preview serves it.
#include "mainwindow/IToolStateContext.h"

#include <QKeySequence>
#include <vector>

class QKeyEvent;
class QWidget;

namespace platform::toolbars {
class ToolBarManager;
}

namespace mainwindow::MainAccelerators {

struct Accelerator {
    QString tool;
    QKeySequence keys;
};

// The table, in menu order.
const std::vector<Accelerator>& Table();

// Gives each tool of the table its key; the window holds the tools too, so that the key of a
// tool that only a pop-up menu lists works as well.
void Install(platform::toolbars::ToolBarManager& tools);

// The focused control (of the kind given, the focused widget's name) keeps the key: the
// tool's key does not run.
bool KeptByControl(ActiveControl active, const QString& focusName, const QKeyEvent& key);

}  // namespace mainwindow::MainAccelerators
