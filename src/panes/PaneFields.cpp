/*
 * Turns double-clicks, keys and focus changes on the panes' plain fields into calls that take the
 * selected object into use or switch buttons and menus. The shared bObjectInUse decides whether a
 * double-click or an editing key still has anything to take.
 */
#include "panes/PaneFields.h"

#include "mainwindow/ProjectClosing.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ui/Keys.h"

namespace panes {

namespace vbKey = platform::ui::vbKey;
namespace vbShift = platform::ui::vbShift;

// A pane without an engine counts as not running, so callers need no null check.
bool PaneFields::engineRunning() const {
    lvengine::EngineTemplates* engine = m_pane.Engine();
    return engine && engine->IsRunning();
}

void PaneFields::DescriptionDblClick() {
    if (!bObjectInUse) m_inUse.UseSelectedObject(UnlockDescription);
}

void PaneFields::DescriptionKeyPress(int& keyAscii) {
    UnlockOnKeyPress(m_inUse, m_host.UnlockWithAnyKey(), UnlockDescription, keyAscii);
}

void PaneFields::DescriptionKeyDown(int keyCode, int shift) {
    if (keyCode == vbKey::F1) {
        m_host.ShowHelp(72);
        return;
    }
    // F1 has already returned, so help opens even while the engine runs. Without Ctrl the key is
    // left to the key press handler.
    if (engineRunning() || bObjectInUse || !(shift & vbShift::Ctrl)) return;
    if (keyCode == vbKey::X || keyCode == vbKey::C || keyCode == vbKey::V) m_inUse.UseSelectedObject(UnlockDescription);
}

void PaneFields::DescriptionGotFocus() { m_host.EnableTemplateTextButtons(); }

void PaneFields::ResourceFieldDblClick(int eUnlockObject) {
    if (!bObjectInUse) m_inUse.UseSelectedObject(eUnlockObject);
}

void PaneFields::ResourceFieldKeyPress(int eUnlockObject, int& keyAscii) {
    if (engineRunning()) return;
    UnlockOnKeyPress(m_inUse, m_host.UnlockWithAnyKey(), eUnlockObject, keyAscii);
}

void PaneFields::ResourceFieldGotFocus() {
    m_host.EnableResourceButtons();
    m_pane.EnableMenu(QStringLiteral("mnuEditDelete"), false);
}

void PaneFields::PictureGotFocus() { m_host.EnableResourceButtons(); }

void PaneFields::PictureKeyDown(int keyCode) {
    if (keyCode == vbKey::F1) m_host.ShowHelp(177);
}

}  // namespace panes
