#pragma once
// A field: a column of a recordset's current row (or its edit buffer), or the definition of
// a column made by CreateField before it is appended to a table.
#include "platform/dao/Connection.h"

#include <QString>
#include <QVariant>

namespace dao {

class Recordset;

class Field {
public:
    // A definition, as CreateField makes it.
    Field(const QString& name, int type, int size = 0);
    // A column of a recordset.
    Field(Recordset* owner, int index, ColumnInfo info);

    QString Name() const { return m_info.name; }
    int Type() const { return m_info.type; }
    int Size() const { return m_info.size; }
    qint32 Attributes() const;
    bool Required() const { return m_info.required; }
    bool AllowZeroLength() const { return m_info.allowZeroLength; }
    QString DefaultValue() const;

    // Settable before the field is appended.
    void setAttributes(qint32 attributes);
    void setRequired(bool required);
    void setAllowZeroLength(bool allow);
    void setDefaultValue(const QString& value);

    // The value of the current row or of the edit buffer; Null is QVariant().
    QVariant Value() const;
    void setValue(const QVariant& value);

    // Byte length (binary) or UTF-16 length (text) of the value, and a piece of it.
    qint64 FieldSize() const;
    QVariant GetChunk(qint64 offset, qint64 count) const;

    // The system's one conversion: Null gives "", 0, False; Booleans "True"/"False".
    QString AsText() const;
    qint32 AsLong() const;
    bool AsBool() const;

    const ColumnInfo& info() const { return m_info; }

    // A stored value as this field's type gives it, and a value to store.
    static QVariant fromStorage(const ColumnInfo& column, const QVariant& stored);
    static QVariant toStorage(const ColumnInfo& column, const QVariant& value, const QString& source);

private:
    void checkDefinition() const;

    ColumnInfo m_info;
    Recordset* m_owner = nullptr;
    int m_index = -1;
    QString m_defaultText;
};

}  // namespace dao
