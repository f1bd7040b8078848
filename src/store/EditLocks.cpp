#include "store/EditLocks.h"

#include "platform/dao/Field.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/classApplicationSettings.h"

namespace GlobalRoutines {

bool IsObjectLocked(dao::Recordset& rs, bool bShowMessage, bool bOwn) {
    QString holder, user;
    try {
        holder = rs.Fields(QStringLiteral("UserProcessId")).AsText();
        if (holder.isEmpty()) return false;
        if (!objApplicationSettings) return true;
        if (holder == objApplicationSettings->sSessionId) return bOwn;
        user = rs.Fields(QStringLiteral("UserName")).AsText();
    } catch (const std::exception&) {
        return true;
    }
    if (bShowMessage)
        platform::ui::MsgBox(QStringLiteral("This object is currently edited by ") + user,
                             platform::ui::mb::Information, platform::ui::ProductTitle());
    return !bOwn;
}

}  // namespace GlobalRoutines
