#pragma once
// What the main window asks of the project tree: building it for a project, its stored
// folder state, and the selection. The tree subsystem implements it; until it is there the
// main window skips these steps and keeps the tree's tools disabled.
#include <QString>
#include <cstdint>

namespace mainwindow {

class IProjectTree {
public:
    virtual ~IProjectTree() = default;

    // Clears and rebuilds the whole tree; with bShowGauge every object node adds 1 to
    // lGaugeValue and moves the loading gauge. False after the tree has shown its message.
    virtual bool InitTreeProject(bool bShowGauge, std::int32_t& lGaugeValue, bool bSyntax) = 0;
    // Stores which folders are expanded.
    virtual void SaveTreeState() = 0;
    virtual bool NodeExists(const QString& key) const = 0;
    // Opens the node of the key; an empty key reopens the current selection.
    virtual void ClickSelectedNode(const QString& key, bool bCodeFocus, bool bSelected) = 0;
    // The key of the selected node, "" when none is selected.
    virtual QString SelectedKey() const = 0;
    virtual void EnsureSelectedVisible() = 0;
};

}  // namespace mainwindow
