/*
 * Carries out the project tree's requests on the main window. A call comes in through
 * tree::ITreeHost and goes on to the menu state, to the window itself, to a free function or to a
 * seam, which is a pointer the window hands out and which may be null. Seams are fetched anew on
 * each call and not kept, so a pane or module set later is picked up without telling the host.
 * With a null seam a void method does nothing, while a bool method gives a fixed answer that
 * differs from method to method. The last part builds host and tree together under the window and
 * publishes the tree.
 */
#include "mainwindow/MainTreeHost.h"

#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IReferenceUpdates.h"
#include "mainwindow/ISearchReplace.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/frmConfirmDeleteObject.h"
#include "mainwindow/ITableView.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/ProjectBackup.h"
#include "mainwindow/ProjectClosing.h"
#include "mainwindow/StartupScreens.h"
#include "mainwindow/frmMain.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/ToolBarManager.h"

#include <QFrame>
#include <QLabel>

namespace mainwindow {

// The caller gets no sign when a request is dropped for want of a tool, so a missing menu change
// can come from an id that MainToolbars does not hold.
void MainTreeHost::EnableMenu(const QString& sId, bool bState) {
    // A tool the window does not have is no step of the tree's.
    if (m_window.MainToolbars->hasTool(sId)) m_window.menuState().EnableMenu(sId, bState);
}

void MainTreeHost::DisableWizards(bool bAll) { m_window.menuState().DisableWizards(bAll); }
void MainTreeHost::DisableParamButtons() { m_window.menuState().DisableParamButtons(); }
void MainTreeHost::DisableGenerate() { m_window.menuState().DisableGenerate(); }
void MainTreeHost::EnableResourceButtons() { m_window.menuState().EnableResourceButtons(); }
void MainTreeHost::DisableResourceButtons() { m_window.menuState().DisableResourceButtons(); }
void MainTreeHost::EnablePublishAgain() { m_window.menuState().EnablePublishAgain(); }
void MainTreeHost::EnableCopyPaste(const QString& sNodeKey) { m_window.menuState().EnableCopyPaste(sNodeKey); }
void MainTreeHost::EnableCopyPasteList() { m_window.menuState().EnableCopyPasteList(); }
void MainTreeHost::EnableTemplateTextButtons() { m_window.menuState().EnableTemplateTextButtons(); }

// Goes through EnableMenu and not straight to the menu state, so each id gets the hasTool check by
// itself: if the bar lacks mnuFormatItalic, bold and underline are still disabled.
void MainTreeHost::DisableFormattingButtons() {
    for (const char* id : {"mnuFormatBold", "mnuFormatItalic", "mnuFormatUnderline"}) EnableMenu(QString::fromLatin1(id), false);
}

// No nesting is counted here: after false, false, true the manager was last told true, so a caller
// with nested blocks has to keep its own count.
void MainTreeHost::SetToolbarRedraw(bool bRedraw) { m_window.MainToolbars->setRedraw(bRedraw); }
void MainTreeHost::SetLoadingGauge(std::int32_t& lValue) { m_window.SetLoadingGauge(lValue); }
void MainTreeHost::CloseStartupScreens() {
    GlobalRoutines::CloseStartupScreens();
    m_window.CloseLoadingGauge();
}
bool MainTreeHost::BackupProject(bool bShowMessage) { return MiscInterfaceFunctions::BackupProject(bShowMessage); }

// A key for which the window returns no label is ignored. Otherwise the panel ends up with neither
// text nor picture.
void MainTreeHost::ClearPanel(const QString& sKey) {
    if (QLabel* panel = m_window.statusPanel(sKey)) {
        panel->clear();
        panel->setPixmap(QPixmap());
    }
}

void MainTreeHost::ResetSearchScope(int eArea, std::int32_t lId) { m_window.ResetSearchScope(eArea, lId); }

// Without the search seam the result is an empty string, so a caller has to be ready for an answer
// that names no object.
QString MainTreeHost::FindObject(bool bTables) {
    mainwindow::ISearchReplace* search = m_window.searchReplaceSeam();
    return search ? search->FindObject(bTables) : QString();
}

void MainTreeHost::SetCodeTabMouseActivated() { m_window.SetCodeTabMouseActivated(); }

// Qt's isVisible is true only if the widget and its ancestors are shown, so an editor on a hidden
// pane does not take the focus and it stays where it was.
void MainTreeHost::FocusCodeEditor() {
    if (QWidget* editor = m_window.hostedControl(QStringLiteral("txtCode")); editor && editor->isVisible())
        editor->setFocus();
}

void MainTreeHost::FocusObjectList() {
    if (m_window.lvwRoot && m_window.lvwRoot->isVisible()) m_window.lvwRoot->setFocus();
}

QString MainTreeHost::ProjectDatabasePassword() const { return GlobalRoutines::ProjectDatabasePassword(); }
// The pointer is borrowed: objTemplates keeps ownership, so a caller must not delete it and must
// test it for null while the window has no engine.
lvengine::EngineTemplates* MainTreeHost::Engine() const { return m_window.objTemplates.get(); }
// A missing engine counts as not running, so this can be asked without testing Engine() first.
bool MainTreeHost::EngineRunning() const { return m_window.objTemplates && m_window.objTemplates->IsRunning(); }

// Shared by both section switches below. The frame is looked up by name at each call, and nothing
// happens while the window hosts no such control.
void MainTreeHost::HideResourceSection() {
    if (QWidget* pane = m_window.hostedControl(QStringLiteral("fraResource"))) pane->setVisible(false);
}

// Together with ShowRootSection this keeps four areas exclusive: fraResource, contTables,
// contTemplateComponent and lvwRoot. Each of the two methods sets the state of all four, whatever
// was shown before, so an area added later has to be hidden in both or it would stay on screen
// beside the chosen one.
void MainTreeHost::ShowTemplateSection() {
    HideResourceSection();
    if (QWidget* table = m_window.hostedControl(QStringLiteral("contTables"))) table->setVisible(false);
    m_window.contTemplateComponent->setVisible(true);
    m_window.lvwRoot->setVisible(false);
}

// Puts nothing in the pane's place; the object list comes back through ShowRootSection.
void MainTreeHost::HideTemplateSection() { m_window.contTemplateComponent->setVisible(false); }

// Has to run before FocusObjectList when the list was hidden, because that method passes over a
// list that is not visible.
void MainTreeHost::ShowRootSection() {
    HideResourceSection();
    if (QWidget* table = m_window.hostedControl(QStringLiteral("contTables"))) table->setVisible(false);
    m_window.contTemplateComponent->setVisible(false);
    m_window.lvwRoot->setVisible(true);
}

// Without the panes nothing is ever in use.
bool MainTreeHost::ObjectInUse() const {
    IObjectPanes* panes = m_window.objectPanesSeam();
    return panes && panes->ObjectInUse();
}

// Asks the panes first, so a key still held in sObjectInUseKey is not handed out once they report
// no object in use.
QString MainTreeHost::ObjectInUseKey() const { return ObjectInUse() ? sObjectInUseKey : QString(); }

// Without panes the answer is true: no object is held, so there is nothing to stop the tree from
// moving on. With panes their own answer decides.
bool MainTreeHost::ReleaseCurrentObject(bool bKeepOpen, bool bSave) {
    IObjectPanes* panes = m_window.objectPanesSeam();
    return !panes || panes->ReleaseCurrentObject(bKeepOpen, bSave);
}

// The panes show the object (the shared cursor is theirs to seek again by the key).
bool MainTreeHost::ProcessTemplateComponentClick(const QString& sKey, const std::shared_ptr<dao::Recordset>&,
                                                 bool bSuspendMessages) {
    // Here a missing seam gives false, the opposite of ReleaseCurrentObject, since no component
    // was shown.
    IObjectPanes* panes = m_window.objectPanesSeam();
    return panes && panes->ShowTemplateComponent(sKey, bSuspendMessages);
}

bool MainTreeHost::ProcessResourcesClick(const QString& sKey) {
    IObjectPanes* panes = m_window.objectPanesSeam();
    return panes && panes->ShowResource(sKey);
}

// Tells what is shown, not what was last asked for: after ShowTemplateSection in a window that is
// itself still hidden, isVisible remains false.
bool MainTreeHost::TemplatePaneVisible() const { return m_window.contTemplateComponent->isVisible(); }

void MainTreeHost::SetPaneTitle(const QString& sCaption, const QString& sImageKey) {
    // qobject_cast gives null both for a missing control and for one that is not a QLabel, so a
    // single test covers the two cases.
    if (auto* title = qobject_cast<QLabel*>(m_window.hostedControl(QStringLiteral("labTemplateTitle"))))
        title->setText(sCaption);
    // An empty image key leaves the present picture in place while the caption above still
    // changes. The picture belongs to the panes, so it needs their seam; the caption does not.
    if (IObjectPanes* panes = m_window.objectPanesSeam(); panes && !sImageKey.isEmpty()) panes->SetTitlePicture(sImageKey);
}

void MainTreeHost::SetResourceTitle(const QString& sCaption) {
    if (auto* title = qobject_cast<QLabel*>(m_window.hostedControl(QStringLiteral("labResource")))) title->setText(sCaption);
}

QString MainTreeHost::CodeSelection() const {
    const quilltext::CQuilltextCtrl* code = m_window.codeEditorHost().CodeEditorControl();
    return code ? code->SelText() : QString();
}

void MainTreeHost::ReplaceCodeSelection(const QString& sText) {
    if (quilltext::CQuilltextCtrl* code = m_window.codeEditorHost().CodeEditorControl()) code->setSelText(sText);
}

void MainTreeHost::ApplyDefaultSyntax(std::int32_t lDefaultSyntax) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam()) syntax->ApplyDefaultSyntax(lDefaultSyntax);
}

