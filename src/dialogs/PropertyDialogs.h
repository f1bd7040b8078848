/*
 * Declares the implementation of tree::IPropertyDialogs, so the tree can open property windows
 * without including their form classes. Serves answers whether an entry is handled, and the other
 * methods each lead to one dialog and return its text, its bool or nothing. The class has no
 * fields, so calls do not depend on each other.
 */
#pragma once
// The property dialogs behind the tree's commands.
#include "tree/IPropertyDialogs.h"

namespace dialogs {

class PropertyDialogs : public tree::IPropertyDialogs {
public:
    bool Serves(Entry entry) const override;
    QString SetTemplateProperties(std::int32_t lTemplateId, dao::Recordset& rs, bool bReadOnly) override;
    QString SetScriptProperties(std::int32_t lScriptId, bool bReadOnly) override;
    QString SetComponentProperties(std::int32_t lCompId, dao::Recordset& rs, bool bReadOnly) override;
    bool SetResourceProperties(std::int32_t lId, dao::Recordset& rs, bool bReadOnly, bool bNew) override;
    QString SetDatabaseProperties(std::int32_t lDatabaseId, bool bAddNew) override;
    QString SetFolderProperties(std::int32_t lFolderId, bool& bForceChangedToTrue, QString& sDefaultPath) override;
    QString GetComponentName(std::int32_t& lFolderId) override;
    void SetMultipleTemplateProperties() override;
    void SetMultipleComponentProperties() override;
    void SetMultipleResourceProperties() override;
};

}  // namespace dialogs
