/*
 * Answers the menus' questions about the program's state with constants, so that menu work costs
 * and decides the same in each run; selecting a tree node does nothing, and as no state is held,
 * the order of calls does not matter.
 */
#pragma once
// The tool states the publishing benchmarks' menus read: an idle engine, nothing selected.
#include "mainwindow/IToolStateContext.h"

namespace lvbench {

struct BenchToolContext : mainwindow::IToolStateContext {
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

}  // namespace lvbench