void MainTreeHost::SyncDestinations() {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam()) syntax->SyncDestinations();
}

// Without the table view nothing is bound, so nothing is pending or to let go.
bool MainTreeHost::ReleaseDatabase() {
    ITableView* table = m_window.tableViewSeam();
    return !table || table->ReleaseDatabase();
}
// A missing table view counts as disconnected, in line with ReleaseDatabase, so a caller that
// checks this before going on is not held up.
bool MainTreeHost::DatacontrolDisconnected() const {
    ITableView* table = m_window.tableViewSeam();
    return !table || table->DatacontrolDisconnected();
}
void MainTreeHost::DisconnectDatacontrol() {
    if (ITableView* table = m_window.tableViewSeam()) table->DisconnectDatacontrol();
}
bool MainTreeHost::ProcessTableClick(const QString& sKey) {
    ITableView* table = m_window.tableViewSeam();
    return table && table->ProcessTableClick(sKey);
}
bool MainTreeHost::ServesRemoveDatabase() const {
    ITableView* table = m_window.tableViewSeam();
    return table && table->ServesRemoveDatabase();
}
void MainTreeHost::RemoveDatabase(std::int32_t lId, bool bFromlvwRoot, bool bPrompt) {
    if (ITableView* table = m_window.tableViewSeam()) table->RemoveDatabase(lId, bFromlvwRoot, bPrompt);
}

