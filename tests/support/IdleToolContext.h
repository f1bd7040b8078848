#pragma once
// The tool states of an idle main window the menus read: an engine that is not running,
// nothing selected, an empty clipboard, no publish history. Tests and benchmarks of the
// menus start from it.
#include "mainwindow/IToolStateContext.h"

namespace lvtest {

struct IdleToolContext : mainwindow::IToolStateContext {
    bool engineExists() const override { return true; }
    bool engineRunning() const override { return false; }
    mainwindow::ActiveControl activeControl() const override { return mainwindow::ActiveControl::Other; }
    bool searchInitialized() const override { return false; }
    bool clipboardEmpty() const override { return true; }
    int clipboardKind() const override { return 0; }
    int subSpace() const override { return 0; }
    QStringList listSelectedKeys() const override { return {}; }
    void selectTreeNode(const QString&) override {}
    int publishHistoryCount() const override { return 0; }
};

}  // namespace lvtest
