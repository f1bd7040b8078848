/*
 * Carries out the Edit menu's commands by asking the host which control is active and passing the
 * work to the code editor, a Qt text control, the object panes or the project tree. Cut, and Paste
 * outside the tree and object list, first need an object in use, obtained through
 * objectInUseForChange. Objects copied from the tree or list travel through the host's own
 * clipboard, which FillClipboard fills and pasteObjects reads. A control or subsystem that is not
 * there makes the command do nothing.
 */
#include "mainwindow/EditCommands.h"

#include "mainwindow/IEditHost.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/ProjectClosing.h"
#include "platform/automation/IDispatchById.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectObject.h"
#include "tree/classLumivardeClipboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace mainwindow {

namespace {

// The editor control's automation members.
enum EditorMember { kCut = 12, kCopy = 13, kPaste = 14, kSelectAll = 17 };

void callEditor(IEditHost& host, EditorMember member) {
    const auto editor = host.codeEditor();
    if (!editor) return;
    std::vector<automation::Variant> none;
    editor->invoke(member, automation::Invoke::Method, none);
}

// The standard cut, copy or paste of a text control, through its system clipboard.
void sendToControl(QWidget* control, const char* slot) {
    // The slot is looked up by name at run time, so one call serves line edits and both multi-line
    // editors without a cast. A widget lacking that slot stays unchanged.
    if (control) QMetaObject::invokeMethod(control, slot);
}

// Deletes the selection, or the character after the caret when nothing is selected.
void deleteInTextControl(QWidget* control) {
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        // textCursor returns a copy: deleteChar edits the document through it, and setTextCursor
        // then hands the resulting caret back to the widget.
        QTextCursor c = text->textCursor();
        c.deleteChar();
        text->setTextCursor(c);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        QTextCursor c = plain->textCursor();
        c.deleteChar();
        plain->setTextCursor(c);
    }
}

// The table of a parameter change by the kind of the selected node: Templates for
// templates and publication scripts, Components for components, none otherwise.
std::shared_ptr<dao::Recordset> parameterTable(int subSpace) {
    auto& project = GlobalRoutines::objProject();
    if (!project) return nullptr;
    if (subSpace == 0 || subSpace == 1) return project->Templates();
    if (subSpace == 3) return project->Components();
    return nullptr;
}

}  // namespace

// An object already in use answers at once, so the panes are not asked to take it again. When they
// refuse they have told the user why, which lets callers return silently. Without panes the answer
// is false.
bool EditCommands::objectInUseForChange() {
    if (bObjectInUse) return true;
    IObjectPanes* panes = m_host.objectPanes();
    return panes && panes->UseSelectedObject(kUnlockCode);
}

void EditCommands::EditCut() {
    if (!objectInUseForChange()) return;
    switch (m_host.activeControl()) {
        case ActiveControl::CodeEditor: callEditor(m_host, kCut); break;
        case ActiveControl::Comments:
        case ActiveControl::ResourceComments:
        case ActiveControl::Description: sendToControl(m_host.activeWidget(), "cut"); break;
        case ActiveControl::Parameters:
            if (auto* panes = m_host.objectPanes()) panes->EditCutParameter();
            break;
        default: break;
    }
}

// Copying changes no object, so unlike EditCut this does not ask for one in use.
void EditCommands::EditCopy() {
    platform::tryStep([&] {
        switch (m_host.activeControl()) {
            case ActiveControl::CodeEditor: callEditor(m_host, kCopy); break;
            case ActiveControl::Comments:
            case ActiveControl::ResourceComments:
            case ActiveControl::Description: sendToControl(m_host.activeWidget(), "copy"); break;
            case ActiveControl::Parameters:
                if (auto* panes = m_host.objectPanes()) panes->CopyParameter();
                break;
            case ActiveControl::ProjectTree:
                if (auto* tree = m_host.projectTree()) tree->FillClipboard(false, m_host.copyClipboard());
                break;
            case ActiveControl::ObjectList:
                if (auto* tree = m_host.projectTree()) {
                    tree->FillClipboard(true, m_host.copyClipboard());
                    // Paste is enabled only when the list selection yielded something; an empty
                    // result leaves the tool's state as it was.
                    if (!m_host.copyClipboard().IsEmpty()) m_host.menus().EnableMenu(QStringLiteral("mnuEditPaste"), true);
                }
                break;
            default: break;
        }
    });
}

