#pragma once
// What the project tree asks of the window that hosts it and, through that window, of the
// other subsystems: the tools (single tools and the fixed groups), the tool-bar manager's
// drawing, the loading gauge, the start-up screens, backups, status panels and focus; the
// object panes, the syntax manager's keywords, the table view, the search scope and the
// publish tools. The main window implements it; a step whose subsystem is missing does
// nothing (the defaults here).
#include <QString>
#include <cstdint>
#include <memory>

namespace dao {
class Recordset;
}
namespace lvengine {
class EngineTemplates;
}

namespace tree {

class ITreeHost {
public:
    virtual ~ITreeHost() = default;

    // Tools of the tool-bar manager by command key; a pending command is never enabled.
    virtual void EnableMenu(const QString& sId, bool bState) = 0;
    void DisableMenu(const QString& sId) { EnableMenu(sId, false); }
    virtual void DisableWizards(bool bAll) = 0;
    virtual void DisableParamButtons() = 0;
    virtual void DisableGenerate() = 0;
    virtual void EnableResourceButtons() = 0;
    virtual void DisableResourceButtons() = 0;
    virtual void EnablePublishAgain() = 0;
    virtual void EnableCopyPaste(const QString& sNodeKey) = 0;
    virtual void EnableCopyPasteList() = 0;
    virtual void EnableTemplateTextButtons() = 0;
    virtual void DisableFormattingButtons() = 0;
    virtual void SetToolbarRedraw(bool bRedraw) = 0;

    // The loading gauge's position; the start-up window and gauge closed before a message.
    virtual void SetLoadingGauge(std::int32_t& lValue) = 0;
    virtual void CloseStartupScreens() = 0;
    // A dated backup of the project database; True when it was made.
    virtual bool BackupProject(bool bShowMessage) = 0;
    // A status panel ("published", "user") emptied of text and picture.
    virtual void ClearPanel(const QString& sKey) = 0;
    // Focus to the code editor when it can take it.
    virtual void FocusCodeEditor() = 0;
    // The object list's focus, when it is shown.
    virtual void FocusObjectList() {}

    // The password a content database that is the project database itself must carry.
    virtual QString ProjectDatabasePassword() const { return QString(); }

    // The engine object (its breakpoints), null while there is none, and whether it publishes.
    virtual lvengine::EngineTemplates* Engine() const = 0;
    virtual bool EngineRunning() const = 0;

    // The main code editor's text emptied.
    virtual void ClearCodeEditor() {}
    // The syntax manager's keywords of the project's objects.
    virtual void ResetLumivardeKeysets() {}
    virtual void AddTemplateScript(const QString& sName, const QString& sDescription, bool bTemplate,
                                   bool bServerScript, std::int32_t lId) {}
    virtual void AddComponent(const QString& sName, bool bExternal, const QString& sParameters,
                              const QString& sDescription, std::int32_t lId) {}
    virtual void AddResource(const QString& sName, bool bLinked, std::int32_t lId) {}
    virtual void AddDatabase(const QString& sName, bool bODBC, std::int32_t lId) {}
    virtual void ModifyTemplateScript(const QString& sOldName, const QString& sNewName, const QString& sDescription,
                                      bool bTemplate, bool bServerScript, std::int32_t lId) {}
    virtual void ModifyComponent(const QString& sOldName, const QString& sNewName, bool bExternal,
                                 const QString& sParameters, const QString& sDescription, std::int32_t lId) {}
    virtual void ModifyResource(const QString& sOldName, const QString& sNewName, bool bLinked, std::int32_t lId) {}
    virtual void ModifyDatabase(const QString& sOldName, const QString& sNewName, bool bODBC, std::int32_t lId) {}
    virtual void RemoveTemplate(const QString& sName, bool bTemplate) {}
    virtual void RemoveComponent(const QString& sName) {}
    virtual void RemoveResource(const QString& sName) {}

