#pragma once
// The one layer through which the program changes the main window's tools: single tools by
// key, the fixed groups of tool states of a situation, the states that follow the selection,
// the focus, the clipboard and the engine, pop-up menus and the tools' pictures.
#include "mainwindow/IToolStateContext.h"

#include <QString>
#include <functional>
#include <map>

namespace commoncontrols {
class ImageList;
}
namespace lvengine {
class EngineProject;
}
namespace platform::toolbars {
class ToolBarManager;
}

namespace mainwindow {

class MenuState {
public:
    MenuState(platform::toolbars::ToolBarManager& tools, const commoncontrols::ImageList& imlMain,
              IToolStateContext& context);

    // A key that no hosted subsystem serves yet is never enabled (the dispatcher's answer).
    void setPendingRule(std::function<bool(const QString&)> isPending) { m_isPending = std::move(isPending); }
    bool IsPending(const QString& sId) const { return m_isPending && m_isPending(sId); }

    // Single tools; an unknown key fails with the manager's 35601. Enabling a pending key
    // leaves it disabled: it keeps the state it was given for when it is served.
    void EnableMenu(const QString& sId, bool bState);
    // Disables a pending key, keeping the state it had unless it was given one since.
    void DisablePending(const QString& sId);
    // The pending keys that are served now get the state they keep.
    void RestoreServed();
    void DisableMenu(const QString& sId);
    bool MenuEnabled(const QString& sId) const;
    void ShowMenu(const QString& sId);
    void HideMenu(const QString& sId);
    void SetMenuName(const QString& sId, const QString& sName);
    // Sets a toggle tool's state while bSettingToolState keeps the dispatcher out.
    void SetMenuState(const QString& sId, int lState);
    // The picture of the imlMain image with that key (35601 for a missing key).
    void SetMenuImage(const QString& sId, const QString& sImage);
    // At the mouse when x or y is below 0, else at the window's left + 90 + x and its
    // top + 300 + the top dock + y (twips). Failures are swallowed; the window is enabled again.
    void ShowPopupMenu(const QString& sId, int x, int y);

    // True only while SetMenuState runs.
    bool bSettingToolState() const { return m_settingToolState; }

    // The fixed groups.
    void EnableGenerate();
    void DisableGenerate();
    void EnableParamButtons();
    void DisableParamButtons();
    void EnableDBButtons();
    void EnableResourceButtons();
    void DisableResourceButtons();
    void DisableTemplateTextButtons();
    void EnablePublishAgain();
    void DisableWizards(bool bAll);
    void EnableWizards(bool bAll);

    // The states that follow the focus, the selection, the clipboard and the engine.
    void EnableTemplateTextButtons();
    void EnableCopyPaste(const QString& nodeKey);
    void EnableCopyPasteList();
    bool SelectionContainsFolders() const;
    void ShowPopup(const QString& nodeKey);
    void ShowListPopup();
    void SetMenuImages();

    // The folder of the open project's database file, with its closing separator.
    static QString TemplateDatabasePath(const lvengine::EngineProject& objProject);

private:
    void setEnabled(std::initializer_list<const char*> ids, bool enabled);
    void enableFindNext();

    platform::toolbars::ToolBarManager& m_tools;
    const commoncontrols::ImageList& m_imlMain;
    IToolStateContext& m_context;
    bool m_settingToolState = false;
    std::function<bool(const QString&)> m_isPending;
    // The states the pending keys keep for when they are served.
    std::map<QString, bool> m_pendingStates;
};

}  // namespace mainwindow
