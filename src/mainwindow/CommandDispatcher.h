#pragma once
// The one table from a tool's key to the operation it runs. A key that a hosted subsystem
// carries out is bound with the question whether that subsystem serves it now: while it
// does not, the key is pending, runs nothing and its tool stays disabled.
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
    using Served = std::function<bool()>;

    // settingToolState: True while a tool's state is set from code; no command runs then.
    explicit CommandDispatcher(std::function<bool()> settingToolState);

    // A key of the window's own, always live.
    void Add(const QString& key, Handler handler);
    // A key live only while served() answers True.
    void Add(const QString& key, Served served, Handler handler);
    // Runs for every key that starts with the prefix, after the key's own handler.
    void AddPrefix(const QString& prefix, Handler handler);

    // Keys held back for now whoever serves them (the writing commands of a project open
    // read-only): pending like a key nobody serves.
    void setHeldRule(std::function<bool(const QString&)> held) { m_held = std::move(held); }

    bool HasHandler(const QString& key) const { return m_handlers.contains(key); }
    bool IsPending(const QString& key) const;
    // The keys that are pending now, derived from the subsystems set.
    QStringList PendingKeys() const;
    QStringList Keys() const { return m_handlers.keys(); }

    // The tool-click handler: the key's handler unless it is pending, then the prefix rules;
    // failures are dropped.
    void ToolClick(platform::toolbars::Tool& tool) const;

private:
    std::function<bool()> m_settingToolState;
    QHash<QString, Handler> m_handlers;
    QHash<QString, Served> m_served;
    std::function<bool(const QString&)> m_held;
    std::vector<std::pair<QString, Handler>> m_prefixes;
};

}  // namespace mainwindow
