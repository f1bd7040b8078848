#pragma once
// What the main window asks of the object panes: releasing the object in use (saving it),
// locking the edit pane, taking the selected object into use, the parameter list's commands
// and the commands of the File, Edit, Insert and Format menus that act on the object in the
// edit pane. The panes subsystem implements it; until it is there no object is ever brought
// into use.
#include "mainwindow/ISeam.h"
#include "platform/engine/EngineParameterList.h"

#include <QString>
#include <memory>

namespace dao {
class Recordset;
}

namespace mainwindow {

class IObjectPanes : public ISeam {
public:
    static const QStringList& CommandKeys() {
        static const QStringList keys = {
            "mnuFileReleaseWithoutSave", "mnuFileSaveCurrentObject", "mnuFileReleaseCurrent", "mnuFileReleaseAll",
            "mnuEditUnlockEditPane", "mnuEditResetResourceHeightAndWidth", "mnuEditParameterProperties",
            "mnuEditDeleteParameter", "mnuInsertParameter", "mnuFormatBold", "mnuFormatItalic",
            "mnuFormatUnderline"};
        return keys;
    }

    // Saves (bSave) and releases the object in use; bKeepOpen keeps it in use after saving.
    // False when the object could not be saved (the panes have told the user why).
    virtual bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) = 0;
    // The edit pane becomes read-only until an object is brought into use.
    virtual void LockInput() = 0;
    // Takes the selected object into use for the change named by eUnlockObject (1 code, 4
    // parameters, ...); False after telling the user why not.
    virtual bool UseSelectedObject(int eUnlockObject) = 0;
    // Takes the selected object into use with its edit lock (refused, with the reason shown,
    // while another run holds it or after it was deleted).
    virtual void BringInToUse() {}

    // The parameter list of the pane: its number of items, and its commands. objTable is
    // the project's Templates or Components table.
    virtual int ParameterCount() const = 0;
    virtual void EditCutParameter() = 0;
    virtual void CopyParameter() = 0;
    virtual void EditPasteParameter() = 0;
    virtual void EditDeleteParameter(const std::shared_ptr<dao::Recordset>& objTable) = 0;
    virtual void EditParameterProperties(const std::shared_ptr<dao::Recordset>& objTable) = 0;
    virtual void EditAddParameter(const std::shared_ptr<dao::Recordset>& /*objTable*/) {}
    // The parameter with the list key sKey becomes the selected item and its properties open
    // as a double-click on it would; nothing when the list has no such item.
    virtual void OpenParameterProperties(const QString& /*sKey*/) {}

    // The commands, called only for keys the panes serve.
    virtual void FileReleaseWithoutSave() {}
    virtual void FileReleaseCurrent() {}
    virtual void FileReleaseAll() {}
    virtual void EditUnlockEditPane() {}
    virtual void ResetResourceSize() {}
    // sFormat "bold", "italic" or "underline", by the checked state of its tool.
    virtual void FormatComments(const QString& /*sFormat*/) {}
    // A key for the template comments box (bResourceComments False) or the resource
    // comments box, as its own key-down handler takes it (Ctrl+B: bold).
    virtual void CommentsKeyDown(bool /*bResourceComments*/, int /*keyCode*/, int /*shift*/) {}

    // Publishing and debugging.
    // An object is in use (bObjectInUse).
    virtual bool ObjectInUse() const { return false; }
    // The tree key of the object the template pane shows (the code editor's Tag).
    virtual QString CodeTag() const { return {}; }
    // The picture of "mnuEditUnlockEditPane" follows the pane's lock.
    virtual void SetBringIntoUseImage() {}
    // The pane's title picture shows the imlMain image of the key.
    virtual void SetTitlePicture(const QString& /*imageKey*/) {}

    // The tree's selection: the template, publication script or component ("tId=", "cId=")
    // or the resource ("pId=") shown read-only in its pane, recorded in the object history.
    // False when there is no pane for it.
    virtual bool ShowTemplateComponent(const QString& /*sKey*/, bool /*bSuspendMessages*/) { return false; }
    virtual bool ShowResource(const QString& /*sKey*/) { return false; }
    // The "Enter Parameters" dialog for a Parameters text, pre-filled with the remembered
    // values: the values entered, or null when it was cancelled or closed.
    virtual std::shared_ptr<lvengine::ParameterDictionary> GetParameters(
        const QString& /*sParamList*/, const lvengine::ParameterDictionary* /*remembered*/) {
        return {};
    }
};

}  // namespace mainwindow
