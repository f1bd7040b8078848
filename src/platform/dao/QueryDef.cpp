/*
 * Builds a stored query's description from its name, SQL and fields.
 */
#include "platform/dao/QueryDef.h"

namespace dao {

QueryDef::QueryDef(QString name, QString sql, std::vector<std::shared_ptr<Field>> fields)
    : m_name(std::move(name)), m_sql(std::move(sql)), m_fields(std::move(fields)) {}

}  // namespace dao
