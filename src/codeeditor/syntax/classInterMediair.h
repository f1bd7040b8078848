#pragma once
// The relay through which the syntax objects below the manager reach it: they hold the
// relay, never the manager, so the model holds no reference back to its owner. The manager
// attaches itself and detaches when it goes or loads its groups anew.
#include <memory>

class classSyntaxManager;

class classInterMediair {
public:
    // The manager, or nullptr once it went.
    classSyntaxManager* GetManager() const { return m_manager; }
    void Attach(classSyntaxManager* manager) { m_manager = manager; }
    void Detach() { m_manager = nullptr; }

private:
    classSyntaxManager* m_manager = nullptr;
};

using SyntaxRelay = std::shared_ptr<classInterMediair>;

// The manager behind a relay, or nullptr.
inline classSyntaxManager* ManagerOf(const SyntaxRelay& relay) { return relay ? relay->GetManager() : nullptr; }
// The manager behind a relay; without one 91 is raised, as a call on Nothing does.
classSyntaxManager& RequireManager(const SyntaxRelay& relay);
