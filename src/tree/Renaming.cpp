/*
 * Drives renaming in place in the tree, from the moment a caption opens for editing until the new
 * name is stored. BeforeLabelEdit refuses or allows the edit and leaves the node's key in the tree
 * object; AfterLabelEdit takes that key back, finds the node and picks the table to write by key
 * prefix or node type. Objects go through ProcessLabelEdit, which checks the name first, and
 * folders through ProcessFolderNameEdit, which does not; both store it with writeName. For
 * objects, references and the host's keyword lists follow only after the name is stored. Setting
 * cancel to true refuses the edit.
 */
#include "tree/Renaming.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/vellumkit/VellumFileName.h"
#include "store/EditLocks.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFileRows.h"
#include "store/ProjectObject.h"
#include "tree/ITreeHost.h"
#include "tree/NameRule.h"
#include "tree/NodeKeys.h"
#include "tree/ProjectTree.h"
#include "tree/RowFields.h"
#include "tree/TreeHelpers.h"

#include <utility>

namespace tree {

namespace {

using commoncontrols::Node;
using dao::Recordset;
namespace mif = MiscInterfaceFunctions;
namespace ui = platform::ui;




void warn(const QString& text) { ui::MsgBox(text, ui::mb::Exclamation); }

// Stores the name in the row under the lock-retry rules; the messages of a failed write shown.
bool writeName(Recordset& rs, const QString& name, bool& deletedMeanwhile) {
    const QString sentence = QStringLiteral("An error occured while changing the name.");
    // One result variable serves both the opening of the edit and the update, so the switch at the
    // end reports a failure of either in the same words.
    mif::LockRetryResult r = mif::EditRecord(rs, true, 2, true, false);
    if (r == mif::LockRetryDone) {
        try {
            rs.Fields(QStringLiteral("Name")).setValue(name);
        } catch (const std::exception&) {
            warn(sentence + QStringLiteral("\r\n") + platform::errorFromException(std::current_exception()).description());
            // The row is in edit mode at this point, so the edit is withdrawn before leaving;
            // otherwise the cursor would keep a pending change.
            platform::tryStep([&] { mif::CancelRecordEdit(rs); });
            return false;
        }
        r = mif::UpdateRecord(rs, true, 2, false, false);
        // A failed update can leave the edit pending. The mode is tested first because DAO raises
        // an error when CancelUpdate is called with no edit open.
        if (r != mif::LockRetryDone) platform::tryStep([&] {
                if (rs.EditMode() != dao::dbEditNone) rs.CancelUpdate();
            });
    }
    // Only the deleted case touches deletedMeanwhile, and it never sets it to false, so callers
    // must initialise it before the call.
    switch (r) {
    case mif::LockRetryDone: return true;
    case mif::LockRetryLocked: mif::ShowLockedMessage(); return false;
    case mif::LockRetryDeletedOrChanged:
        warn(QStringLiteral("This object was deleted by another process."));
        deletedMeanwhile = true;
        return false;
    default: warn(sentence); return false;
    }
}

}  // namespace

QString Renaming::IllegalNameMessage() {
    return QStringLiteral("The name you entered contains illegal characters and cannot be empty. Illegal characters are: ") +
           NameCharacterList();
}

// Sets cancel on every path. Focus goes to the tree before the selected node is read, and a drag
// in progress refuses the edit before anything else is touched.
void Renaming::BeforeLabelEdit(bool& cancel) {
    if (m_tree.bDragging) {
        cancel = true;
        return;
    }
    TreeView& tvw = m_tree.tree();
    tvw.setFocus();
    Node* node = tvw.SelectedItem();
    const QString key = node ? node->Key() : QString();
    // Keys of the project node and the section nodes, whose captions are fixed. The list is built
    // once and compared with the whole key, so a folder inside a section is not caught by it.
    static const QStringList kFixed = {"templates", "make", "components", "resources", "databases", "project"};
    if (!node || kFixed.contains(key) || key.startsWith(QLatin1String("tbId="))) {
        cancel = true;
        return;
    }
    // Folders and databases at once; objects only once this run has them in use; nothing else.
    const KeyKind kind = KindOfKey(key);
    const bool direct = kind == KeyKind::Folder || kind == KeyKind::Database;
    // The order of the tests matters: UseSelectedObject is called for object nodes alone, and
    // folders and databases pass without it.
    if (!direct && (kind != KeyKind::Object || !m_host.UseSelectedObject(0))) {
        cancel = true;
        return;
    }
    // Delete stays disabled while the caption is open; AfterLabelEdit enables it again once it has
    // found the node by the key stored below.
    m_host.DisableMenu(QStringLiteral("mnuEditDelete"));
    m_tree.sLabelEditKey = key;
    cancel = false;
}

// An unchanged name never asks. For a node just created, bAskEvenForNew decides: templates and
// components pass false and stay silent, resources and databases pass true and ask even then.
bool Renaming::askReferences(const QString& sOld, const QString& sNew, bool bAskEvenForNew) {
    if (sOld == sNew) return false;
    if (!bAskEvenForNew && m_tree.bNewObjectLabelEdit) return false;
    return m_host.AskUpdateReferences(ReferenceQuestion());
}

void Renaming::AfterLabelEdit(bool& cancel, std::optional<QString>& newString) {
    TreeView& tvw = m_tree.tree();
    // The node whose edit ended: the selection may have moved on before the editor closed.
    Node* node = tvw.find(std::exchange(m_tree.sLabelEditKey, QString()));
    // The node may have left the tree while its caption was open, and a node without a parent is
    // not renamed.
    if (!node || !node->Parent()) {
        cancel = true;
        return;
    }
    m_host.EnableMenu(QStringLiteral("mnuEditDelete"), true);
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    // Must run after askReferences, which still reads bNewObjectLabelEdit to tell a first naming
    // from a later rename.
    const auto finish = [&] {
        m_tree.SetPendingSort();
        m_tree.bNewObjectLabelEdit = false;
    };
    // Esc: the caption stays as it was and nothing is written.
    if (!newString || !project) {
        cancel = true;
        finish();
        return;
    }
    const QString sNew = *newString;
    const QString key = node->Key();
    const std::int32_t lId = IdOfKey(key);
    try {
        // Folder keys begin with one of four prefixes, the same ones the tree builder passes to
        // PlaceFoldersInTree. An object key such as one starting with "tId=" matches none of them,
        // so folders stays null and the node type decides below.
        const QString prefix = key.left(4);
        std::shared_ptr<Recordset> folders;
        if (prefix == u"mapt") folders = project->TemplateFolders();
        if (prefix == u"mapc") folders = project->ComponentFolders();
        if (prefix == u"mapp") folders = project->ResourceFolders();
        if (prefix == u"mapm") folders = project->MakeFolders();
        if (folders) {
            cancel = !ProcessFolderNameEdit(*folders, sNew, lId);
            finish();
            return;
        }
        // Types 0 and 1 share the Templates table and differ only in the subspace handed to
        // ObjectRowExists.
        switch (NodeType(*node)) {
        case 0:
        case 1: {
            if (!m_tree.ObjectRowExists(key, SubSpaceOfKey(key, NodeType(*node) == 1))) {
                m_tree.ClickSelectedNode(QString(), true, true);
                break;
            }
            const auto rs = project->Templates();
            // The old name has to be read before ProcessLabelEdit overwrites it. No seek is made
            // here, so this relies on ObjectRowExists having left the cursor on the object's row.
            const QString old = rs->Fields(QStringLiteral("Name")).AsText();
            if (!ProcessLabelEdit(*rs, *project->TemplatesScan(), sNew, Title::TemplateComponent)) {
                cancel = true;
                break;
            }
            // The current object is released before the project's references are rewritten, and
            // the click afterwards selects the node anew. The last argument tells the host what
            // was renamed: 1 here, 0 for components, 2 for resources and 3 for databases.
            if (askReferences(old, sNew, false)) {
                m_host.ReleaseCurrentObject(false, true);
                m_host.UpdateReferencesInProject(old, sNew, 1);
                m_tree.ClickSelectedNode(QString(), true, true);
            }
            // Sought again because the steps above may have moved the cursor; if the row has gone,
            // the keyword list is left alone. The two flags follow Type: 1 gives false and false,
            // 2 gives true and true, and another value such as 0 gives true and false.
            if (MiscInterfaceFunctions::SeekExistingRecord(*rs, lId, false)) {
                const int type = rs->Fields(QStringLiteral("Type")).AsLong();
                m_host.ModifyTemplateScript(old, sNew, rs->Fields(QStringLiteral("Description")).AsText(), type != 1, type == 2, lId);
            }
            break;
        }
        case 3: {
            if (!m_tree.ObjectRowExists(key, subspace::Component)) {
                m_tree.ClickSelectedNode(QString(), true, true);
                break;
            }
            const auto rs = project->Components();
            const QString old = rs->Fields(QStringLiteral("Name")).AsText();
            if (!ProcessLabelEdit(*rs, *project->ComponentsScan(), sNew, Title::TemplateComponent)) {
                cancel = true;
                break;
            }
            if (askReferences(old, sNew, false)) {
                m_host.ReleaseCurrentObject(false, true);
                m_host.UpdateReferencesInProject(old, sNew, 0);
            }
            if (MiscInterfaceFunctions::SeekExistingRecord(*rs, lId, false))
                m_host.ModifyComponent(old, sNew, rs->Fields(QStringLiteral("IsExternal")).AsBool(),
                                       GlobalRoutines::ReadMemoField(rs->Fields(QStringLiteral("Parameters"))),
                                       rs->Fields(QStringLiteral("Description")).AsText(), lId);
            // Unlike a template, a component is clicked again whatever the answer about references
            // was.
            m_tree.ClickSelectedNode(QString(), true, true);
            break;
        }
        case 2: {
            if (!m_tree.ObjectRowExists(key, subspace::Resource)) {
                m_tree.ClickSelectedNode(QString(), true, true);
                break;
            }
            const auto rs = project->Resources();
            const QString old = rs->Fields(QStringLiteral("Name")).AsText();
            if (!ProcessLabelEdit(*rs, *project->ResourcesScan(), sNew, Title::Resource)) {
                cancel = true;
                break;
            }
            if (askReferences(old, sNew, true)) {
                m_host.ReleaseCurrentObject(false, true);
                m_host.UpdateReferencesInProject(old, sNew, 2);
                m_tree.ClickSelectedNode(QString(), true, true);
            }
            if (MiscInterfaceFunctions::SeekExistingRecord(*rs, lId, false))
                m_host.ModifyResource(old, sNew, rs->Fields(QStringLiteral("ImageIsExternal")).AsBool(), lId);
            break;
        }
        case 5: {
            const auto rs = project->Databases();
            // Databases have no ObjectRowExists step, so the seek both checks the row and
            // positions the cursor. When the row is gone the node is removed as well, and node
            // must not be used after that.
            if (!MiscInterfaceFunctions::SeekExistingRecord(*rs, lId, true)) {
                tvw.Remove(node);
                m_tree.ClickSelectedNode(QString(), true, true);
                break;
            }
            const QString old = rs->Fields(QStringLiteral("Name")).AsText();
            // No title argument is given, so the default None leaves the pane titles as they are.
            if (!ProcessLabelEdit(*rs, *project->DatabasesScan(), sNew)) {
                cancel = true;
                break;
            }
            if (askReferences(old, sNew, true)) {
                m_host.UpdateReferencesInProject(old, sNew, 3);
                m_tree.ClickSelectedNode(QString(), true, true);
            }
            if (MiscInterfaceFunctions::SeekExistingRecord(*rs, lId, false))
                m_host.ModifyDatabase(old, sNew, rs->Fields(QStringLiteral("Type")).AsLong() == 1, lId);
            break;
        }
        default: cancel = true; break;
        }
    } catch (const std::exception&) {
        warn(platform::errorFromException(std::current_exception()).description());
        cancel = true;
        return;
    }
    finish();
}

// Works on the current row of objTable, which the caller must have positioned. The checks run
// before the write, so a refused name changes nothing in the table.
bool Renaming::ProcessLabelEdit(Recordset& objTable, Recordset& objMiscTable, const QString& sNewString,
                                Title objTitleLabel) {
    if (!CheckName(sNewString)) {
        warn(IllegalNameMessage());
        return false;
    }
    const QString sMyName = objTable.Fields(QStringLiteral("Name")).AsText();
    // The scan cursor also covers the row being renamed, so its present name is passed along for
    // the comparison. Using a second cursor leaves objTable on its row for the write.
    if (NameIsDuplicate(objMiscTable, sNewString, sMyName)) {
        warn(QStringLiteral("This name already exists"));
        return false;
    }
    bool deleted = false;
    if (!writeName(objTable, sNewString, deleted)) {
        if (deleted) m_tree.ClickSelectedNode(QString(), true, true);
        return false;
    }
    // The name inside an external object's file follows: templates of every type and components.
    const QString table = objTable.Name();
    // The table's own name decides whether a file may be involved; IsExternal is read only for
    // these two tables.
    const bool component = table.compare(QLatin1String("Components"), Qt::CaseInsensitive) == 0;
    const bool templ = table.compare(QLatin1String("Templates"), Qt::CaseInsensitive) == 0;
    if ((component || templ) && objTable.Fields(QStringLiteral("IsExternal")).AsBool()) {
        vellumkit::VellumFileName file;
        // The row is already stored by now, so a file that cannot be written brings a warning but
        // no rollback, and the method still returns true.
        if (!GlobalRoutines::WriteObjectFile(objTable, file, component, true))
            warn(QStringLiteral("The name was changed, but the object file ") + objTable.Fields(QStringLiteral("ExternalFilename")).AsText() +
                 QStringLiteral(" could not be written. It still holds the old name."));
    }
    const QString title = QStringLiteral("    ") + sNewString;
    if (objTitleLabel == Title::TemplateComponent) m_host.SetPaneTitle(title, QString());
    if (objTitleLabel == Title::Resource) m_host.SetResourceTitle(title);
    return true;
}

// Seeks the row itself, as its caller has only the id. The name is neither checked for characters
// nor compared with other folders, and a row deleted meanwhile simply makes the result false,
// which the caller turns into a cancelled edit.
bool Renaming::ProcessFolderNameEdit(Recordset& objTable, const QString& sNewString, std::int32_t lId) {
    if (!MiscInterfaceFunctions::SeekExistingRecord(objTable, lId, false)) {
        warn(QStringLiteral("This object no longer exists"));
        return false;
    }
    bool deleted = false;
    return writeName(objTable, sNewString, deleted);
}

void Renaming::EditRename() {
    TreeView& tvw = m_tree.tree();
    // Set on both sides of setFocus, so that the flag holds when the edit opens even if the change
    // of focus cleared it.
    m_tree.bKeepTreeFocus = true;
    tvw.setFocus();
    m_tree.bKeepTreeFocus = true;
    tvw.StartLabelEdit();
}

}  // namespace tree
