#pragma once
// What the main window asks of the publishing subsystem: publishing an object by its key,
// the profile combo, the publish target's FTP connection, the two project settings dialogs,
// the info pane's views and logs, the publish history and the commands of the View, Debug
// and Publish menus. The publishing subsystem implements it; until it is there the settings
// commands are disabled and no hot key publishes.
#include "mainwindow/ISeam.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace mainwindow {

class IPublishing : public ISeam {
public:
    // "mnuPublishPublish" also stands for its publish-history pop-up.
    static const QStringList& CommandKeys() {
        static const QStringList keys = {
            "mnuViewInfoPane", "mnuViewShowInLumivarde", "mnuViewShowInBrowser", "mnuViewExplore", "mnuViewLaunch",
            "mnuDebugStepInto", "mnuDebugStepOver", "mnuDebugBreakpoint", "mnuDebugClearBreakpoints",
            "mnuDebugGoToLastError", "mnuPublishPublish", "mnuPublishPublishAgain", "mnuPublishPublishAndShow",
            "mnuPublishPause", "mnuPublishStop", "mnuPublishProfiles", "mnuPubTreeDeleteAll",
            "mnuPubTreeDeleteCurrent", "mnuFileGeneralProjectSettings", "mnuFileProfiles"};
        return keys;
    }

    // Publishes the object or folder of sKey (bForceKey) or of the selected node.
    virtual void ProcessStartEngine(int eRunMode, bool bForceKey, const QString& sKey, bool bShowInBrowser) = 0;
    // Refills the profile combo tool and selects the current profile.
    virtual void FillProfiles() = 0;
    // Disconnects the publish target's FTP connection.
    virtual void FTPDisconnect() = 0;

    // The General Project Settings and Project Profiles dialogs, modal; True when their
    // changes were confirmed; exitMode 3 when the user asked for the other dialog. The
    // profiles dialog opens sIdentifierToEdit for editing and empties it.
    virtual bool StartProjectSettings(int& exitMode) = 0;
    virtual bool StartProjectProfiles(int& exitMode, QString& sIdentifierToEdit) = 0;

    // True while FillProfiles refills the profile combo: its change events switch nothing.
    virtual bool bFillingProfiles() const { return false; }
    // Opening a project: the publication-log combo, and an empty publish history.
    virtual std::int32_t FillPublishLogs(bool /*bSelectLast*/, bool /*bSuspendClickEvent*/) { return 0; }
    virtual void NewPublishHistory() {}
    // The publish history: its number of keys, and its entries from the current one back.
    virtual int PublishHistoryCount() const { return 0; }
    virtual QString PublishHistoryBackDump() const { return {}; }
    // Empties the document view, the identifiers and the call stack, and with
    // bNetworkSearch the relationship and search-result views too.
    virtual void ClearDebugInfo(bool /*bNetworkSearch*/) {}
    // Reloads the document view after a setting changed.
    virtual void UpdateDocumentContent() {}

    // The commands, called only for keys the subsystem serves.
    virtual void ViewInfoPane() {}
    virtual void ViewShowInLumivarde() {}
    virtual void ViewShowInBrowser() {}
    virtual void ViewExplore() {}
    virtual void ViewLaunch() {}
    // The logged object of the publication-log tree ("mnuViewGoToDefinition" while the log
    // tree has the focus).
    virtual void GoToLogObjectDefinition() {}
    virtual void DebugStepInto() {}
    virtual void DebugStepOver() {}
    virtual void DebugBreakpoint() {}
    virtual void DebugClearBreakpoints() {}
    virtual void GoToPublicationError() {}
    virtual void PublishPublish(bool /*bShowInBrowser*/) {}
    virtual void PublishAgain() {}
    virtual void PublishPause() {}
    virtual void PublishStop() {}
    // Makes the named profile the current one (the profile combo's choice).
    virtual void PublishProfiles(const QString& /*sProfile*/) {}
    virtual void PubTreeDeleteAll() {}
    virtual void PubTreeDeleteCurrent() {}

    // The engine's run state: 1 idle, 2 running, 3 paused at a break, 4 running in debug mode.
    virtual int GetEngineState() const { return 1; }
    // The publish and debug tools for a run state (0: ask the engine now); bDebug says
    // whether the debug tools apply to the selection (the tree's node click).
    virtual void SetRunningButtons(int /*eForcedState*/, bool /*bDebug*/) {}
    // Publish mode of the tools while a publication runs, and leaving it.
    virtual void PutInterfaceInPublishMode() {}
    virtual void RestoreInterfaceFromPublishMode() {}
    // The break display the object pane uses: the object at which the engine stopped, another
    // object's break mark, and clearing the execution point.
    virtual void HighlightTag() {}
    virtual void HighlightTagLight(const QString& /*sPrevisitCode*/) {}
    virtual void ResetExecutionNode() {}
    // Opening and closing the info pane.
    virtual void ShowDebugPane() {}
    virtual void HideDebugPane() {}

    // The info pane's tool bar tlbDebugPane has one receiver, in the publishing subsystem: a
    // click on a button runs the handler registered for the button's key. A subsystem with
    // buttons of its own there ("network", "zoomrelationships", "searchresults",
    // "refreshsearch") registers each once it is installed, e.g.
    //     window.publishingSeam()->SetInfoPaneButtonHandler("network", [&] { ShowNetwork(); });
    // An empty handler takes the registration back. The view buttons ("network",
    // "searchresults") are enabled while they have a handler, and their handler also runs when
    // the pane opens again on their view; the other buttons keep the state their owner gives
    // them with EnableInfoPaneButton.
    virtual void SetInfoPaneButtonHandler(const QString& /*sKey*/, std::function<void()> /*handler*/) {}
    virtual void EnableInfoPaneButton(const QString& /*sKey*/, bool /*bEnabled*/) {}
    // Switches the open pane to the view of a view button: the log selector, the log tree and
    // the tab control hidden, the view's control shown (the pane keeps it, and hides it when
    // another view shows or the pane closes), its button pressed and the others released, the
    // log-node buttons and their View tools disabled; the window is laid out again.
    virtual void ShowInfoPaneView(const QString& /*sKey*/, QWidget* /*view*/) {}
    // What ClearDebugInfo(true) empties besides the pane's own views: the view of a view
    // button's owner, registered under the button's key (an empty handler takes it back).
    virtual void SetInfoPaneViewClear(const QString& /*sKey*/, std::function<void()> /*clear*/) {}
};

}  // namespace mainwindow
