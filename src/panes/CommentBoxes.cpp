/*
 * Handles keys, formatting, macros and drops for the comment boxes. Actions that change the text
 * first go through use(), which asks ObjectInUse to take the tree's selected object into use; the
 * shared flag bObjectInUse tells whether that has happened. The Format buttons and the selection
 * are kept in step in both directions through the pane's menu states.
 */
#include "panes/CommentBoxes.h"

#include "mainwindow/ProjectClosing.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Keys.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectContent.h"
#include "store/ProjectObject.h"

#include <optional>

namespace panes {

namespace {

using platform::richtext::RichTextBox;
namespace vbKey = platform::ui::vbKey;
namespace vbShift = platform::ui::vbShift;

const QString kBold = QStringLiteral("mnuFormatBold");
const QString kItalic = QStringLiteral("mnuFormatItalic");
const QString kUnderline = QStringLiteral("mnuFormatUnderline");

}  // namespace

void CommentBoxes::EnableFormattingButtons() {
    for (const QString& tool : {kBold, kItalic, kUnderline}) m_pane.EnableMenu(tool, true);
}

// Also releases the buttons, so none stays pressed while disabled.
void CommentBoxes::DisableFormattingButtons() {
    for (const QString& tool : {kBold, kItalic, kUnderline}) {
        m_pane.EnableMenu(tool, false);
        m_pane.SetMenuState(tool, 0);
    }
}

void CommentBoxes::SetFormattingbuttonState(RichTextBox& box) {
    const std::pair<QString, std::optional<bool>> flags[] = {
        {kBold, box.SelBold()}, {kItalic, box.SelItalic()}, {kUnderline, box.SelUnderline()}};
    // A flag without a value leaves its button as it was.
    for (const auto& [tool, flag] : flags)
        if (flag) m_pane.SetMenuState(tool, *flag ? 1 : 0);
}

// The shortcut does not touch the button, so the new format is the opposite of its state;
// afterwards the button is set from the selection. FormatComments instead takes the button's state
// as the wanted format.
void CommentBoxes::ToggleBold(RichTextBox& box) {
    box.setSelBold(m_pane.MenuState(kBold) != 1);
    SetFormattingbuttonState(box);
}

void CommentBoxes::ToggleItalic(RichTextBox& box) {
    box.setSelItalic(m_pane.MenuState(kItalic) != 1);
    SetFormattingbuttonState(box);
}

void CommentBoxes::ToggleUnderline(RichTextBox& box) {
    box.setSelUnderline(m_pane.MenuState(kUnderline) != 1);
    SetFormattingbuttonState(box);
}

void CommentBoxes::FormatComments(RichTextBox* box, const QString& sFormat) {
    if (!box) return;
    // The text of a locked box cannot follow the button, so the button is set back to match the
    // text.
    if (box->Locked()) {
        SetFormattingbuttonState(*box);
        return;
    }
    if (sFormat == QLatin1String("bold")) box->setSelBold(m_pane.MenuState(kBold) == 1);
    else if (sFormat == QLatin1String("italic")) box->setSelItalic(m_pane.MenuState(kItalic) == 1);
    else if (sFormat == QLatin1String("underline")) box->setSelUnderline(m_pane.MenuState(kUnderline) == 1);
}

void CommentBoxes::GotFocus() {
    m_host.EnableTemplateTextButtons();
    EnableFormattingButtons();
}

void CommentBoxes::DblClick() {
    if (!bObjectInUse) use();
}

void CommentBoxes::KeyPress(int& keyAscii) { UnlockOnKeyPress(m_inUse, m_host.UnlockWithAnyKey(), UnlockComments, keyAscii); }

// Runs in stages: help, keys that take the object into use, editing shortcuts, copy, macros.
// Setting keyCode to 0 stops the box from acting on the same key again.
void CommentBoxes::KeyDown(RichTextBox& box, bool resource, int& keyCode, int shift) {
    const bool ctrl = (shift & vbShift::Ctrl) != 0;
    const bool ctrlOnly = shift == vbShift::Ctrl;
    if (keyCode == vbKey::F1) {
        m_host.ShowHelp(72);
        return;
    }
    // After a successful use() keyCode is kept, so the box itself carries out the deletion.
    if (!resource && (keyCode == vbKey::Delete || keyCode == vbKey::Back) && m_host.UnlockWithAnyKey() && !bObjectInUse) {
        if (!use()) {
            keyCode = 0;
            return;
        }
    }
    // With C in its list, the resource box tries to take the object into use even for copying; the
    // template box copies without that.
    const QString unlocking = resource ? QStringLiteral("BCIUXV") : QStringLiteral("BIUXV");
    if (ctrlOnly && !bObjectInUse && keyCode < 128 && unlocking.contains(QChar(keyCode))) {
        // The resource box goes on with the key after a refusal; the template box consumes it.
        if (!use() && !resource) {
            keyCode = 0;
            return;
        }
    }
    // A shortcut that has just taken the object into use is carried out here in the same key
    // press.
    if (ctrlOnly && bObjectInUse) {
        switch (keyCode) {
            case 'B': ToggleBold(box); keyCode = 0; return;
            case 'I': ToggleItalic(box); keyCode = 0; return;
            case 'U': ToggleUnderline(box); keyCode = 0; return;
            case 'X': box.Cut(); keyCode = 0; return;
            case 'V': box.Paste(); keyCode = 0; return;
            default: break;
        }
    }
    if (ctrlOnly && keyCode == 'C') {
        box.Copy();
        keyCode = 0;
        return;
    }
    if (ctrl && (shift & vbShift::Shift) && keyCode >= vbKey::Key0 && keyCode <= vbKey::Key0 + 9) {
        // Ctrl+Shift+1 to 9 pick macros 1 to 9, and 0 picks macro 10.
        const int digit = keyCode - vbKey::Key0;
        keyCode = 0;
        const auto& project = GlobalRoutines::objProject();
        if (!project) return;
        const QString entry = project->Macro(digit == 0 ? 10 : digit);
        if (!bObjectInUse && !use(UnlockCode)) return;
        // use() can return true without the object being in use, when the row is found only by the
        // second search, so the flag itself is tested.
        if (!bObjectInUse) return;
        // Skips a four-character prefix, as in "cId=27", which gives 27. An empty or non-numeric
        // rest gives 0 and inserts nothing.
        const int id = entry.mid(4).toInt();
        const auto rs = project->ComponentsLookup();
        if (id == 0 || !MiscInterfaceFunctions::SeekExistingRecord(*rs, id, false)) return;
        bool isResource = false;
        box.setSelRTF(GlobalRoutines::GetObjectCommentRTF(*rs, isResource));
    }
}

void CommentBoxes::Change() {
    // While a node is opened the text changes by being filled, not by editing.
    if (m_host.OpeningNode()) return;
    if (m_host.SearchResultsShown()) m_host.RemoveSearchObject(m_pane.CodeTag());
}

bool CommentBoxes::DragOver(RichTextBox& box, const QString& draggedKey, QPoint px) {
    box.setFocus();
    if (!draggedKey.startsWith(QLatin1String("cId="))) return false;
    const int at = box.CharFromPoint(px);
    // The caret follows the mouse, so that a drop inserts at that point; a negative position
    // leaves it where it was.
    if (at >= 0) {
        box.setSelStart(at);
        box.setSelLength(0);
    }
    return true;
}

void CommentBoxes::DragDrop(RichTextBox& box, bool resource, const QString& draggedKey, const QString& nodeText) {
    if (!draggedKey.startsWith(QLatin1String("cId="))) return;
    const QString text = m_host.GetDropComponent(nodeText, m_host.CommentsTabShown(resource), draggedKey);
    // Checked before anything changes, so a dismissed choice leaves selection and lock alone.
    if (text.isEmpty()) return;
    const QString shown = resource ? m_pane.ResourceTag() : m_pane.CodeTag();
    // use() works on the tree's selection, not on the pane. Without this step, dropping a
    // component dragged from the tree could take that component into use instead of the object
    // shown.
    if (m_pane.SelectedKey() != shown) m_host.SelectShownNode();
    if (!use(UnlockCode)) return;
    box.setSelRTF(text);
    box.setFocus();
}

}  // namespace panes
