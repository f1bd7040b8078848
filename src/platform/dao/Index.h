#pragma once
// An index of a table: its Jet name, key fields in order (with their direction), Unique, Primary.
#include "platform/dao/Field.h"

#include <QString>
#include <memory>
#include <vector>

namespace dao {

class Index {
public:
    explicit Index(const QString& name);
    // An index the table has.
    explicit Index(const IndexInfo& info);

    QString Name() const { return m_info.name; }
    bool Unique() const { return m_info.unique; }
    bool Primary() const { return m_info.primary; }
    void setUnique(bool unique);
    void setPrimary(bool primary);

    // The key fields in key order.
    std::vector<std::shared_ptr<Field>> Fields() const;
    // Names separated by ";", each with an optional "+" or "-" (descending) in front.
    void setFields(const QString& names);
    void AppendField(const std::shared_ptr<Field>& field);

    const IndexInfo& info() const { return m_info; }
    bool appended() const { return m_appended; }

private:
    void checkDefinition() const;

    IndexInfo m_info;
    bool m_appended = false;
};

}  // namespace dao
