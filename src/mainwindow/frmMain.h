#pragma once
// The main window: its load carries out start-up and opens the first project; it holds the
// tool-bar manager with the fixed tools, the tool states, the layout with its three
// splitters, the command dispatcher and the commands that open, close and copy projects.
// The subsystems it hosts are reached through their interfaces; one that is not there yet
// leaves its steps out and its commands disabled.
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/ICodeEditorHost.h"
#include "mainwindow/IEditHost.h"
#include "mainwindow/IToolStateContext.h"
#include "mainwindow/KeyboardShortcuts.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/MainWindowGeometry.h"
#include "mainwindow/ProjectCommands.h"
#include "mainwindow/ProjectSettingsCommands.h"
#include "platform/ui/Form.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
namespace quilltext {
class CQuilltextCtrl;
}
class QTabWidget;
class UpdateCheck;
class ucUpdateInfo;

namespace commoncontrols {
class ImageList;
class ListView;
class ToolBar;
class TabControl;
class TreeView;
}  // namespace commoncontrols
namespace dao {
class Recordset;
}
namespace lvengine {
class EngineTemplates;
}
namespace platform::toolbars {
class Tool;
class ToolBarManager;
}  // namespace platform::toolbars
namespace mainwindow {
class ICodeWizards;
class IDatabaseWizards;
class IObjectPanes;
class IProjectTree;
class IProjectWizards;
class IPublishing;
class IReferenceUpdates;
class ISearchReplace;
class ISyntaxModule;
class ITableView;
class MenuState;
class SplitterDrag;
}  // namespace mainwindow
namespace tree {
class classLumivardeClipboard;
}

