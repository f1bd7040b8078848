#pragma once
// A stored query: the file's views.
#include "platform/dao/Field.h"

#include <QString>
#include <memory>
#include <vector>

namespace dao {

class QueryDef {
public:
    QueryDef(QString name, QString sql, std::vector<std::shared_ptr<Field>> fields);

    QString Name() const { return m_name; }
    int Type() const { return 0; }  // a select query
    QString SQL() const { return m_sql; }
    std::vector<std::shared_ptr<Field>> Fields() const { return m_fields; }

private:
    QString m_name;
    QString m_sql;
    std::vector<std::shared_ptr<Field>> m_fields;
};

}  // namespace dao
