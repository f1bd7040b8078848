#pragma once
// A content database that is an SQLite file, read through the DAO layer.
#include "platform/engine/EngineContentSource.h"

#include <memory>

namespace dao {
class Database;
}

namespace lvengine {

class EngineSqliteSource : public EngineContentSource {
public:
    explicit EngineSqliteSource(std::shared_ptr<dao::Database> db);
    // Closes the database.
    ~EngineSqliteSource() override;

    QString quoted(const QString& name) const override;
    QString primaryKey(const QString& table) override;
    Result select(const QString& sql, const QVariantList& params, int maxRows) override;

private:
    std::shared_ptr<dao::Database> m_db;
};

}  // namespace lvengine
