#include "dialogs/FolderChanges.h"

#include "dialogs/ObjectEditLock.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/MiscInterfaceFunctions.h"

namespace dialogs {

namespace MIF = MiscInterfaceFunctions;

FolderValues ReadFolder(dao::Recordset& rs) {
    return {rs.Fields(QStringLiteral("Name")).AsText(), rs.Fields(QStringLiteral("DefaultPath")).AsText(),
            rs.Fields(QStringLiteral("ForceMembers")).AsBool()};
}

bool ApplyFolderChanges(dao::Recordset& rs, std::int32_t id, const FolderValues& asRead, const FolderValues& entered) {
    if (BeginPropertiesEdit(rs, id, false) != MIF::LockRetryDone) return false;
    try {
        if (ReadFolder(rs) != asRead) {
            // Another run changed the folder since the dialog read it: its work stays.
            MIF::CancelRecordEdit(rs);
            ShowSetPropertiesFailure(MIF::LockRetryDeletedOrChanged);
            return false;
        }
        rs.Fields(QStringLiteral("Name")).setValue(entered.name);
        rs.Fields(QStringLiteral("DefaultPath")).setValue(entered.defaultPath);
        rs.Fields(QStringLiteral("ForceMembers")).setValue(!entered.defaultPath.isEmpty() && entered.forceMembers);
    } catch (const std::exception&) {
        MIF::CancelRecordEdit(rs);
        platform::ui::MsgBox(QStringLiteral("An error occured while setting the properties.\r\n") +
                                 platform::errorFromException(std::current_exception()).description(),
                             platform::ui::mb::Exclamation, platform::ui::ProductTitle());
        return false;
    }
    return EndPropertiesEdit(rs) == MIF::LockRetryDone;
}

bool ForceChangedToTrue(const FolderValues& before, const FolderValues& after) {
    return after.forceMembers && (after.defaultPath != before.defaultPath || !before.forceMembers);
}

}  // namespace dialogs
