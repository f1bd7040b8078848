/*
 * Keeps the ordered entries behind a menu tool and runs the owner's callback after each change, so
 * that the shown menu can follow.
 */
#include "platform/toolbars/ToolMenu.h"

#include "platform/ui/Error.h"

#include <algorithm>

namespace platform::toolbars {

namespace {
const QString kSource = QStringLiteral("MainToolbars.Menu");
}

ToolMenu::ToolMenu(std::function<bool(const QString&)> exists, std::function<void()> changed)
    : m_exists(std::move(exists)), m_changed(std::move(changed)) {}

void ToolMenu::Clear() {
    m_entries.clear();
    m_changed();
}

void ToolMenu::Add(const QString& toolId, const QString& captionOverride) {
    // Checked before the list is touched, so a refused id leaves the entries as they were and runs
    // no callback.
    if (!toolId.isEmpty() && !m_exists(toolId))
        throw Error(err::ElementNotFound, kSource, QStringLiteral("Element not found: %1").arg(toolId));
    m_entries.push_back({toolId, captionOverride});
    m_changed();
}

const MenuEntry& ToolMenu::Item(int index) const {
    if (index < 1 || index > Count()) throw Error(err::IndexOutOfBounds, kSource, QStringLiteral("Index out of bounds"));
    return m_entries[static_cast<std::size_t>(index - 1)];
}

void ToolMenu::removeTool(const QString& toolId) {
    const auto before = m_entries.size();
    std::erase_if(m_entries, [&](const MenuEntry& e) { return e.toolId == toolId; });
    // The size tells whether an entry went; without a match the callback does not run.
    if (m_entries.size() != before) m_changed();
}

}  // namespace platform::toolbars
