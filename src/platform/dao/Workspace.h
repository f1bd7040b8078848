#pragma once
// A transaction scope over the databases opened through it. Its depth is counted here; a
// database joins at its first write inside a transaction and holds a savepoint for each
// level opened after it joined.
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace dao {

class Connection;
class Database;

class Workspace {
public:
    explicit Workspace(QString name);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    QString Name() const { return m_name; }

    // options: True or 1 opens the file exclusively. connect: "MS Access;pwd=..." and the like are accepted.
    std::shared_ptr<Database> OpenDatabase(const QString& name, const QVariant& options = false, bool readOnly = false,
                                           const QString& connect = QString());

    void BeginTrans();
    void CommitTrans(int options = 0);
    void Rollback();
    void Idle(int action = 0);
    void Close();

    int depth() const { return m_depth; }

    // For connections: joining at the first write, leaving when the last Database closes.
    void join(Connection* connection);
    void leave(Connection* connection);
    void forget(Connection* connection);
    void applyLockDelay(int milliseconds);

private:
    QString m_name;
    int m_depth = 0;
    std::vector<Connection*> m_joined;  // in join order
    std::vector<std::weak_ptr<Connection>> m_connections;
};

}  // namespace dao
