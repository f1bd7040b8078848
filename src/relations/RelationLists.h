#pragma once
// Small pieces the relation routines share: relation lists as texts and the sub-list types
// of one object's parameters.
#include <QHash>
#include <QString>

namespace dao {
class Recordset;
}

namespace relations {

// True when the list holds the entry whole (an entry "1" is not held by a list of "12").
bool HoldsEntry(const QString& list, const QString& entry, const QString& separator);
// Appends the entry unless the list holds it already.
void AddEntry(QString& list, const QString& entry, const QString& separator);

// The sub-list types of the parameters of the object named in the cursor (moved to it by
// its name index), read once; names ignore letter case. An object that is not there, or
// any failure, gives no parameters.
class ParameterTypes {
public:
    ParameterTypes(dao::Recordset& cursor, const QString& objectName);
    // 0 for a name that is not a parameter.
    int SublistType(const QString& parameterName) const;
    bool IsEmpty() const { return m_types.isEmpty(); }

private:
    QHash<QString, int> m_types;  // by the case-folded name; the first definition wins
};

}  // namespace relations
