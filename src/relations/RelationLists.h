#pragma once
// Small pieces the relation routines share: relation lists as texts and the sub-list types
// of one object's parameters.
#include <QHash>
#include <QString>
#include <QStringView>
#include <functional>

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

// Where the name first stands in the text from `from` (0 or more) on, letter case ignored:
// what QString::indexOf(name, from, Qt::CaseInsensitive) gives, found faster for a name of
// ASCII characters (of the characters beyond ASCII only U+017F and U+212A fold to ASCII
// letters, "s" and "k").
qsizetype IndexOfName(QStringView text, QStringView name, qsizetype from);

// The walks over tags' nested code take each level by a call of their own. Nested code
// parsed by the parser, standing inside `depth` tags (1 and more), that goes deeper than a
// run allows is refused as a run refuses it: a raised failure, "The tags are nested too
// deeply ...", which strikes the tag around it; the code's own tags (depth 0) are read.
void CheckNesting(const lvengine::EngineParser& parser, int depth);
// The same for code not parsed: what a parse of it would find is walked only where the code
// is long enough to hold that many tags.
void CheckNesting(const QString& code, const QString& tagStart, const QString& tagEnd, int depth);

// Walks every row of Templates (or Components) in the order of their ids, a batch at a time,
// handing each to `each` with its "Id", "Name", "Type" (templates only), "IsExternal" and
// "Code": the stored code where it may hold the name as the relation routines compare names
// (letter case ignored, not run on into a longer name; tested by the database on the stored
// bytes), Null where it certainly does not; an external object, whose code is in its file,
// always comes with it. An empty name lets every code through. `each` returns false to stop
// the walk. Moves no cursor.
void ForRowsThatMayHold(lvengine::EngineProject& project, bool components, const QString& name,
                        const std::function<bool(dao::Recordset& row)>& each);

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