    // "Delete Object" asked about the selected node; True when the user chose Delete.
    virtual bool ConfirmDeleteObject() = 0;
    // A content database to its bin through the table view (lId 0: the selected node's);
    // while the table view does not serve it, databases are not deleted.
    virtual bool ServesRemoveDatabase() const { return false; }
    virtual void RemoveDatabase(std::int32_t lId, bool bFromlvwRoot, bool bPrompt) {}
    // File > Backup Project, the project reloaded with its tree afterwards; True when the
    // backup was made. Edit > Refresh.
    virtual bool FileBackupProject() = 0;
    virtual void EditRefresh() = 0;

    // The object panes. Without them the object list is the only right-hand pane and no
    // object is ever in use.
    virtual void ShowTemplateSection() {}
    virtual void HideTemplateSection() {}
    virtual void HideResourceSection() {}
    virtual void ShowRootSection() {}
    virtual bool ObjectInUse() const { return false; }
    virtual QString ObjectInUseKey() const { return QString(); }
    virtual bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) { return true; }
    virtual bool ReleaseInProgress() const { return false; }
    // Takes the selected object into use for a change (0: its name); False when it may not
    // be changed now (the user was told why). Without the panes nothing is taken into use.
    virtual bool UseSelectedObject(int eUnlockObject) { return false; }
    // The maximised edit pane back to its normal layout.
    virtual bool EditPaneExploded() const { return false; }
    virtual void ImplodeEditPane() {}

    // The references in the project's code after a rename: whether to rewrite them (the
    // user's setting, asking when it says so), and the rewrite (kind 0 component, 1 template
    // or script, 2 resource, 3 database). Without the relationships nothing is rewritten.
    virtual bool AskUpdateReferences(const QString& sQuestion) { return false; }
    virtual bool UpdateReferencesInProject(const QString& sOldName, const QString& sNewName, int eKind) { return true; }
    // Show the object in its pane and record it in the object history; False when there is
    // no pane for it (the tree then records the visit itself).
    virtual bool ProcessTemplateComponentClick(const QString& sKey, const std::shared_ptr<dao::Recordset>& rs,
                                               bool bSuspendMessages) {
        return false;
    }
    virtual bool ProcessResourcesClick(const QString& sKey) { return false; }
    // Whether the template and component pane shows; then the focus goes to its code tab.
    virtual bool TemplatePaneVisible() const { return false; }
    // The title of the template and component pane: the caption and the picture of the image key.
    // An empty image key leaves the picture as it is. The resource pane's title likewise.
    virtual void SetPaneTitle(const QString& sCaption, const QString& sImageKey) {}
    virtual void SetResourceTitle(const QString& sCaption) {}
    // The code editor's selected text, and that selection replaced by a text; nothing
    // without a code editor.
    virtual QString CodeSelection() const { return QString(); }
    virtual void ReplaceCodeSelection(const QString& sText) {}
    // The code editor's colouring follows the default syntax; the destination lists of the
    // code completion are read again.
    virtual void ApplyDefaultSyntax(std::int32_t lDefaultSyntax) {}
    virtual void SyncDestinations() {}

    // The table view of content databases: closing its record (False: refused, and the
    // user was told), disconnecting its data control, showing a table.
    virtual bool ReleaseDatabase() { return true; }
    virtual bool DatacontrolDisconnected() const { return true; }
    virtual void DisconnectDatacontrol() {}
    // Shows the table and records it in the object history; False without a table view.
    virtual bool ProcessTableClick(const QString& sKey) { return false; }

    // The tree's pop-up for a node (made the selected node): the recycle bin's, or the tree's;
    // none for a table. The object list's pop-up for its selection.
    virtual void ShowPopup(const QString& sNodeKey) {}
    virtual void ShowListPopup() {}
    // The find-object dialog over the tree: the chosen key, "" when none.
    virtual QString FindObject(bool bTables) { return QString(); }

    // Find and replace restarted on the shown object (eArea 1 template, 2 component, 3 script).
    virtual void ResetSearchScope(int eArea, std::int32_t lId) {}
    // A template is being added: from now on the code tab strip keeps the focus it receives.
    virtual void SetCodeTabMouseActivated() {}

    // The publish tools for the run state (0: the engine's own), and the publish mode.
    virtual void SetRunningButtons(int eForcedState, bool bDebug) {}
    virtual void PutInterfaceInPublishMode() {}
};

}  // namespace tree
