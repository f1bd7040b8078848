/*
 * Connects the tree's property commands to the dialog windows. Each Set or Get method passes its
 * arguments unchanged to a static function of one form class and hands back whatever that form
 * answers. No state is kept between calls, and nothing here looks at the recordset or at the
 * answer. Serves tells a caller which entries have such a method behind them.
 */
#include "dialogs/PropertyDialogs.h"

#include "dialogs/frmComponentProperties.h"
#include "dialogs/frmDatabaseProperties.h"
#include "dialogs/frmFolderProperties.h"
#include "dialogs/frmResourceProperties.h"
#include "dialogs/frmSaveAsComponent.h"
#include "dialogs/frmScriptProperties.h"
#include "dialogs/frmSetMultipleComponentProperties.h"
#include "dialogs/frmSetMultipleResourceProperties.h"
#include "dialogs/frmSetMultipleTemplateProperties.h"
#include "dialogs/frmTemplateProperties.h"

namespace dialogs {

// Answers false for an Entry not listed here, so a dialog added to this class needs its value in
// this list as well as its own forwarding method.
bool PropertyDialogs::Serves(Entry entry) const {
    return entry == Entry::Template || entry == Entry::Script || entry == Entry::Component || entry == Entry::Database ||
           entry == Entry::Resource || entry == Entry::Folder || entry == Entry::SaveAsComponent ||
           entry == Entry::MultipleTemplates || entry == Entry::MultipleComponents || entry == Entry::MultipleResources;
}

QString PropertyDialogs::SetTemplateProperties(std::int32_t lTemplateId, dao::Recordset& rs, bool bReadOnly) {
    return frmTemplateProperties::SetProperties(lTemplateId, rs, bReadOnly);
}

QString PropertyDialogs::SetScriptProperties(std::int32_t lScriptId, bool bReadOnly) {
    return frmScriptProperties::SetProperties(lScriptId, bReadOnly);
}

QString PropertyDialogs::SetComponentProperties(std::int32_t lCompId, dao::Recordset& rs, bool bReadOnly) {
    return frmComponentProperties::SetProperties(lCompId, rs, bReadOnly);
}

QString PropertyDialogs::SetDatabaseProperties(std::int32_t lDatabaseId, bool bAddNew) {
    return frmDatabaseProperties::SetProperties(lDatabaseId, bAddNew);
}

bool PropertyDialogs::SetResourceProperties(std::int32_t lId, dao::Recordset& rs, bool bReadOnly, bool bNew) {
    return frmResourceProperties::SetProperties(lId, rs, bReadOnly, bNew);
}

// Both reference arguments go straight to the form, so what it writes to them reaches the caller.
QString PropertyDialogs::SetFolderProperties(std::int32_t lFolderId, bool& bForceChangedToTrue, QString& sDefaultPath) {
    return frmFolderProperties::SetProperties(lFolderId, bForceChangedToTrue, sDefaultPath);
}
// lFolderId is handed on by reference too, so the caller's variable can come back changed.
QString PropertyDialogs::GetComponentName(std::int32_t& lFolderId) {
    return frmSaveAsComponent::GetComponentName(lFolderId);
}
void PropertyDialogs::SetMultipleTemplateProperties() { frmSetMultipleTemplateProperties::Show(); }
void PropertyDialogs::SetMultipleComponentProperties() { frmSetMultipleComponentProperties::Show(); }
void PropertyDialogs::SetMultipleResourceProperties() { frmSetMultipleResourceProperties::Show(); }

}  // namespace dialogs
