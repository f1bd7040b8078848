#pragma once
// Small pieces the relation routines share: relation lists as texts and the sub-list types
// of one object's parameters.
#include <QHash>
#include <QString>
#include <memory>

namespace dao {
class Recordset;
}
namespace lvengine {
class EngineParser;
class EngineProject;
}

namespace relations {

// True when the list holds the entry whole (an entry "1" is not held by a list of "12").
bool HoldsEntry(const QString& list, const QString& entry, const QString& separator);
// Appends the entry unless the list holds it already.
void AddEntry(QString& list, const QString& entry, const QString& separator);

// The walks over tags' nested code take each level by a call of their own. Nested code
// parsed by the parser, standing inside `depth` tags (1 and more), that goes deeper than a
// run allows is refused as a run refuses it: a raised failure, "The tags are nested too
// deeply ...", which strikes the tag around it; the code's own tags (depth 0) are read.
void CheckNesting(const lvengine::EngineParser& parser, int depth);

// Every row of Templates (or Components), in the order of their ids: "Id", "Name", "Type"
// (templates only) and "MayHold", not 0 where the stored code may hold the text as the
// relation routines compare names (letter case ignored: the database tests the stored bytes)
// and for every external object, whose code is in its file. A row it holds 0 for does not
// hold the text; the others are read and looked at closer. Moves no cursor.
std::shared_ptr<dao::Recordset> RowsThatMayHold(lvengine::EngineProject& project, bool components, const QString& text);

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
