#pragma once
// The one table from a tool's key to the operation it runs. A key of a subsystem that is not
// part of the program yet is listed as pending: it runs nothing and its tool stays disabled.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform::toolbars {
class Tool;
}

namespace mainwindow {

class CommandDispatcher {
public:
    using Handler = std::function<void(platform::toolbars::Tool&)>;

    // settingToolState: True while a tool's state is set from code; no command runs then.
    explicit CommandDispatcher(std::function<bool()> settingToolState);

    void Add(const QString& key, Handler handler);
    void AddPending(const QStringList& keys);
    // Runs for every key that starts with the prefix, after the key's own handler.
    void AddPrefix(const QString& prefix, Handler handler);

    bool HasHandler(const QString& key) const { return m_handlers.contains(key); }
    bool IsPending(const QString& key) const { return m_pending.contains(key); }
    QStringList PendingKeys() const { return m_pending; }

    // The tool-click handler: the key's handler, then the prefix rules; failures are dropped.
    void ToolClick(platform::toolbars::Tool& tool) const;

private:
    std::function<bool()> m_settingToolState;
    QHash<QString, Handler> m_handlers;
    QStringList m_pending;
    std::vector<std::pair<QString, Handler>> m_prefixes;
};

}  // namespace mainwindow
