#pragma once
// The publishing subsystem as the main window sees it: the run state and its tools, the
// Publish and Debug commands, a publication from preparation to its end, publish mode, the
// engine's messages and breaks, breakpoints and the info pane. The window sets the parts it
// has; a part not set leaves its steps out.
#include "mainwindow/IPublishing.h"
#include "platform/engine/EngineParameterList.h"
#include "platform/ui/Interaction.h"
#include "publishing/PublishMode.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

class QTabWidget;

namespace lvengine {
class EngineMessage;
class EngineTemplates;
}  // namespace lvengine
namespace mainwindow {
class IObjectPanes;
class IProjectTree;
class MenuState;
}  // namespace mainwindow
namespace platform::toolbars {
class ToolBarManager;
}
namespace quilltext {
class CQuilltextCtrl;
}

namespace publishing {

class IPublicationLogs;
class IProjectProfiles;
class IPublishTarget;
class InfoPane;

class Publishing : public QObject, public mainwindow::IPublishing {
    Q_OBJECT
public:
    Publishing(mainwindow::MenuState& menus, platform::toolbars::ToolBarManager& tools, QWidget* owner,
               QObject* parent = nullptr);
    ~Publishing() override;

    // The engine object of the open project; its events are handled from then on.
    void setEngine(std::shared_ptr<lvengine::EngineTemplates> engine);
    // Where the window keeps its engine object, which a newly opened project replaces: asked
    // again at every command.
    void setEngineSource(std::function<std::shared_ptr<lvengine::EngineTemplates>()> source) {
        m_engineSource = std::move(source);
    }
    lvengine::EngineTemplates* engine() const { return m_engine.get(); }
    void setProjectTree(mainwindow::IProjectTree* tree) { m_tree = tree; }
    void setObjectPanes(mainwindow::IObjectPanes* panes) { m_panes = panes; }
    void setPublicationLogs(IPublicationLogs* logs) { m_logs = logs; }
    void setPublishTarget(IPublishTarget* target) { m_target = target; }
    void setProjectProfiles(IProjectProfiles* profiles) { m_profiles = profiles; }
    // The info pane; its buttons' one receiver is connected here (InfoPaneButtonClick).
    void setInfoPane(InfoPane* pane);
    InfoPane* infoPane() const { return m_info; }
    // The status bar's parts; the progress timer's ticks blink its text.
    void setStatusBar(const PublishMode::StatusBar& bar);
    PublishMode::StatusBar& statusBar() { return m_statusBar; }
    // The code editor txtCode, the running-code view txtPreprocessedCode and the code
    // pane's tabs tabCode.
    void setCodeViews(quilltext::CQuilltextCtrl* txtCode, quilltext::CQuilltextCtrl* txtPreprocessedCode,
                      QTabWidget* tabCode);
    // The code editor's zoom window: text, file name, highlight, start, length, on top.
    std::function<void(const QString&, const QString&, bool, int, int, bool)> zoomDocument;

    // IPublishing.
    QStringList ServedKeys() const override;
    int PublishHistoryCount() const override;
    QString PublishHistoryBackDump() const override;
    void ProcessStartEngine(int eRunMode, bool bForceKey, const QString& sKey, bool bShowInBrowser) override;
    void FillProfiles() override;
    void FTPDisconnect() override;
    bool StartProjectSettings(int& exitMode) override;
    bool StartProjectProfiles(int& exitMode, QString& sIdentifierToEdit) override;
    int GetEngineState() const override;
    void SetRunningButtons(int eForcedState, bool bDebug) override;
    void PutInterfaceInPublishMode() override;
    void RestoreInterfaceFromPublishMode() override;
    void PublishPublish(bool bShowInBrowser) override;
    void PublishPause() override;
    void PublishStop() override;
    void PublishAgain() override;
    void DebugStepInto() override;
    void DebugStepOver() override;
    void DebugBreakpoint() override;
    void DebugClearBreakpoints() override;
    void GoToPublicationError() override;
    void HighlightTag() override;
    void HighlightTagLight(const QString& sPrevisitCode) override;
    void ResetExecutionNode() override;
    void ViewInfoPane() override;
    void ShowDebugPane() override;
    void HideDebugPane() override;
    // The one registration of the info pane's buttons: every subsystem adds its own here.
    void SetInfoPaneButtonHandler(const QString& sKey, std::function<void()> handler) override;
    void EnableInfoPaneButton(const QString& sKey, bool bEnabled) override;
    void ShowInfoPaneView(const QString& sKey, QWidget* view) override;
    void SetInfoPaneViewClear(const QString& sKey, std::function<void()> clear) override;
    // The receiver of InfoPane::ButtonClicked: the handler registered for the key.
    void InfoPaneButtonClick(const QString& sKey);
    void ClearDebugInfo(bool bNetworkSearch) override;
    void UpdateDocumentContent() override;
    void ViewShowInLumivarde() override;
    void ViewShowInBrowser() override;
    void ViewExplore() override;
    void ViewLaunch() override;
    void GoToLogObjectDefinition() override;
    void PubTreeDeleteAll() override;
    void PubTreeDeleteCurrent() override;
    void PublishProfiles(const QString& sProfile) override;
    std::int32_t FillPublishLogs(bool bSelectLast, bool bSuspendClickEvent) override;
    bool bFillingProfiles() const override;

