/*
 * Checks object names and finds free ones. CheckName looks only at the text, while NameIsDuplicate
 * and UniqueNameWithId search a table by IndexName. Those two change the table's index and move
 * its cursor, so a caller that needs its old row must go back itself.
 */
#include "tree/NameRule.h"

#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "store/ProjectObject.h"

namespace tree {

namespace {
// In the order they are tested.
const QString kRefused = QStringLiteral("%&!\\/|][()><}{ ,=:;*^$#@~`.-'\"");
}  // namespace

// Holds the same characters as kRefused in another order, but CheckName does not read it, so a
// change here does not reach the check.
const QString& NameCharacterList() {
    static const QString list = QStringLiteral(" '\"{}<>%()&![]\\/|=,.;:*&^$#@~`-");
    return list;
}

bool CheckName(const QString& sName, QString& sSuggestedName) {
    bool illegal = false;
    QString copy = sName;
    for (QChar c : kRefused) {
        // Tests read sName and removals go to the copy: "a-b.c" is refused and suggests "abc".
        if (!sName.contains(c)) continue;
        illegal = true;
        copy.remove(c);
    }
    if (const auto& project = GlobalRoutines::objProject()) {
        for (const QString& delimiter : {project->TagEnd(), project->TagStart()}) {
            // Every string contains the empty one, so an unset delimiter would otherwise refuse
            // every name.
            if (delimiter.isEmpty() || !sName.contains(delimiter)) continue;
            illegal = true;
            copy.remove(delimiter);
        }
    }
    if (sName.isEmpty()) illegal = true;
    sSuggestedName = copy;
    return !illegal;
}

bool NameIsDuplicate(dao::Recordset& objMiscTable, const QString& sNewName, const QString& sMyName) {
    objMiscTable.setIndex(QStringLiteral("IndexName"));
    objMiscTable.Seek(QStringLiteral("="), {sNewName});
    if (objMiscTable.NoMatch()) return false;
    // A hit carrying the object's own present name is no duplicate.
    return objMiscTable.Fields(QStringLiteral("Name")).AsText() != sMyName;
}

QString UniqueNameWithId(dao::Recordset& objTable, const QString& sBase, std::int32_t lId) {
    const QString first = sBase + QString::number(lId);
    const auto takenByAnother = [&](const QString& name) {
        objTable.setIndex(QStringLiteral("IndexName"));
        objTable.Seek(QStringLiteral("="), {name});
        if (objTable.NoMatch()) return false;
        // The rows of one name lie together in the index; the new row may be among them.
        for (; !objTable.Eof(); objTable.MoveNext()) {
            if (objTable.Fields(QStringLiteral("Name")).AsText().compare(name, Qt::CaseInsensitive) != 0) break;
            if (objTable.Fields(QStringLiteral("Id")).AsLong() != lId) return true;
        }
        return false;
    };
    QString name = first;
    // For base "Page" and Id 7 the tries are Page7, Page7_2, Page7_3 and so on.
    for (int n = 2; takenByAnother(name); ++n) name = first + QLatin1Char('_') + QString::number(n);
    return name;
}

}  // namespace tree
