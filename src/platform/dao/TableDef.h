#pragma once
// A table's definition: made by CreateTableDef and appended (CREATE TABLE), or read from the
// file's catalogue.
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"

#include <QString>
#include <memory>
#include <vector>

namespace dao {

class Database;

class TableDef {
public:
    explicit TableDef(const QString& name);
    // A table the file has.
    TableDef(std::shared_ptr<Database> database, std::shared_ptr<const TableInfo> table);

    QString Name() const { return m_name; }
    qint32 Attributes() const;
    int RecordCount() const;

    std::vector<std::shared_ptr<Field>> Fields() const { return m_fields; }
    std::shared_ptr<Field> Fields(const QString& name) const;
    std::shared_ptr<Field> CreateField(const QString& name, int type, int size = 0) const;
    void AppendField(const std::shared_ptr<Field>& field);

    std::vector<std::shared_ptr<Index>> Indexes() const { return m_indexes; }
    std::shared_ptr<Index> CreateIndex(const QString& name) const;
    // On an appended table the index is made at once.
    void AppendIndex(const std::shared_ptr<Index>& index);

    // For Database.TableDefs.Append.
    void create(std::shared_ptr<Database> database);

private:
    QString indexSql(const Index& index) const;

    QString m_name;
    std::shared_ptr<Database> m_database;  // set once appended
    std::vector<std::shared_ptr<Field>> m_fields;
    std::vector<std::shared_ptr<Index>> m_indexes;
};

}  // namespace dao
