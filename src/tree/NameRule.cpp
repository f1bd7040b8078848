#include "tree/NameRule.h"

#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "store/ProjectObject.h"

namespace tree {

namespace {
// In the order they are tested.
const QString kRefused = QStringLiteral("%&!\\/|][()><}{ ,=:;*^$#@~`.-'\"");
}  // namespace

const QString& NameCharacterList() {
    static const QString list = QStringLiteral(" '\"{}<>%()&![]\\/|=,.;:*&^$#@~`-");
    return list;
}

bool CheckName(const QString& sName, QString& sSuggestedName) {
    bool illegal = false;
    QString copy = sName;
    for (QChar c : kRefused) {
        if (!sName.contains(c)) continue;
        illegal = true;
        copy.remove(c);
    }
    if (const auto& project = GlobalRoutines::objProject()) {
        for (const QString& delimiter : {project->TagEnd(), project->TagStart()}) {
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
    return objMiscTable.Fields(QStringLiteral("Name")).AsText() != sMyName;
}

}  // namespace tree
