#pragma once
// The ordered entries of a menu or pop-up tool. Every change rebuilds the shown menu.
#include "platform/toolbars/ToolDefs.h"

#include <functional>
#include <vector>

namespace platform::toolbars {

class ToolMenu {
public:
    // exists tells whether a tool id is known; changed runs after every change.
    ToolMenu(std::function<bool(const QString&)> exists, std::function<void()> changed);

    void Clear();
    // Appends a tool (35601 for an unknown id) or, with an empty id, a separator.
    void Add(const QString& toolId, const QString& captionOverride = QString());
    int Count() const { return static_cast<int>(m_entries.size()); }
    // The entry at a position from 1 (35600 out of range).
    const MenuEntry& Item(int index) const;
    const std::vector<MenuEntry>& entries() const { return m_entries; }
    // Drops every entry of a tool that goes away.
    void removeTool(const QString& toolId);

private:
    std::vector<MenuEntry> m_entries;
    std::function<bool(const QString&)> m_exists;
    std::function<void()> m_changed;
};

}  // namespace platform::toolbars
