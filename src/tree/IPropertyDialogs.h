#pragma once
// The property dialogs the tree's commands open, one member per dialog. Each shows its window
// modally, writes the row itself on OK and answers as told at the member. The program sets
// the implementation; while it is unset, or while a member is not served, the commands that
// need it stay disabled.
#include <QString>
#include <cstdint>

namespace dao {
class Recordset;
}

namespace tree {

class IPropertyDialogs {
public:
    enum class Entry {
        Template,
        Script,
        Component,
        Resource,
        Database,
        Folder,
        SaveAsComponent,
        MultipleTemplates,
        MultipleComponents,
        MultipleResources,
    };
    virtual ~IPropertyDialogs() = default;

    // Whether the member of that dialog does its work; the others answer "nothing applied".
    virtual bool Serves(Entry entry) const = 0;

    // The name after OK; "" after Cancel, the close box, a failed save or a missing row.
    // rs is the Templates cursor the row is sought on; it stays on the row.
    virtual QString SetTemplateProperties(std::int32_t lTemplateId, dao::Recordset& rs, bool bReadOnly) = 0;
    virtual QString SetScriptProperties(std::int32_t lScriptId, bool bReadOnly) = 0;
    virtual QString SetComponentProperties(std::int32_t lCompId, dao::Recordset& rs, bool bReadOnly) = 0;
    // True when cancelled, closed or the row was not found; false after OK stored the changes.
    virtual bool SetResourceProperties(std::int32_t lId, dao::Recordset& rs, bool bReadOnly, bool bNew) = 0;
    virtual QString SetDatabaseProperties(std::int32_t lDatabaseId, bool bAddNew) = 0;
    // The folder's Name after the dialog; bForceChangedToTrue and sDefaultPath as stored after it.
    virtual QString SetFolderProperties(std::int32_t lFolderId, bool& bForceChangedToTrue, QString& sDefaultPath) = 0;
    // The new component's name ("" when cancelled) and its folder (0 for the section).
    virtual QString GetComponentName(std::int32_t& lFolderId) = 0;
    virtual void SetMultipleTemplateProperties() = 0;
    virtual void SetMultipleComponentProperties() = 0;
    virtual void SetMultipleResourceProperties() = 0;
};

// The implementation the program set, or null.
inline IPropertyDialogs*& propertyDialogsSlot() {
    static IPropertyDialogs* dialogs = nullptr;
    return dialogs;
}
inline IPropertyDialogs* propertyDialogs() { return propertyDialogsSlot(); }
inline void setPropertyDialogs(IPropertyDialogs* dialogs) { propertyDialogsSlot() = dialogs; }
// True when the dialog is there to open.
inline bool servesPropertyDialog(IPropertyDialogs::Entry entry) {
    return propertyDialogs() && propertyDialogs()->Serves(entry);
}

}  // namespace tree
