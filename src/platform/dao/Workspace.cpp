#include "platform/dao/Workspace.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"

#include <sqlite3.h>

namespace dao {

namespace {
const QString kSource = QStringLiteral("DAO.Workspace");
constexpr int kMaxDepth = 5;  // Jet's limit
}  // namespace

Workspace::Workspace(QString name) : m_name(std::move(name)) {}

Workspace::~Workspace() {
    try {
        Close();
    } catch (const platform::Error&) {
    }
    for (const auto& weak : m_connections)
        if (auto c = weak.lock()) c->setWorkspace(nullptr);
}

std::shared_ptr<Database> Workspace::OpenDatabase(const QString& name, const QVariant& options, bool readOnly,
                                                  const QString& connect) {
    const QString path = DBEngine::cleanPath(name);
    const bool exclusive = options.toInt() != 0 || options.toBool();
    std::erase_if(m_connections, [](const std::weak_ptr<Connection>& w) { return w.expired(); });
    for (const auto& weak : m_connections) {
        auto shared = weak.lock();
        if (!shared || shared->path() != path) continue;
        // Opened again in this workspace: the one connection serves both.
        if (exclusive && !shared->exclusive()) DaoError::raise(3045, kSource, path);
        return std::make_shared<Database>(shared, readOnly, connect);
    }
    auto connection = Connection::open(path, this, exclusive, false);
    m_connections.push_back(connection);
    return std::make_shared<Database>(connection, readOnly, connect);
}

void Workspace::BeginTrans() {
    if (m_depth >= kMaxDepth) DaoError::raise(3003, kSource);
    const int level = m_depth + 1;
    for (Connection* c : m_joined) c->exec(QStringLiteral("SAVEPOINT lv_%1").arg(level), kSource, 3218);
    m_depth = level;
}

void Workspace::CommitTrans(int) {
    // dbForceOSFlush needs nothing more: every commit is synced (synchronous=FULL).
    if (m_depth == 0) DaoError::raise(3034, kSource);
    const int k = m_depth;
    for (Connection* c : std::vector<Connection*>(m_joined)) {
        const int j = c->joinLevel();
        if (k > j) {
            c->exec(QStringLiteral("RELEASE lv_%1").arg(k), kSource, 3046);
        } else if (j > 1) {
            c->setJoinLevel(k - 1);
        } else {
            // A busy commit stops here: the depth and the databases not yet committed stay as they are.
            c->exec(QStringLiteral("COMMIT"), kSource, 3046);
            c->setJoinLevel(0);
            std::erase(m_joined, c);
        }
    }
    m_depth = k - 1;
}

void Workspace::Rollback() {
    if (m_depth == 0) DaoError::raise(3034, kSource);
    const int k = m_depth;
    for (Connection* c : std::vector<Connection*>(m_joined)) {
        // SQLite ends a transaction itself on some failures (a full disk, an I/O error): then
        // there is nothing left to roll back, and the failure that ended it is the one to tell.
        const bool ended = sqlite3_get_autocommit(c->handle()) != 0;
        if (!ended && k > c->joinLevel()) {
            c->exec(QStringLiteral("ROLLBACK TO lv_%1").arg(k), kSource, 3218);
            c->exec(QStringLiteral("RELEASE lv_%1").arg(k), kSource, 3218);
        } else {
            c->resetStatements();
            if (!ended) c->exec(QStringLiteral("ROLLBACK"), kSource, 3218);
            c->setJoinLevel(0);
            std::erase(m_joined, c);
        }
        // Rows restored by the rollback are read again at the next read, layouts too.
        c->noteChange();
        c->rolledBack();
    }
    m_depth = k - 1;
}

void Workspace::Idle(int action) {
    for (const auto& weak : m_connections) {
        auto c = weak.lock();
        if (!c) continue;
        if (action & dbRefreshCache) c->refreshRecordsets();
        c->resetStatements();
    }
}

void Workspace::Close() {
    while (m_depth > 0) Rollback();
}

void Workspace::applyLockDelay(int milliseconds) {
    for (const auto& weak : m_connections)
        if (auto c = weak.lock()) c->setBusyTimeout(milliseconds);
}

void Workspace::join(Connection* connection) { m_joined.push_back(connection); }

void Workspace::leave(Connection* connection) {
    if (connection->joinLevel() > 0) {
        connection->resetStatements();
        sqlite3_exec(connection->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        connection->setJoinLevel(0);
        connection->noteChange();
    }
    std::erase(m_joined, connection);
}

void Workspace::forget(Connection* connection) {
    leave(connection);
    std::erase_if(m_connections, [&](const std::weak_ptr<Connection>& w) {
        auto c = w.lock();
        return !c || c.get() == connection;
    });
}

}  // namespace dao