void MainTreeHost::ShowPopup(const QString& sNodeKey) { m_window.menuState().ShowPopup(sNodeKey); }
void MainTreeHost::ShowListPopup() { m_window.menuState().ShowListPopup(); }

void MainTreeHost::ResetLumivardeKeysets() {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam()) syntax->ResetLumivardeKeysets();
}

// This and the other Add, Modify and Remove calls tell the syntax module about changes to the
// project's objects. Without the module the call is dropped and not queued, so a module set later
// does not get it from here.
void MainTreeHost::AddTemplateScript(const QString& sName, const QString& sDescription, bool bTemplate,
                                     bool bServerScript, std::int32_t lId) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam())
        syntax->AddTemplateScript(sName, sDescription, bTemplate, bServerScript, lId);
}

void MainTreeHost::AddComponent(const QString& sName, bool bExternal, const QString& sParameters,
                                const QString& sDescription, std::int32_t lId) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam())
        syntax->AddComponent(sName, bExternal, sParameters, sDescription, lId);
}

void MainTreeHost::AddResource(const QString& sName, bool bLinked, std::int32_t lId) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam()) syntax->AddResource(sName, bLinked, lId);
}

void MainTreeHost::AddDatabase(const QString& sName, bool bODBC, std::int32_t lId) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam()) syntax->AddDatabase(sName, bODBC, lId);
}

// The old name comes before the new one, here and in the other Modify methods. Both are QString,
// so the compiler accepts them swapped.
void MainTreeHost::ModifyTemplateScript(const QString& sOldName, const QString& sNewName, const QString& sDescription,
                                        bool bTemplate, bool bServerScript, std::int32_t lId) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam())
        syntax->ModifyTemplateScript(sOldName, sNewName, sDescription, bTemplate, bServerScript, lId);
}

void MainTreeHost::ModifyComponent(const QString& sOldName, const QString& sNewName, bool bExternal,
                                   const QString& sParameters, const QString& sDescription, std::int32_t lId) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam())
        syntax->ModifyComponent(sOldName, sNewName, bExternal, sParameters, sDescription, lId);
}

void MainTreeHost::ModifyResource(const QString& sOldName, const QString& sNewName, bool bLinked, std::int32_t lId) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam()) syntax->ModifyResource(sOldName, sNewName, bLinked, lId);
}

