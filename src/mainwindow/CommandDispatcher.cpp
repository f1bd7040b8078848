/*
 * Stores handlers by key and runs them on a tool click. Whether a key is pending is worked out
 * afresh at each question, so a subsystem that comes or goes takes effect without registering
 * anything again.
 */
#include "mainwindow/CommandDispatcher.h"

#include "platform/toolbars/Tool.h"
#include "platform/ui/Error.h"

namespace mainwindow {

CommandDispatcher::CommandDispatcher(std::function<bool()> settingToolState)
    : m_settingToolState(std::move(settingToolState)) {}

void CommandDispatcher::Add(const QString& key, Handler handler) {
    m_handlers.insert(key, std::move(handler));
    // Drops the question of an earlier registration, which would otherwise keep the key pending.
    m_served.remove(key);
}

void CommandDispatcher::Add(const QString& key, Served served, Handler handler) {
    m_handlers.insert(key, std::move(handler));
    m_served.insert(key, std::move(served));
}

void CommandDispatcher::AddPrefix(const QString& prefix, Handler handler) {
    m_prefixes.emplace_back(prefix, std::move(handler));
}

bool CommandDispatcher::IsPending(const QString& key) const {
    bool held = false;
    // A rule that throws leaves held False and does not block the key.
    if (m_held) platform::tryStep([&] { held = m_held(key); });
    if (held) return true;
    const auto it = m_served.constFind(key);
    if (it == m_served.constEnd()) return false;
    // A question that throws counts as not served, so the key stays pending.
    bool served = false;
    platform::tryStep([&] { served = (*it)(); });
    return !served;
}

QStringList CommandDispatcher::PendingKeys() const {
    QStringList keys;
    for (auto it = m_handlers.constBegin(); it != m_handlers.constEnd(); ++it)
        if (IsPending(it.key())) keys << it.key();
    keys.sort();
    return keys;
}

void CommandDispatcher::ToolClick(platform::toolbars::Tool& tool) const {
    if (m_settingToolState && m_settingToolState()) return;
    QString key;
    platform::tryStep([&] { key = tool.ID(); });
    if (const auto it = m_handlers.constFind(key); it != m_handlers.constEnd() && !IsPending(key))
        platform::tryStep([&] { (*it)(tool); });
    // Prefix rules run in the order added, even when the key's own handler is missing, pending or
    // has failed.
    for (const auto& [prefix, handler] : m_prefixes)
        if (key.startsWith(prefix)) platform::tryStep([&, &handler = handler] { handler(tool); });
}

}  // namespace mainwindow
