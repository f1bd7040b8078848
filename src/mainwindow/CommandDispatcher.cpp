#include "mainwindow/CommandDispatcher.h"

#include "platform/toolbars/Tool.h"
#include "platform/ui/Error.h"

namespace mainwindow {

CommandDispatcher::CommandDispatcher(std::function<bool()> settingToolState)
    : m_settingToolState(std::move(settingToolState)) {}

void CommandDispatcher::Add(const QString& key, Handler handler) { m_handlers.insert(key, std::move(handler)); }

void CommandDispatcher::AddPending(const QStringList& keys) { m_pending += keys; }

void CommandDispatcher::AddPrefix(const QString& prefix, Handler handler) {
    m_prefixes.emplace_back(prefix, std::move(handler));
}

void CommandDispatcher::ToolClick(platform::toolbars::Tool& tool) const {
    if (m_settingToolState && m_settingToolState()) return;
    QString key;
    platform::tryStep([&] { key = tool.ID(); });
    if (const auto it = m_handlers.constFind(key); it != m_handlers.constEnd()) platform::tryStep([&] { (*it)(tool); });
    for (const auto& [prefix, handler] : m_prefixes)
        if (key.startsWith(prefix)) platform::tryStep([&] { handler(tool); });
}

}  // namespace mainwindow
