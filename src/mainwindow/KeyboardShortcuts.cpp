/*
 * Turns key-down events of the main window into commands, ahead of the focused control.
 * Form_KeyDown wraps the key logic in a try block, so a standard exception ends in a message box.
 * keyDown tests the modifiers in a fixed order and marks a handled key by setting its code to 0,
 * which the later tests of the same pass then see. The clipboard keys return at once, while the
 * Alt keys go on to the digit and Delete tests.
 */
#include "mainwindow/KeyboardShortcuts.h"

#include "mainwindow/EditCommands.h"
#include "mainwindow/IEditHost.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/ITableView.h"
#include "mainwindow/MenuState.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/ProjectObject.h"

namespace mainwindow {

namespace {
}

void KeyboardShortcuts::Form_KeyDown(platform::ui::KeyArgs& key) {
    try {
        keyDown(key);
    } catch (const std::exception&) {
        platform::ui::MsgBox(platform::errorFromException(std::current_exception()).description(),
                             platform::ui::mb::Exclamation, platform::ui::ProductTitle());
    }
}

void KeyboardShortcuts::keyDown(platform::ui::KeyArgs& key) {
    namespace vk = platform::ui::vbKey;
    using platform::ui::vbShift::Alt;
    using platform::ui::vbShift::Ctrl;
    using platform::ui::vbShift::Shift;
    // Cleared before the first return, so that a clipboard key pressed with Alt held still leaves
    // it false.
    bAltPressed = false;
    const bool ctrl = key.Shift & Ctrl, alt = key.Shift & Alt, shift = key.Shift & Shift;
    MenuState& menus = m_host.menus();

    // Ctrl+H is swallowed with no command run: with the code at 0, none of the tests below match.
    if (ctrl && key.KeyCode == 'H') key.KeyCode = 0;
    if (ctrl && key.KeyCode == vk::Insert) {
        key.KeyCode = 0;
        m_commands.EditCopy();
        return;
    }
    // A clipboard key whose menu command is disabled keeps its code and goes on to the tests
    // below.
    if (shift) {
        if (key.KeyCode == vk::Delete && menus.MenuEnabled(QStringLiteral("mnuEditCut"))) {
            key.KeyCode = 0;
            m_commands.EditCut();
            return;
        }
        if (key.KeyCode == vk::Insert && menus.MenuEnabled(QStringLiteral("mnuEditPaste"))) {
            key.KeyCode = 0;
            m_commands.EditPaste();
            return;
        }
    }
    if (alt) {
        const ActiveControl active = m_host.activeControl();
        IProjectTree* tree = m_host.projectTree();
        if (key.KeyCode == vk::Return) {
            if ((active == ActiveControl::CodeEditor || active == ActiveControl::ProjectTree) &&
                menus.MenuEnabled(QStringLiteral("mnuEditProperties"))) {
                if (tree) tree->EditProperties();
                key.KeyCode = 0;
            } else if (active == ActiveControl::Parameters) {
                IObjectPanes* panes = m_host.objectPanes();
                auto& project = GlobalRoutines::objProject();
                if (panes && tree && project && panes->ParameterCount() > 0) {
                    // The sub-space picks the record set the parameters are kept in: 0 or 1 gives
                    // Templates, 3 gives Components, and another value opens nothing.
                    // frmMain::parameterTable makes the same choice, so the two must change
                    // together.
                    const int subSpace = tree->SubSpace();
                    if (subSpace == 0 || subSpace == 1) panes->EditParameterProperties(project->Templates());
                    else if (subSpace == 3) panes->EditParameterProperties(project->Components());
                }
                // Consumed even when there was no parameter to edit, so the list does not get the
                // Enter.
                key.KeyCode = 0;
            }
        } else if (key.KeyCode == vk::Left && menus.MenuEnabled(QStringLiteral("mnuViewPrevious"))) {
            key.KeyCode = 0;
            if (tree) tree->Back();
        } else if (key.KeyCode == vk::Right && menus.MenuEnabled(QStringLiteral("mnuViewNext"))) {
            key.KeyCode = 0;
            if (tree) tree->Forward();
        }
        bAltPressed = true;
    }
    // The digit keys run from 1 to 10 with 0 as the last: '7' gives 7 and '0' gives 10. Shift
    // rules the hot key out.
    if ((ctrl || alt) && !shift && key.KeyCode >= '0' && key.KeyCode <= '9')
        hotKey(key, key.KeyCode == '0' ? 10 : key.KeyCode - '0');
    if (key.KeyCode == vk::Delete && m_host.activeControl() == ActiveControl::TableGrid) deleteTableRows();
}

void KeyboardShortcuts::hotKey(platform::ui::KeyArgs& key, int n) {
    auto& project = GlobalRoutines::objProject();
    if (!project) return;
    const QString target = project->HotKey(n);
    if (target.isEmpty()) return;
    // A digit with a target is consumed even if nothing starts, as when the engine is running or
    // the target's node is gone. A digit with no target has returned above with its code
    // unchanged.
    key.KeyCode = 0;
    const lvengine::EngineTemplates* engine = m_host.engine();
    IProjectTree* tree = m_host.projectTree();
    IPublishing* publishing = m_host.publishing();
    if (engine && !engine->IsRunning() && tree && publishing && tree->NodeExists(target))
        publishing->ProcessStartEngine(-1, true, target, false);
}

// Asks once for the whole selection, then deletes row by row. The loop ends when no selected row
// is left, so it relies on each DeleteFirstSelectedRow call making the selection smaller.
void KeyboardShortcuts::deleteTableRows() {
    ITableView* table = m_host.tableView();
    if (!table || !table->HasSelectedRows()) return;
    if (!table->Updatable()) {
        platform::ui::MsgBox(QStringLiteral("The table or query is read-only."), platform::ui::mb::Exclamation, platform::ui::ProductTitle());
        return;
    }
    if (platform::ui::MsgBox(QStringLiteral("Delete the selected records?"),
                             platform::ui::mb::YesNo | platform::ui::mb::Question, platform::ui::ProductTitle()) != platform::ui::Yes)
        return;
    while (table->HasSelectedRows()) table->DeleteFirstSelectedRow();
    if (table->EditMode() == 1 || table->EditMode() == 2) table->CancelUpdate();
}

}  // namespace mainwindow
