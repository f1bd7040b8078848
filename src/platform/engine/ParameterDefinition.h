#pragma once
// One parameter of a template or component, with its one-line text form
// "Name;Description;Optional;ValueList;DefaultValue;SublistType".
#include <QString>
#include <memory>
#include <vector>

namespace lvengine {

class ParameterDefinition {
public:
    const QString& Name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    const QString& Description() const { return m_description; }
    void setDescription(const QString& v) { m_description = v; }
    int SublistType() const { return m_sublistType; }
    void setSublistType(int v) { m_sublistType = v; }
    // The user's values joined by "|".
    const QString& ValueList() const { return m_valueList; }
    void setValueList(const QString& v) { m_valueList = v; }
    // 0 required, 1 optional (a stored text may hold another number; readers skip it).
    int Optional() const { return m_optional; }
    void setOptional(int v) { m_optional = v; }
    const QString& DefaultValue() const { return m_defaultValue; }
    void setDefaultValue(const QString& v) { m_defaultValue = v; }

    // Always six fields.
    QString Dump() const;
    // Whether Dump() gives exactly this text (the form a stored text mostly holds), without
    // making it.
    bool DumpIs(QStringView text) const;
    // Missing fields are empty; fields 3 and 6 read as whole numbers (0 when empty or not a
    // number); fields after the sixth are ignored.
    void SetDump(QStringView text);

    // The definitions of a stored Parameters text: split at Chr(0), empty fields skipped.
    static std::vector<std::shared_ptr<ParameterDefinition>> ListFromText(const QString& parameters);

private:
    QString m_name;
    QString m_description;
    int m_sublistType = 0;
    QString m_valueList;
    int m_optional = 0;
    QString m_defaultValue;
};

}  // namespace lvengine
