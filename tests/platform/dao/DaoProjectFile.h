#pragma once
// A project file in a temporary folder with the tables the program reads and writes
// (Templates, Components, Resources), made as the engine's project object makes them.
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace lvtest {

class DaoProjectFile {
public:
    DaoProjectFile();
    ~DaoProjectFile();

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    dao::Database& db() { return *m_db; }
    std::shared_ptr<dao::Database> database() { return m_db; }

    // Adds a row outside any transaction; returns its Id.
    int addRow(const QString& table, const QVariantMap& values);
    // A table-type recordset with the index set.
    std::shared_ptr<dao::Recordset> table(const QString& name, const QString& index = QStringLiteral("IndexId"));
    // The stored value of one field, read through a fresh statement.
    QVariant stored(const QString& table, int id, const QString& field);

    static void createProjectTables(dao::Database& db);
    // Damages a file as a failing disk does: the first page of the named table or index is
    // overwritten with bytes of no meaning. False when the name or the file is not found.
    static bool OverwritePageOf(const QString& path, const QString& name);

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::shared_ptr<dao::Database> m_db;
};

}  // namespace lvtest
