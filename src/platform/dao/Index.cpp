/*
 * Holds an index definition, which can be changed while it was made from a name alone and is fixed
 * once made from an existing IndexInfo; setters then raise 3219. Column names and descending flags
 * are parallel lists and must grow together.
 */
#include "platform/dao/Index.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"

namespace dao {

namespace {
const QString kSource = QStringLiteral("DAO.Index");
}

Index::Index(const QString& name) { m_info.name = name; }

Index::Index(const IndexInfo& info) : m_info(info), m_appended(true) {}

void Index::checkDefinition() const {
    if (m_appended) DaoError::raise(3219, kSource);
}

void Index::setUnique(bool unique) {
    checkDefinition();
    m_info.unique = unique;
}

void Index::setPrimary(bool primary) {
    checkDefinition();
    m_info.primary = primary;
    // A primary index is also unique, but clearing primary later leaves unique set.
    if (primary) m_info.unique = true;
}

std::vector<std::shared_ptr<Field>> Index::Fields() const {
    std::vector<std::shared_ptr<Field>> fields;
    // Only the names are meaningful: every field is a new definition typed dbText, whatever the
    // table's column is.
    for (const QString& name : m_info.columns) fields.push_back(std::make_shared<Field>(name, dbText));
    return fields;
}

void Index::setFields(const QString& names) {
    checkDefinition();
    m_info.columns.clear();
    m_info.descending.clear();
    // "+Name; -Date" gives Name ascending and Date descending.
    for (QString name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        name = name.trimmed();
        const bool descending = name.startsWith(QLatin1Char('-'));
        if (name.startsWith(QLatin1Char('-')) || name.startsWith(QLatin1Char('+'))) name = name.mid(1).trimmed();
        m_info.columns << name;
        m_info.descending.push_back(descending);
    }
}

void Index::AppendField(const std::shared_ptr<Field>& field) {
    checkDefinition();
    m_info.columns << field->Name();
    m_info.descending.push_back(false);
}

}  // namespace dao