void MainTreeHost::ModifyDatabase(const QString& sOldName, const QString& sNewName, bool bODBC, std::int32_t lId) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam()) syntax->ModifyDatabase(sOldName, sNewName, bODBC, lId);
}

bool MainTreeHost::UseSelectedObject(int eUnlockObject) {
    IObjectPanes* panes = m_window.objectPanesSeam();
    return panes && panes->UseSelectedObject(eUnlockObject);
}

bool MainTreeHost::EditPaneExploded() const { return m_window.bEditPaneExploded(); }
void MainTreeHost::ImplodeEditPane() { m_window.ImplodeEditPane(); }

bool MainTreeHost::AskUpdateReferences(const QString& sQuestion) {
    IReferenceUpdates* references = m_window.referenceUpdates();
    return references && references->AskUpdateReferences(sQuestion);
}

bool MainTreeHost::UpdateReferencesInProject(const QString& sOldName, const QString& sNewName, int eKind) {
    IReferenceUpdates* references = m_window.referenceUpdates();
    // A project without the reference service has nothing to update here, which counts as success.
    // The service takes a fourth argument that the tree's interface does not carry, so an empty
    // string is filled in.
    return !references || references->UpdateReferencesInProject(sOldName, sNewName, eKind, QString());
}

void MainTreeHost::RemoveTemplate(const QString& sName, bool bTemplate) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam()) syntax->RemoveTemplate(sName, bTemplate);
}

void MainTreeHost::RemoveComponent(const QString& sName) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam()) syntax->RemoveComponent(sName);
}

void MainTreeHost::RemoveResource(const QString& sName) {
    if (ISyntaxModule* syntax = m_window.syntaxModuleSeam()) syntax->RemoveResource(sName);
}

// Takes the subject from the tree's selection at the moment of the call, so the selection must
// still be on the object to delete. Without a tree the subject keeps its default values and the
// question is still put. The reference service is passed on as it is, null included.
bool MainTreeHost::ConfirmDeleteObject() {
    frmConfirmDeleteObject::Subject subject;
    if (IProjectTree* tree = m_window.projectTreeSeam()) {
        subject.key = tree->SelectedKey();
        subject.text = tree->SelectedText();
        subject.subSpace = tree->SubSpace();
    }
    return frmConfirmDeleteObject::Delete(subject, m_window.referenceUpdates());
}

bool MainTreeHost::FileBackupProject() { return m_window.FileBackupProject(); }
void MainTreeHost::EditRefresh() { m_window.EditRefresh(); }

void MainTreeHost::SetRunningButtons(int eForcedState, bool bDebug) {
    if (IPublishing* publishing = m_window.publishingSeam()) publishing->SetRunningButtons(eForcedState, bDebug);
}

void MainTreeHost::PutInterfaceInPublishMode() {
    if (IPublishing* publishing = m_window.publishingSeam()) publishing->PutInterfaceInPublishMode();
}

}  // namespace mainwindow

#include "relations/IMainTreeLink.h"
#include "tree/ProjectTree.h"

#include <memory>

namespace mainwindow {

namespace {
// Owns the host and the tree for the window's lifetime.
class TreeInstallation : public QObject {
public:
    // The window becomes the QObject parent and deletes this object along with its other children.
    // tvwProject is dereferenced here, so the window must have created it already.
    explicit TreeInstallation(frmMain& window)
        : QObject(&window),
          host(window),
          tree(*window.tvwProject, window.lvwRoot, host) {}
    // Clears the link only while it still points to this tree. If tree B was linked after tree A,
    // destroying A leaves B's link alone. The body runs before the members are destroyed, so the
    // link is gone before the tree is.
    ~TreeInstallation() override {
        if (relations::mainTreeLink() == &tree) relations::installMainTreeLink(nullptr);
    }
    // Must stay declared before tree: members are built in declaration order and destroyed in
    // reverse, so the host exists before the tree receives it and outlasts it.
    MainTreeHost host;
    tree::ProjectTree tree;
};
}  // namespace

// The goto bar is attached before the tree is published, so whoever reaches the tree through the
// window or the link finds it with its bar. A second call would leave both installations alive
// until the window goes, with window and link pointing to the second.
void InstallProjectTree(frmMain& window) {
    auto* installation = new TreeInstallation(window);
    installation->tree.attachGotoBar(*window.tlbGoto);
    window.setProjectTree(&installation->tree);
    relations::installMainTreeLink(&installation->tree);
}

}  // namespace mainwindow
