/*
 * Sets the enabled state, visibility, caption, picture and toggle state of the main window's
 * tools, which the tool bar manager finds by key. The group methods pass through setEnabled to
 * EnableMenu, where a key that is still pending is kept disabled and its wanted state remembered
 * until RestoreServed. The methods that depend on the situation ask the context for focus, sub
 * space, clipboard and engine each time they run, so they must be called again after a change. The
 * pop-up methods update the states they depend on first and open the menu last.
 */
#include "mainwindow/MenuState.h"

#include "mainwindow/MainTools.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QMainWindow>

namespace mainwindow {

using platform::ui::Twips;

namespace {

// Redraw of the tool bars off for a burst of changes, on again at every way out.
class RedrawOff {
public:
    // The destructor turns redraw on whatever it was before, so an inner instance would end the
    // outer one's quiet period early.
    explicit RedrawOff(platform::toolbars::ToolBarManager& tools) : m_tools(tools) { m_tools.setRedraw(false); }
    ~RedrawOff() { m_tools.setRedraw(true); }
    // A copy's destructor would turn redraw on while the first object is still in use.
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    platform::toolbars::ToolBarManager& m_tools;
};

bool isOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

const QStringList& recycleBinKeys() {
    static const QStringList keys = {"deletedtemplates", "deletedscripts", "deletedcomponents", "deletedresources",
                                     "deleteddatabases"};
    return keys;
}

}  // namespace

MenuState::MenuState(platform::toolbars::ToolBarManager& tools, const commoncontrols::ImageList& imlMain,
                     IToolStateContext& context)
    : m_tools(tools), m_imlMain(imlMain), m_context(context) {}

// The tool is looked up first, so an unknown key fails before anything is remembered for it. For a
// pending key, a call with true leaves the tool disabled and stores true, which RestoreServed
// applies later.
void MenuState::EnableMenu(const QString& sId, bool bState) {
    platform::toolbars::Tool& tool = m_tools.Tools(sId);
    if (IsPending(sId)) {
        m_pendingStates[sId] = bState;
        tool.setEnabled(false);
        return;
    }
    // A key that is served now takes its state directly; an old remembered one would otherwise
    // overwrite it at the next RestoreServed.
    m_pendingStates.erase(sId);
    tool.setEnabled(bState);
}

void MenuState::DisablePending(const QString& sId) {
    platform::toolbars::Tool& tool = m_tools.Tools(sId);
    // try_emplace keeps an existing entry. A second call would otherwise read the already disabled
    // tool and replace a remembered true with false.
    m_pendingStates.try_emplace(sId, tool.Enabled());
    tool.setEnabled(false);
}

void MenuState::RestoreServed() {
    // Entries still pending, or whose tool does not exist at the moment, stay for a later call.
    // The iterator moves on through erase's result, because erasing invalidates the old one.
    for (auto it = m_pendingStates.begin(); it != m_pendingStates.end();) {
        if (IsPending(it->first) || !m_tools.hasTool(it->first)) {
            ++it;
            continue;
        }
        // Applied before the entry is erased, so a failure here does not lose the remembered
        // state.
        m_tools.Tools(it->first).setEnabled(it->second);
        it = m_pendingStates.erase(it);
    }
}

void MenuState::DisableMenu(const QString& sId) { EnableMenu(sId, false); }

bool MenuState::MenuEnabled(const QString& sId) const { return m_tools.Tools(sId).Enabled(); }

void MenuState::ShowMenu(const QString& sId) { m_tools.Tools(sId).setVisible(true); }

void MenuState::HideMenu(const QString& sId) { m_tools.Tools(sId).setVisible(false); }

void MenuState::SetMenuName(const QString& sId, const QString& sName) { m_tools.Tools(sId).setCaption(sName); }

// Code that runs during the change can ask bSettingToolState() to tell it from a user's click. The
// flag is plain, not counted: a nested call would clear it for the outer one too.
void MenuState::SetMenuState(const QString& sId, int lState) {
    // The flag must not outlive a failed change, or every later click would be ignored.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_settingToolState);
    m_tools.Tools(sId).setState(lState);
}

void MenuState::SetMenuImage(const QString& sId, const QString& sImage) {
    m_tools.Tools(sId).setPicture(m_imlMain.Picture(sImage));
}

// Each step runs through tryStep on its own, so a failure in turning redraw on does not keep the
// menu from being tried.
void MenuState::ShowPopupMenu(const QString& sId, int x, int y) {
    QMainWindow& window = m_tools.window();
    const auto step = [&](const std::function<void()>& f) {
        if (!platform::tryStep(f)) window.setEnabled(true);
    };
    step([&] { m_tools.setRedraw(true); });
    // One negative coordinate is enough: (-1, 50) also opens at the cursor.
    if (x < 0 || y < 0) {
        step([&] { m_tools.PopupMenuAtCursor(sId); });
        return;
    }
    step([&] {
        // The sum is made in twips and converted at the end. At 15 twips per pixel, a frame at x =
        // 100 pixels with x = 300 gives 1500 + 90 + 300 = 1890 twips, which is pixel 126. The top
        // dock's height comes in pixels, hence its factor.
        const QPoint frame = window.frameGeometry().topLeft();
        const double left = Twips::fromPxX(frame.x(), &window) + 90 + x;
        const double top = Twips::fromPxY(frame.y(), &window) + 300 +
                           m_tools.TopDockHeight() * Twips::twipsPerPixelY(&window) + y;
        m_tools.PopupMenu(sId, QPoint(Twips::toPxX(left, &window), Twips::toPxY(top, &window)));
    });
}

// Keys are handled in order through EnableMenu, so the pending rule holds for groups too. An
// unknown key throws and leaves the keys after it untouched.
void MenuState::setEnabled(std::initializer_list<const char*> ids, bool enabled) {
    for (const char* id : ids) EnableMenu(QString::fromLatin1(id), enabled);
}

void MenuState::EnableGenerate() {
    setEnabled({"mnuPublishPublish", "mnuDebugStepInto", "mnuDebugStepOver", "mnuDebugBreakpoint",
                "mnuDebugClearBreakpoints"},
               true);
    setEnabled({"mnuPublishPause", "mnuPublishStop"}, false);
}

// Not the mirror image of EnableGenerate: publishing itself stays enabled, and just the debugging,
// stop and pause tools go off.
void MenuState::DisableGenerate() {
    EnableMenu("mnuPublishPublish", true);
    setEnabled({"mnuDebugStepInto", "mnuDebugStepOver", "mnuDebugBreakpoint", "mnuDebugClearBreakpoints",
                "mnuPublishStop", "mnuPublishPause"},
               false);
}

void MenuState::EnableParamButtons() {
    setEnabled({"mnuEditUnlockEditPane", "mnuInsertParameter", "mnuEditPaste", "mnuEditDeleteParameter",
                "mnuEditCut", "mnuEditParameterProperties"},
               true);
}

// Also disables mnuEditDelete, which EnableParamButtons does not turn on again.
void MenuState::DisableParamButtons() {
    setEnabled({"mnuEditUnlockEditPane", "mnuInsertParameter", "mnuEditPaste", "mnuEditDeleteParameter",
                "mnuEditDelete", "mnuEditCut", "mnuEditParameterProperties"},
               false);
}

void MenuState::EnableDBButtons() {
    setEnabled({"mnuInsertTemplate", "mnuInsertPublicationScript", "mnuInsertResource", "mnuFileExportResource",
                "mnuEditResetResourceHeightAndWidth"},
               true);
}

void MenuState::EnableResourceButtons() {
    setEnabled({"mnuEditResetResourceHeightAndWidth", "mnuInsertFolder", "mnuFileExportResource",
                "mnuEditProperties", "mnuFileReleaseCurrent", "mnuFileReleaseWithoutSave",
                "mnuFileSaveCurrentObject", "mnuViewRelationships"},
               true);
    // A resource has no text to edit here, so the text tools and the text wizards are switched off
    // in the same call.
    setEnabled({"mnuInsertParameter", "mnuEditCopy", "mnuEditPaste", "mnuEditSaveAsComponent"}, false);
    DisableWizards(false);
}

// Reverses just two of the tools that EnableResourceButtons turns on; the others keep their state.
void MenuState::DisableResourceButtons() {
    setEnabled({"mnuEditResetResourceHeightAndWidth", "mnuFileExportResource"}, false);
}

// Leaves mnuEditCopy, mnuEditFind and mnuEditFindNext as they are.
void MenuState::DisableTemplateTextButtons() {
    setEnabled({"mnuViewGoToDefinition", "mnuEditCut", "mnuEditPaste", "mnuEditIndent", "mnuEditOutdent",
                "mnuEditReplace"},
               false);
    DisableWizards(false);
    setEnabled({"mnuInsertParameter", "mnuEditSelectAll"}, false);
}

void MenuState::EnablePublishAgain() { EnableMenu("mnuPublishPublishAgain", m_context.publishHistoryCount() >= 1); }

// With bAll false the publication script, frameset and search-and-replace wizards keep their
// state; EnableWizards splits the groups in the same way.
void MenuState::DisableWizards(bool bAll) {
    setEnabled({"mnuWizardFont", "mnuWizardTable", "mnuWizardDatabaseLookup", "mnuWizardDatabaseTable",
                "mnuWizardColor", "mnuWizardObjectBrowser", "mnuWizardFormElement", "mnuWizardSQLQuery",
                "mnuWizardStyleTrans"},
               false);
    if (bAll) setEnabled({"mnuWizardPublicationScript", "mnuWizardFrameset", "mnuWizardSearchReplaceTable"}, false);
}

void MenuState::EnableWizards(bool bAll) {
    setEnabled({"mnuWizardFont", "mnuWizardTable", "mnuWizardDatabaseLookup", "mnuWizardDatabaseTable",
                "mnuWizardColor", "mnuWizardObjectBrowser", "mnuWizardFormElement", "mnuWizardSQLQuery",
                "mnuWizardStyleTrans"},
               true);
    if (bAll) setEnabled({"mnuWizardPublicationScript", "mnuWizardFrameset", "mnuWizardSearchReplaceTable"}, true);
}

void MenuState::enableFindNext() { EnableMenu("mnuEditFindNext", m_context.searchInitialized()); }

// With an engine that is running nothing is changed. With an idle one mnuInsertParameter is
// enabled whatever has the focus; without an engine that depends on the focused control.
void MenuState::EnableTemplateTextButtons() {
    RedrawOff redrawOff(m_tools);
    if (m_context.engineExists()) {
        if (m_context.engineRunning()) return;
        EnableMenu("mnuInsertParameter", true);
    }
    // These two go off for any focus, including the controls that the switch does not handle.
    setEnabled({"mnuEditDeleteParameter", "mnuEditParameterProperties"}, false);
    switch (m_context.activeControl()) {
        case ActiveControl::CodeEditor:
            EnableMenu("mnuEditCopy", true);
            EnableWizards(false);
            setEnabled({"mnuInsertParameter", "mnuEditCompleteCode", "mnuEditSaveAsComponent", "mnuEditCut",
                        "mnuEditPaste", "mnuEditIndent", "mnuEditOutdent", "mnuEditSelectAll", "mnuEditFind",
                        "mnuEditReplace", "mnuViewGoToDefinition"},
                       true);
            enableFindNext();
            // Cut is available in the code editor while the delete tool is not.
            DisableMenu("mnuEditDelete");
            break;
        // The three plain text fields share one set: find, replace and clipboard tools, but no
        // wizards, code completion or go to definition. Indent and outdent are not touched here.
        case ActiveControl::Comments:
        case ActiveControl::ResourceComments:
        case ActiveControl::Description:
            DisableWizards(false);
            setEnabled({"mnuEditCompleteCode", "mnuViewGoToDefinition", "mnuEditDelete"}, false);
            setEnabled({"mnuInsertParameter", "mnuEditPaste", "mnuEditCut", "mnuEditFind", "mnuEditCopy",
                        "mnuEditReplace", "mnuEditSelectAll"},
                       true);
            enableFindNext();
            break;
        default:
            break;
    }
}

// Sets paste, copy and cut for a tree node. Paste depends on the clipboard's kind matching the
// place, given by the node's key, its first four characters or the sub space; an empty clipboard
// or another kind leaves it off.
void MenuState::EnableCopyPaste(const QString& nodeKey) {
    const auto running = [this] { return m_context.engineRunning(); };
    const int subSpace = m_context.subSpace();
    const QString prefix = nodeKey.left(4);
    bool paste = false;
    if (!m_context.clipboardEmpty()) {
        switch (m_context.clipboardKind()) {
            // Kind 0 needs an idle engine in each of its places: a node "mapt12" has the prefix
            // "mapt" and takes a paste only while nothing runs.
            case 0: paste = !running() && (subSpace == -3 || subSpace == 7 || prefix == "mapt"); break;
            // && binds tighter than ||, so the engine is asked just for the key "make"; the prefix
            // "mapm" and sub space 9 accept a paste either way. Kind 3 follows the same pattern.
            case 1: paste = (nodeKey == "make" && !running()) || prefix == "mapm" || subSpace == 9; break;
            case 3: paste = (nodeKey == "components" && !running()) || prefix == "mapc" || subSpace == 10; break;
            default: break;
        }
    }
    EnableMenu("mnuEditPaste", paste);
    EnableMenu("mnuEditCopy", isOneOf(subSpace, {0, 1, 3, 7, 9, 10}) && !running());
    DisableMenu("mnuEditCut");
}

// The list's counterpart of EnableCopyPaste: here a running engine rules out paste for each kind,
// and the place is given by the sub space alone. Kind 1 can be pasted in sub spaces -5 and 1, but
// not in 3.
void MenuState::EnableCopyPasteList() {
    const int subSpace = m_context.subSpace();
    bool paste = false;
    if (!m_context.clipboardEmpty() && !m_context.engineRunning()) {
        switch (m_context.clipboardKind()) {
            case 0: paste = isOneOf(subSpace, {-3, 0, 7}); break;
            case 1: paste = isOneOf(subSpace, {-5, 1}); break;
            case 3: paste = isOneOf(subSpace, {-4, 3}); break;
            default: break;
        }
    }
    EnableMenu("mnuEditPaste", paste);
    // An empty selection has to be tested separately, because SelectionContainsFolders answers
    // false for it.
    EnableMenu("mnuEditCopy", !m_context.listSelectedKeys().isEmpty() && !SelectionContainsFolders());
    DisableMenu("mnuEditCut");
}

// One key that starts with "map" is enough, so a mixed selection counts as containing folders.
bool MenuState::SelectionContainsFolders() const {
    const QStringList keys = m_context.listSelectedKeys();
    return std::any_of(keys.begin(), keys.end(), [](const QString& key) { return key.startsWith("map"); });
}

void MenuState::ShowPopup(const QString& nodeKey) {
    // Sub space 6 has no pop-up menu, and the tree's selection is left alone there.
    if (m_context.subSpace() == 6) return;
    m_context.selectTreeNode(nodeKey);
    // The sub space is asked for again after the node is selected, so the menu fits the new
    // selection and not the one before. The coordinates of -1 open it at the cursor.
    ShowPopupMenu(m_context.subSpace() >= 200 ? "mnuPopupRecycleBin" : "mnuTreePopup", -1, -1);
}

void MenuState::ShowListPopup() {
    const QStringList selected = m_context.listSelectedKeys();
    const int subSpace = m_context.subSpace();
    if (selected.isEmpty() || isOneOf(subSpace, {4, 5, 6, -2, -6})) return;
    // Sub spaces from 200 up get the restore menu, whose tools need none of the state updates
    // below.
    if (subSpace >= 200) {
        ShowPopupMenu("mnuListRestore", -1, -1);
        return;
    }
    // One recycle bin entry in the selection suppresses the whole menu.
    for (const QString& key : selected)
        if (recycleBinKeys().contains(key)) return;
    // Has to come before the menu opens, so that it shows states for the current selection.
    EnableCopyPasteList();
    EnableMenu("mnuEditDelete", true);
    ShowPopupMenu("mnuListPopup", -1, -1);
}

void MenuState::SetMenuImages() {
    // A tool or image key that is not found throws and ends the loop, leaving the remaining
    // pictures unset.
    for (const auto& [tool, image] : MainTools::MenuImages()) SetMenuImage(tool, image);
}

QString MenuState::TemplateDatabasePath(const lvengine::EngineProject& objProject) {
    // A project may have no database open; the explicit error replaces a null dereference at
    // Name().
    const auto database = objProject.Database();
    if (!database)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("frmMain.TemplateDatabasePath"),
                              QStringLiteral("Object variable or With block variable not set"));
    return vellumkit::VellumFileName(database->Name()).Folder();
}

}  // namespace mainwindow