void EditCommands::EditPaste() {
    // Read once, before an object may be taken into use, so a focus change in between cannot
    // redirect the paste.
    const ActiveControl active = m_host.activeControl();
    if (active == ActiveControl::ProjectTree || active == ActiveControl::ObjectList) {
        pasteObjects();
        return;
    }
    if (!objectInUseForChange()) return;
    switch (active) {
        case ActiveControl::CodeEditor: callEditor(m_host, kPaste); break;
        case ActiveControl::Comments:
        case ActiveControl::ResourceComments:
        case ActiveControl::Description: sendToControl(m_host.activeWidget(), "paste"); break;
        case ActiveControl::Parameters:
            if (auto* panes = m_host.objectPanes()) panes->EditPasteParameter();
            break;
        default: break;
    }
}

int EditCommands::pasteFolder(const QString& key, int subSpace) const {
    if (key == QLatin1String("templates") || key == QLatin1String("make") || key == QLatin1String("components"))
        return 0;
    // The first four characters are the key's prefix and the rest its number: "mapt12" gives 12.
    // Text that is not a number gives 0.
    const int number = key.mid(4).toInt();
    // Outside sections 0, 1 and 3 the number already is the folder. With "tId=57" in section 0 it
    // is an object's Id instead, so row 57 is sought below and its FolderId returned.
    if (subSpace != 0 && subSpace != 1 && subSpace != 3) return number;
    // An object node is selected: the paste goes beside the object, into its folder.
    auto& project = GlobalRoutines::objProject();
    if (!project) return 0;
    const auto rs = subSpace == 3 ? project->ComponentsLookup() : project->TemplatesLookup();
    // The seek must succeed before FolderId is read, since it places the recordset on the row. An
    // object not found sends the paste to the section root, 0.
    if (!MiscInterfaceFunctions::SeekExistingRecord(*rs, number, false)) return 0;
    return rs->Fields(QStringLiteral("FolderId")).AsLong();
}

void EditCommands::pasteObjects() {
    IProjectTree* tree = m_host.projectTree();
    if (!tree) return;
    const QString key = tree->SelectedKey();
    const QString prefix = key.left(4);
    const int subSpace = tree->SubSpace();
    const auto& clip = m_host.copyClipboard();
    if (key == QLatin1String("templates") || key == QLatin1String("make") || prefix == QLatin1String("mapt") ||
        prefix == QLatin1String("mapm") || subSpace == 0 || subSpace == 1) {
        // The enclosing condition leaves only templates and publication scripts, so whatever is
        // not a template is a script: "mapt7" gives false, "mapm7" true, and an object node in
        // section 1 true.
        const bool bScripts = !(key == QLatin1String("templates") || prefix == QLatin1String("mapt") || subSpace == 0);
        tree->ProcessPasteTemplate(clip, pasteFolder(key, subSpace), true, bScripts);
        // The empty key reopens the current selection after the paste.
        tree->ClickSelectedNode(QString(), true, true);
        return;
    }
    // A node of any other kind, such as a resource, matches neither branch and nothing is pasted.
    if (key == QLatin1String("components") || prefix == QLatin1String("mapc") || subSpace == 3) {
        tree->ProcessPasteComponent(clip, pasteFolder(key, subSpace), true);
        tree->ClickSelectedNode(QString(), true, true);
    }
}

void EditCommands::EditDelete() {
    switch (m_host.activeControl()) {
        case ActiveControl::Description:
        case ActiveControl::LineNumber: deleteInTextControl(m_host.activeWidget()); break;
        case ActiveControl::Parameters: {
            auto* panes = m_host.objectPanes();
            auto* tree = m_host.projectTree();
            if (!panes || !tree) break;
            // A null table, from a closed project or another section, skips the deletion.
            if (const auto table = parameterTable(tree->SubSpace())) panes->EditDeleteParameter(table);
            break;
        }
        case ActiveControl::ProjectTree:
            if (auto* tree = m_host.projectTree()) tree->EditDeleteObject(nullptr);
            break;
        case ActiveControl::ObjectList:
            if (auto* tree = m_host.projectTree()) {
                // A local clipboard carries the items to delete, so objects the user copied
                // earlier stay available for pasting.
                tree::classLumivardeClipboard items;
                tree->FillClipboard(true, items);
                // The node is reopened only when something was deleted; a declined confirmation
                // leaves the view alone.
                if (tree->EditDeleteObject(&items)) tree->ClickSelectedNode(QString(), true, true);
            }
            break;
        default: break;
    }
}

void EditCommands::EditSelectAll() {
    switch (m_host.activeControl()) {
        case ActiveControl::CodeEditor: callEditor(m_host, kSelectAll); break;
        case ActiveControl::Comments:
            if (QWidget* control = m_host.activeWidget()) {
                // Select All reaches the comments box as a typed Ctrl+A, whose text is control
                // character 1. sendEvent delivers synchronously and takes no ownership, so both
                // events can live on the stack.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
                QCoreApplication::sendEvent(control, &press);
                QCoreApplication::sendEvent(control, &release);
            }
            break;
        default: break;
    }
}

}  // namespace mainwindow
