/*
 * Lets the project tree work on the main window through the tree::ITreeHost interface. The host
 * stores nothing but a reference to the window, so its answers reflect the window's state at the
 * time of the call. InstallProjectTree is the entry point: it creates host and tree as a pair and
 * ties their lifetime to the window, whose tree and goto controls must exist by then. Bool results
 * need care, because some of them are true when the part that would decide is not set.
 */
#pragma once
// The main window as the project tree's host: the tree's tool changes go to the window's
// tool states, its gauge, start-up screens, backups, panels and focus to the window, and
// what it asks of the panes to the panes' seam while that is set.
#include "tree/ITreeHost.h"

// Declared at global scope on purpose: inside namespace mainwindow this would name a different
// class. A reference is enough here, so the window's own header is not pulled in.
class frmMain;

namespace mainwindow {

class MainTreeHost : public tree::ITreeHost {
public:
    // Just binds the reference and calls nothing on the window, which must outlive the host.
    explicit MainTreeHost(frmMain& window) : m_window(window) {}

    void EnableMenu(const QString& sId, bool bState) override;
    void DisableWizards(bool bAll) override;
    void DisableParamButtons() override;
    void DisableGenerate() override;
    void EnableResourceButtons() override;
    void DisableResourceButtons() override;
    void EnablePublishAgain() override;
    void EnableCopyPaste(const QString& sNodeKey) override;
    void EnableCopyPasteList() override;
    void EnableTemplateTextButtons() override;
    void DisableFormattingButtons() override;
    void SetToolbarRedraw(bool bRedraw) override;
    // The window receives the caller's own variable by non-const reference and can change it, so a
    // caller should not count on the value staying as passed.
    void SetLoadingGauge(std::int32_t& lValue) override;
    void CloseStartupScreens() override;
    bool BackupProject(bool bShowMessage) override;
    void ClearPanel(const QString& sKey) override;
    void FocusCodeEditor() override;
    void ResetSearchScope(int eArea, std::int32_t lId) override;
    QString FindObject(bool bTables) override;
    void SetCodeTabMouseActivated() override;
    void FocusObjectList() override;
    QString ProjectDatabasePassword() const override;
    lvengine::EngineTemplates* Engine() const override;
    bool EngineRunning() const override;
    void ShowTemplateSection() override;
    void HideTemplateSection() override;
    void ShowRootSection() override;
    bool ObjectInUse() const override;
    QString ObjectInUseKey() const override;
    bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) override;
    bool ProcessTemplateComponentClick(const QString& sKey, const std::shared_ptr<dao::Recordset>& rs,
                                       bool bSuspendMessages) override;
    bool ProcessResourcesClick(const QString& sKey) override;
    void HideResourceSection() override;
    bool TemplatePaneVisible() const override;
    void SetPaneTitle(const QString& sCaption, const QString& sImageKey) override;
    void SetResourceTitle(const QString& sCaption) override;
    QString CodeSelection() const override;
    void ReplaceCodeSelection(const QString& sText) override;
    void ApplyDefaultSyntax(std::int32_t lDefaultSyntax) override;
    void SyncDestinations() override;
    void SetRunningButtons(int eForcedState, bool bDebug) override;
    void PutInterfaceInPublishMode() override;
    void ShowPopup(const QString& sNodeKey) override;
    void ShowListPopup() override;
    void ResetLumivardeKeysets() override;
    // Returns nothing, like the other Add, Modify and Remove calls, so the tree cannot learn from
    // it whether a syntax module was there to take the change.
    void AddTemplateScript(const QString& sName, const QString& sDescription, bool bTemplate, bool bServerScript,
                           std::int32_t lId) override;
    void AddComponent(const QString& sName, bool bExternal, const QString& sParameters, const QString& sDescription,
                      std::int32_t lId) override;
    void AddResource(const QString& sName, bool bLinked, std::int32_t lId) override;
    void AddDatabase(const QString& sName, bool bODBC, std::int32_t lId) override;
    void ModifyTemplateScript(const QString& sOldName, const QString& sNewName, const QString& sDescription,
                              bool bTemplate, bool bServerScript, std::int32_t lId) override;
    void ModifyComponent(const QString& sOldName, const QString& sNewName, bool bExternal, const QString& sParameters,
                         const QString& sDescription, std::int32_t lId) override;
    void ModifyResource(const QString& sOldName, const QString& sNewName, bool bLinked, std::int32_t lId) override;
    void ModifyDatabase(const QString& sOldName, const QString& sNewName, bool bODBC, std::int32_t lId) override;
    bool UseSelectedObject(int eUnlockObject) override;
    bool EditPaneExploded() const override;
    void ImplodeEditPane() override;
    // Answers false when no reference service is set, so a caller that asks first skips the
    // update.
    bool AskUpdateReferences(const QString& sQuestion) override;
    // True does not prove that references were changed, since it is also the answer when no
    // reference service is set.
    bool UpdateReferencesInProject(const QString& sOldName, const QString& sNewName, int eKind) override;
    void RemoveTemplate(const QString& sName, bool bTemplate) override;
    void RemoveComponent(const QString& sName) override;
    void RemoveResource(const QString& sName) override;
    bool ConfirmDeleteObject() override;
    bool FileBackupProject() override;
    void EditRefresh() override;
    bool ReleaseDatabase() override;
    bool DatacontrolDisconnected() const override;
    void DisconnectDatacontrol() override;
    bool ProcessTableClick(const QString& sKey) override;
    // Worth asking before RemoveDatabase, which returns nothing and does nothing without a table
    // view; this answers false in that case.
    bool ServesRemoveDatabase() const override;
    void RemoveDatabase(std::int32_t lId, bool bFromlvwRoot, bool bPrompt) override;

private:
    // Not owned, and as a reference it cannot be pointed elsewhere, so one host serves one window
    // for its whole life.
    frmMain& m_window;
};

}  // namespace mainwindow

namespace mainwindow {

// Makes the project tree over the window's tvwProject, lvwRoot and tlbGoto, sets it as the
// window's tree seam and as the relation windows' link to the tree; both go with the window.
void InstallProjectTree(frmMain& window);

}  // namespace mainwindow