    // A publication's preparation and end, the step start, and the tree's position marks.
    bool PrepareGenerate(bool bForceKey, QString& sKey, bool bShowInBrowser);
    void FinalizeGenerate();
    void ProcessStartEngineWithStep();
    void ResetNodeTags(bool bLeaveError);
    // Toggles the breakpoint of a "tId=" or "cId=" node; its new image key, or "".
    QString ToggleBreakpoint(const QString& sPrefix, int lId);
    // The status bar's publish mode and the progress timer's tick.
    void StatusBarInPublishMode();
    void StatusBarInNormalMode();
    void PublishingTimerTick();

    // The message pane's writers; ShowMessage gives the RTF of the appended block in
    // formatted when that is set.
    void ShowMessage(const lvengine::EngineMessage& message, QString* formatted = nullptr);
    void FTPMessage(const QString& sMessage, const QString& sTitle);
    // A protocol line of the window's FTP connection.
    void FtpDebug(const QString& sDebugMsg);
    // The break display's lists.
    void FillCallStack();
    void FillBreakIdentifiers(const lvengine::EngineParameterList* identifiers);
    // A click on a call-stack entry: the key of its item.
    void CallStackItemClick(const QString& key);

    // The engine's events.
    void objTemplates_Break();
    void objTemplates_CodeCompleted(int kind, int id);
    void objTemplates_XMLParseError(const QString& sCode, int lLength, int lAbsPos, bool* bContinue);

    bool bStopRequested = false;
    bool bLastItemPublished = false;
    bool bCallStackFilled = false;

private:
    void runItems(int eRunMode, bool& bForceKey, QString& sKey);
    void cancelAtParameters();
    void restoreAfterFailure();
    void redraw(bool on);
    // A message box with the menu bar and the tool bars drawn behind it.
    platform::ui::MsgResult messageBox(const QString& text, int style, const QString& title);
    void showRunningCodeTab();
    void findViews();
    lvengine::EngineTemplates& engineOrRaise() const;

    mainwindow::MenuState& m_menus;
    platform::toolbars::ToolBarManager& m_tools;
    QWidget* m_owner;
    std::shared_ptr<lvengine::EngineTemplates> m_engine;
    mainwindow::IProjectTree* m_tree = nullptr;
    mainwindow::IObjectPanes* m_panes = nullptr;
    IPublicationLogs* m_logs = nullptr;
    IPublishTarget* m_target = nullptr;
    IProjectProfiles* m_profiles = nullptr;
    InfoPane* m_info = nullptr;
    PublishMode::StatusBar m_statusBar;
    QPointer<quilltext::CQuilltextCtrl> m_txtCode;
    QPointer<quilltext::CQuilltextCtrl> m_txtPreprocessedCode;
    QPointer<QTabWidget> m_tabCode;
    std::vector<QMetaObject::Connection> m_engineConnections;
    std::map<QString, std::function<void()>> m_buttonHandlers;
    // Other subsystems' views, emptied with the pane (ClearDebugInfo(true)).
    std::map<QString, std::function<void()>> m_viewClears;
    std::function<std::shared_ptr<lvengine::EngineTemplates>()> m_engineSource;
    // Takes the window's current engine object.
    void syncEngine() const;
};

}  // namespace publishing