class frmMain : public platform::ui::FormMainWindow,
                private mainwindow::IToolStateContext,
                private mainwindow::IEditHost,
                private mainwindow::IProjectCommandsHost,
                private mainwindow::ICodeEditorHost {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The loaded main window, null once it has unloaded.
    static frmMain* instance();
    // The project named on the command line (all arguments joined by spaces).
    static QString CommandLine();
    static void setCommandLineForTests(const QString& commandLine);

    // The subsystems the window hosts; none is required. A key of a subsystem runs and can be
    // enabled only while the subsystem is set and serves it.
    void setProjectTree(mainwindow::IProjectTree* tree) { setSeam(m_tree, tree); }
    void setObjectPanes(mainwindow::IObjectPanes* panes) { setSeam(m_panes, panes); }
    void setProjectWizards(mainwindow::IProjectWizards* wizards) { setSeam(m_wizards, wizards); }
    void setSyntaxModule(mainwindow::ISyntaxModule* syntax) { setSeam(m_syntax, syntax); }
    void setPublishing(mainwindow::IPublishing* publishing) { setSeam(m_publishing, publishing); }
    void setReferenceUpdates(mainwindow::IReferenceUpdates* references) { setSeam(m_references, references); }
    void setSearchReplace(mainwindow::ISearchReplace* search) { setSeam(m_search, search); }
    void setTableView(mainwindow::ITableView* table) { setSeam(m_table, table); }
    void setCodeWizards(mainwindow::ICodeWizards* wizards) { setSeam(m_codeWizards, wizards); }
    void setDatabaseWizards(mainwindow::IDatabaseWizards* wizards) { setSeam(m_databaseWizards, wizards); }
    mainwindow::IReferenceUpdates* referenceUpdates() const override { return m_references; }
    mainwindow::IObjectPanes* objectPanesSeam() const { return m_panes; }
    mainwindow::IPublishing* publishingSeam() const { return m_publishing; }
    mainwindow::IProjectTree* projectTreeSeam() const { return m_tree; }
    mainwindow::ISyntaxModule* syntaxModuleSeam() const { return m_syntax; }
    mainwindow::ITableView* tableViewSeam() const { return m_table; }
    mainwindow::ISearchReplace* searchReplaceSeam() const { return m_search; }
    // Run by every new main window at the end of its construction, before its load: the
    // program sets the subsystems it hosts there.
    static void setSubsystemInstaller(std::function<void(frmMain&)> installer);
    // A control the window holds under its design name (object name); null while the
    // subsystem that creates it is not there.
    QWidget* hostedControl(const QString& name, int index = -1) const;
    // What the code editor's commands use of the window (the syntax module takes it).
    mainwindow::ICodeEditorHost& codeEditorHost() { return *this; }
    // The automation interface of the code editor txtCode.
    void setCodeEditor(std::shared_ptr<automation::IDispatchById> editor) { m_codeEditor = std::move(editor); }

    // Runs at every activation of the window.
    void Form_Activate();

    // Opening a project (objFilename null: the user chooses) and its loading gauge.
    bool StartOpenProject(std::shared_ptr<vellumkit::VellumFileName> objFilename, bool bWithVisuals) override;
    void InitLoadingGauge(std::int32_t lTotal, const QString& sTitle);
    void SetLoadingGauge(std::int32_t& lValue);
    void CloseLoadingGauge() override;
    void ResetInterfaceForProject(bool bWithVisuals);
    void RestoreWindowPosition();
    void RestoreMenus();
    void StoreWindowPosition();

    // The project commands, carried out by ProjectCommands.
    void UpdateFileMenu() { m_projects.UpdateFileMenu(); }
    void FileNewProject() { m_projects.FileNewProject(); }
    void FileOpenProject() { m_projects.FileOpenProject(); }
    void FileOpenRecentProject(std::int32_t n) { m_projects.FileOpenRecentProject(n); }
    bool FileBackupProject() { return m_projects.FileBackupProject(); }
    void FileSaveProjectAs() { m_projects.FileSaveProjectAs(); }
    void FileImport() { m_projects.FileImport(); }
    void FileExit() { m_projects.FileExit(); }
    void StoreUserInfo() { m_projects.StoreUserInfo(); }
    void TerminateApplication() override;
    void HideDebugPane();

    // The Edit commands on the focused control, and the window's own keys (previewed
    // before the focused control sees them).
    void EditCut() { m_edit.EditCut(); }
    void EditCopy() { m_edit.EditCopy(); }
    void EditPaste() { m_edit.EditPaste(); }
    void EditDelete() { m_edit.EditDelete(); }
    void EditSelectAll() { m_edit.EditSelectAll(); }
    void EditRefresh() { m_projects.EditRefresh(); }
    void ReInitDatabases() { m_projects.ReInitDatabases(); }
    void Form_KeyDown(platform::ui::KeyArgs& key) { m_keys.Form_KeyDown(key); }
    bool bAltPressed() const { return m_keys.bAltPressed; }

    // The project-settings lock and the settings commands.
    bool UseSettings();
    void ReleaseSettings();
    void CheckIdentifiers();
    void FileProjectSettings(int& mode, const QString& sIdentifierToEdit);
    void WizardObjectBrowser();

    // Find and replace as the other subsystems reach it (nothing while it is not there): the
    // Find dialog unloaded, the search results of the project and an object's node taken out
    // of them, and the next search started at the first character of an object being opened
    // (eArea 1 template, 2 component, 3 publication script), in its comment while the code
    // pane shows the "Comments" tab.
    void EndFind();
    bool SearchResultsShown() const override;
    void RemoveSearchObject(const QString& sKey) override;
    void ResetSearchScope(int eArea, std::int32_t lId);
    // Set by a mouse press on the code tab strip, the project tree or the publication log,
    // and when a template is added; never cleared. Until then the strip passes the focus on.
    bool CodeTabMouseActivated() const override { return m_codeTabMouseActivated; }
    void SetCodeTabMouseActivated() override { m_codeTabMouseActivated = true; }

    // The update check over the update notice control.
    void HelpCheckForUpdate();
    UpdateCheck& updateCheck() { return *m_updateCheck; }

    // The tool-bar manager's combo and drop-down events.
    void MainToolbars_ComboChange(platform::toolbars::Tool& tool);
    void MainToolbars_ToolDropDown(platform::toolbars::Tool& tool, float x, float y);

    // The layout of the window (its Resize handler), the info pane's splitter, the edit
    // pane's two modes, the splitters put back at the panes' edges, the location panel.
    void Form_Resize();
    void SetHorSplitter(int lDesiredPos, bool bStore, bool bIndrag);
    void ExplodeEditPane();
    void ImplodeEditPane();
    void ToggleEditPane();
    void ResetSplitters();
    void SetLocationInStatusbar();
    // The drag bars picSplitter(1) to (3), and whether one of the splitters is being dragged.
    QFrame* picSplitter(int index) const;
    bool bSplitterDragging() const;
    // The status bar's panels: "user", "published", "location", "anim" and "inprogress".
    QLabel* statusPanel(const QString& key) const;
    // The inner height (ScaleHeight) in twips, the status bar included.
    int clientHeightTwips() const;
    // What the last layout pass computed.
    const mainwindow::MainLayout::Result& lastLayout() const { return m_lastLayout; }

    std::shared_ptr<lvengine::EngineTemplates> objTemplates;
    platform::toolbars::ToolBarManager* MainToolbars;
    commoncontrols::ImageList* imlMain;
    commoncontrols::TreeView* tvwProject;
    commoncontrols::ListView* lvwRoot;
    commoncontrols::ToolBar* tlbGoto;
    commoncontrols::ImageList* imlGoto;
    QFrame* contTemplateComponent;
    // The code pane: "Code" (txtCode), "Comments", "Running Code" (txtPreprocessedCode).
    commoncontrols::TabControl* tabCode;
    quilltext::CQuilltextCtrl* txtCode;
    quilltext::CQuilltextCtrl* txtPreprocessedCode;
    // The pictures of the code editors' completion lists.
    commoncontrols::ImageList* imlRE;
    // Hidden; holds the two pictures of the program's drags (MainImages::FillDragPictures).
    QLabel* labDragDrop;
    QFrame* imgSplitterVertical;
    QFrame* imgSplitterHorizontal;
    QFrame* imgSplitterHorizontalParams;
    QTabWidget* tabDebugInfo;
    QLabel* panLocation;
    QLabel* panUser;
    ucUpdateInfo* ucUpdateInfo1;

    mainwindow::MenuState& menuState() { return *m_menuState; }
    const mainwindow::CommandDispatcher& dispatcher() const { return m_dispatcher; }
    bool bSettingToolState() const;
    bool bEditPaneExploded() const { return m_editPane.exploded; }

protected:
    void Form_Load() override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void setVisible(bool visible) override;

private:
    // IToolStateContext over the hosted subsystems.
    bool engineExists() const override;
    bool engineRunning() const override;
    mainwindow::ActiveControl activeControl() const override;
    bool searchInitialized() const override;
    bool clipboardEmpty() const override;
    int clipboardKind() const override;
    int subSpace() const override;
    QStringList listSelectedKeys() const override;
    void selectTreeNode(const QString& key) override;
    int publishHistoryCount() const override;

    // IEditHost.
    QWidget* activeWidget() const override;
    std::shared_ptr<automation::IDispatchById> codeEditor() const override { return m_codeEditor; }
    mainwindow::IProjectTree* projectTree() const override { return m_tree; }
    mainwindow::IObjectPanes* objectPanes() const override { return m_panes; }
    mainwindow::IPublishing* publishing() const override { return m_publishing; }
    mainwindow::ITableView* tableView() const override { return m_table; }
    tree::classLumivardeClipboard& copyClipboard() override;
    mainwindow::MenuState& menus() override { return *m_menuState; }
    lvengine::EngineTemplates* engine() const override { return objTemplates.get(); }

    // IProjectCommandsHost.
    QWidget* ownerWindow() override { return this; }
    platform::toolbars::ToolBarManager& tools() override { return *MainToolbars; }
    std::shared_ptr<lvengine::EngineTemplates>& engineObject() override { return objTemplates; }
    mainwindow::IProjectWizards* projectWizards() const override { return m_wizards; }
    mainwindow::ISyntaxModule* syntaxModule() const override { return m_syntax; }
    mainwindow::ISearchReplace* searchReplace() const override { return m_search; }

    // ICodeEditorHost (frmMainCodeEditor.cpp), and txtCode's events handed to the syntax module.
    quilltext::CQuilltextCtrl* CodeEditorControl() const override { return txtCode; }
    QWidget* HostWindow() const override { return const_cast<frmMain*>(this); }
    bool ObjectInUse() const override;
    bool UseSelectedObject(int eUnlockObject) override;
    int SelectedSubSpace() const override { return subSpace(); }
    int ShowingCodeTab() const override;
    bool PublicationRunning() const override { return engineRunning(); }
    bool AltKeyDown() const override { return m_keys.bAltPressed; }
    void ClearAltKeyDown() override { m_keys.bAltPressed = false; }
    void ShowPopupMenu(const QString& sId, int x, int y) override;
    QPoint CodeEditorOriginTwips() const override;
    bool CodeEditorActive() const override;
    void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) override;
    void OpenParameterProperties(const QString& sKey) override;
    void ShowProjectSettings(int lMode, const QString& sIdentifier) override;
    void EnableTemplateTextButtons() override;
    QString CodeTag() const override;
    void FocusCommentsBox() override;
    bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) override;
    mainwindow::ICodeWizards* CodeWizards() const override { return m_codeWizards; }
    mainwindow::IDatabaseWizards* DatabaseWizards() const override { return m_databaseWizards; }
    mainwindow::IProjectWizards* ProjectWizards() const override { return m_wizards; }
    int NodeType(const QString& sKey) const override;
    void SelectCurrentNode() override;
    void EndDrag() override;
    void SetToolVisible(const QString& sId, bool bVisible) override;
    void SetToolCaption(const QString& sId, const QString& sCaption) override;
    void connectCodeEditor();
    // The code tab strip's and the trees' mouse presses and focus seen by the event filter.
    void codePaneEvent(QObject* watched, QEvent* event);
    void connectHyperlinks(quilltext::CQuilltextCtrl* view);

    mainwindow::ProjectSettingsCommands settingsCommands();
    void buildDispatchTable();
    void addSeamKey(const QString& key, mainwindow::CommandDispatcher::Served served,
                    std::function<void(platform::toolbars::Tool&)> run);
    std::shared_ptr<dao::Recordset> parameterTable() const;
    void applyDropKey(mainwindow::ISyntaxModule& syntax, platform::toolbars::Tool& tool);
    template <class Seam>
    void setSeam(Seam*& member, Seam* seam) {
        member = seam;
        if (isLoaded()) DisablePendingCommands();
    }
    void DisablePendingCommands();
    void CheckXML();
    void restoreInfoPaneSplitter();
    void applyEditPane();
    mainwindow::MainLayout::Input layoutInput() const;
    int clientWidthTwips() const;

    std::unique_ptr<mainwindow::MenuState> m_menuState;
    mainwindow::CommandDispatcher m_dispatcher;
    mainwindow::IProjectTree* m_tree = nullptr;
    mainwindow::IObjectPanes* m_panes = nullptr;
    mainwindow::IProjectWizards* m_wizards = nullptr;
    mainwindow::ISyntaxModule* m_syntax = nullptr;
    mainwindow::IPublishing* m_publishing = nullptr;
    mainwindow::IReferenceUpdates* m_references = nullptr;
    mainwindow::ISearchReplace* m_search = nullptr;
    mainwindow::ITableView* m_table = nullptr;
    mainwindow::ICodeWizards* m_codeWizards = nullptr;
    mainwindow::IDatabaseWizards* m_databaseWizards = nullptr;
    std::shared_ptr<automation::IDispatchById> m_codeEditor;
    std::unique_ptr<tree::classLumivardeClipboard> m_copyClipboard;
    mainwindow::EditCommands m_edit;
    mainwindow::ProjectCommands m_projects{static_cast<mainwindow::IProjectCommandsHost&>(*this)};
    mainwindow::KeyboardShortcuts m_keys;
    UpdateCheck* m_updateCheck = nullptr;
    mainwindow::MainLayout::EditPane m_editPane;
    mainwindow::MainLayout::Result m_lastLayout;
    mainwindow::MainWindowGeometry m_geometry{*this};
    mainwindow::SplitterDrag* m_splitters = nullptr;
    // The unload under way comes from the program's own code (TerminateApplication, a failed
    // load): the closing steps that File > Exit has run already are not repeated.
    bool m_unloadFromCode = false;
    // The window has unloaded: it is never shown again and previews no more keys.
    bool m_unloaded = false;
    bool m_codeTabMouseActivated = false;
};
