/*
 * Turns a macro entry into a positioned components cursor, or null when any step of the way fails.
 */
#include "store/MacroKeys.h"

#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "store/EditLocks.h"

namespace GlobalRoutines {

dao::Recordset* SeekMacroComponent(lvengine::EngineProject& project, int index) {
    const QString entry = project.Macro(index);
    if (!entry.startsWith(QLatin1String("cId="))) return nullptr;
    bool ok = false;
    // "cId=12" gives 12; "cId=12x" fails the conversion and ends in null.
    const int id = entry.mid(4).toInt(&ok);
    if (!ok || id <= 0) return nullptr;
    const auto rs = project.ComponentsScan();
    if (!MiscInterfaceFunctions::SeekExistingRecord(*rs, id, false)) return nullptr;
    return rs.get();
}

}  // namespace GlobalRoutines
