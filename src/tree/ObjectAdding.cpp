/*
 * Adds templates, scripts, components, resources and folders to the open project, keeping the
 * table row, the tree node and the host's own entry in step. An add picks the folder from the
 * selection where none is given, opens a pending row, fills it, commits it and then shows it. The
 * result of the latest locking call is kept in a local; a bad result throws an empty error just to
 * reach the catch block, where ReportAddFailure picks the message from that result. A second local
 * tells whether the row is still pending and must be rolled back. Templates and resources go
 * through a dialog after the commit, so cancelling there means deleting a saved row.
 */
#include "tree/ObjectAdding.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "store/EditLocks.h"
#include "store/FolderPaths.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "tree/IPropertyDialogs.h"
#include "tree/ITreeHost.h"
#include "tree/NameRule.h"
#include "tree/NodeKeys.h"
#include "tree/ProjectTree.h"
#include "tree/RowFields.h"

#include <QCoreApplication>

namespace tree {

namespace {

using commoncontrols::Node;
using dao::Recordset;
namespace mif = MiscInterfaceFunctions;
namespace ui = platform::ui;



// Hands the value over as a variant, so a Null or a Boolean arrives as such; copyText below goes
// through the text form instead.
void copyField(Recordset& to, Recordset& from, const char* field) {
    to.Fields(QString::fromLatin1(field)).setValue(from.Fields(QString::fromLatin1(field)).Value());
}

void copyText(Recordset& to, Recordset& from, const char* field) {
    to.Fields(QString::fromLatin1(field)).setValue(from.Fields(QString::fromLatin1(field)).AsText());
}


// The base name, or, while it is taken, the base with the new row's Id (tested again).
QString freeName(Recordset& scan, const QString& base, std::int32_t id) {
    // The new row is not saved yet, so there is no name of its own to exempt from the test. With
    // Id 57, "TemplateName" stays as it is while free and otherwise becomes "TemplateName57".
    return NameIsDuplicate(scan, base, QString()) ? UniqueNameWithId(scan, base, id) : base;
}

// Deletes the committed row of a cancelled add; true when it is gone.
bool deleteRow(Recordset& rs, std::int32_t id) {
    // A row that can't be found is already gone, which is what the caller wants.
    if (!SeekId(rs, id)) return true;
    const mif::LockRetryResult r = mif::DeleteRecord(rs, true, 2);
    // A row deleted or changed by another process is also counted as gone; only a failed or locked
    // delete returns false.
    return r != mif::LockRetryFailed && r != mif::LockRetryLocked;
}

}  // namespace

// Looks at the node itself and then at its direct parent, no higher. With prefix "mapt", both the
// folder "mapt12" and a template directly inside it give key "mapt12" and id 12. A section node or
// a folder of another section gives the default choice, which the callers treat as the top level
// when its id is 0.
FolderChoice DetermineFolder(const Node* objNode, const QString& sFolderPrefix) {
    FolderChoice choice;
    if (!objNode) return choice;
    if (objNode->Key().startsWith(sFolderPrefix))
        choice.sFolderKey = objNode->Key();
    else if (const Node* parent = objNode->Parent(); parent && parent->Key().startsWith(sFolderPrefix))
        choice.sFolderKey = parent->Key();
    if (!choice.sFolderKey.isEmpty()) {
        bool ok = false;
        choice.lFolderId = choice.sFolderKey.mid(sFolderPrefix.size()).toInt(&ok);
        // A key with the right prefix but no number after it stops the add, rather than putting
        // the new row at the top level unnoticed.
        if (!ok) throw platform::Error(13, QStringLiteral("Lumivarde"), QStringLiteral("Type mismatch"));
    }
    return choice;
}

// Call this only from inside a catch block, because it reads the exception being handled.
// lastResult must be the result of the latest locking call, since it alone decides which message
// appears.
void ObjectAdding::ReportAddFailure(int lastResult, const QString& sSentence, Recordset& rs, bool bRowPending) {
    const QString description = platform::errorFromException(std::current_exception()).description();
    switch (lastResult) {
    case mif::LockRetryDeletedOrChanged:
        ui::MsgBox(QStringLiteral("This object was deleted by another process."), ui::mb::Exclamation);
        break;
    case mif::LockRetryLocked: mif::ShowLockedMessage(); break;
    // The locking calls succeeded, so something else threw and its description is worth showing.
    // In the other cases the exception is usually the empty one thrown to leave the add.
    case mif::LockRetryDone:
        ui::MsgBox(sSentence + QStringLiteral("\r\n") + description, ui::mb::Exclamation);
        break;
    default: ui::MsgBox(sSentence, ui::mb::Exclamation); break;
    }
    // Only a level the add still holds is rolled back; a committed row is left to the caller.
    platform::tryStep([&] {
        // A pending row has an open level that CancelRecordEdit has to undo. Without one, only an
        // edit still open on the recordset is dropped.
        if (bRowPending)
            mif::CancelRecordEdit(rs);
        else if (rs.EditMode() != dao::dbEditNone)
            rs.CancelUpdate();
    });
}

// Clears the lock that an add wrote into its own row so that the dialog could work on it.
void ObjectAdding::releaseOwnLock(Recordset& rs, std::int32_t id, const QString& key) {
    // When the object has meanwhile been opened, the same lock protects that use and has to stay.
    if (m_host.ObjectInUse() && m_host.ObjectInUseKey() == key) return;
    platform::tryStep([&] {
        // The row is sought afresh and the session id compared, so a lock taken by another session
        // is left alone.
        if (!SeekId(rs, id) || rs.Fields(QStringLiteral("UserProcessId")).AsText() != objApplicationSettings->sSessionId) return;
        if (mif::EditRecord(rs, true, 2, true, false) != mif::LockRetryDone) return;
        rs.Fields(QStringLiteral("UserProcessId")).setValue(QVariant());
        rs.Fields(QStringLiteral("UserName")).setValue(QVariant());
        // A failed update would leave the edit open on the shared recordset, so it is cancelled
        // here.
        if (mif::UpdateRecord(rs, true, 2, false, false) != mif::LockRetryDone) mif::CancelRecordEdit(rs);
    });
}

// Starts editing the label of the selected node, so callers select the new node first. bNewObject
// is passed on through the tree's bNewObjectLabelEdit flag: true for scripts and components, false
// for folders.
void ObjectAdding::editInPlace(bool bNewObject) {
    TreeView& tvw = m_tree.tree();
    m_tree.bKeepTreeFocus = true;
    if (m_host.EditPaneExploded()) m_host.ImplodeEditPane();
    tvw.setFocus();
    // Set again so that the flag holds when the label edit starts, whatever imploding the pane and
    // moving the focus did to it.
    m_tree.bKeepTreeFocus = true;
    m_tree.bNewObjectLabelEdit = bNewObject;
    tvw.StartLabelEdit();
}

// Returns the new Id, or 0 when nothing was added or the dialog was cancelled. An lFolderId of -1
// takes the folder from the selection; with another value the caller must pass the matching
// sFolderKey, because the node is hung under that key. sNewName is also an output: after the
// dialog it holds the confirmed name, empty on cancel.
std::int32_t ObjectAdding::AddTemplate(int eType, Recordset* copied, const QString& sNewCode, QString& sNewName,
                                       const QString& sNewParameters, std::int32_t lFolderId, const QString& sFolderKey,
                                       bool bEdit, bool bSelect) {
    m_host.SetCodeTabMouseActivated();
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return 0;
    TreeView& tvw = m_tree.tree();
    const auto rs = project->Templates();
    const QString sentence = QStringLiteral("An error occured while adding the template.");
    // Starts as failed, so an exception before the first locking call is reported with the plain
    // sentence.
    int last = mif::LockRetryFailed;
    bool pending = false;
    QString key;
    QString keyword;
    // The three locals key, keyword and committed record how far the add has come. The catch block
    // undoes just those steps.
    std::int32_t committed = 0;
    bool bTemplate = eType != 1;
    try {
        QString folderKey = sFolderKey;
        QString defaultPath;
        bool force = false;
        if (lFolderId == -1) {
            const FolderChoice choice =
                DetermineFolder(tvw.SelectedItem(), eType == 1 ? QStringLiteral("mapm") : QStringLiteral("mapt"));
            lFolderId = choice.lFolderId;
            folderKey = choice.sFolderKey;
            // Scripts get no default path. GetFolderDefaultPath also sets force, which makes a
            // copy take the folder's path instead of its source's.
            if (eType != 1 && lFolderId != 0) defaultPath = GlobalRoutines::GetFolderDefaultPath(lFolderId, &force);
        }
        last = mif::AddNewRecord(*rs, true, 2);
        if (last != mif::LockRetryDone) throw platform::Error(0, QString(), QString());
        pending = true;
        // Read while the row is still pending, because a default name that is taken gets this Id
        // appended.
        const std::int32_t id = rs->Fields(QStringLiteral("Id")).AsLong();
        // Names are sought on the scan cursor, as a seek moves the cursor it runs on and rs is
        // holding the pending row.
        const auto scan = project->TemplatesScan();
        // The dialog edits a committed row under this run's lock; Cancel deletes it again.
        const bool viaDialog = bEdit && bSelect && eType != 1 && !copied;
        QString name;
        if (copied) {
            // The source decides the type of a copy, so the eType passed in is replaced and
            // bTemplate worked out again for the host calls below.
            eType = copied->Fields(QStringLiteral("Type")).AsLong();
            bTemplate = eType != 1;
            name = freeName(*scan, QStringLiteral("CopyOf") + copied->Fields(QStringLiteral("Name")).AsText(), id);
            rs->Fields(QStringLiteral("Type")).setValue(eType);
            rs->Fields(QStringLiteral("Name")).setValue(name);
            rs->Fields(QStringLiteral("FileName")).setValue(name);
            rs->Fields(QStringLiteral("Path")).setValue(force ? defaultPath : copied->Fields(QStringLiteral("Path")).AsText());
            // Memo texts as stored: they are not decoded and encoded again.
            for (const char* memo : {"Code", "Parameters"}) copyText(*rs, *copied, memo);
            for (const char* f : {"AddParametersToFileName", "RemoveTabCrLf", "UseDefaultExtension",
                                  "ExposeInExternalEngine", "DefaultSyntax", "IsSecure", "CustomProperties"})
                copyField(*rs, *copied, f);
            for (const char* f : {"Resources", "Extension", "Comment", "CommentRTF", "Description", "ExternalFilename"})
                copyText(*rs, *copied, f);
            // A copy starts as an internal object even when its source is external, although the
            // external file name is carried over.
            rs->Fields(QStringLiteral("IsExternal")).setValue(false);
        } else {
            // A name passed in is used as it stands, so the caller answers for its being valid and
            // free. Only the default name is tested here.
            name = !sNewName.isEmpty() ? sNewName
                                       : freeName(*scan, eType == 1 ? QStringLiteral("ScriptName")
                                                                    : QStringLiteral("TemplateName"),
                                                  id);
            rs->Fields(QStringLiteral("Type")).setValue(eType);
            rs->Fields(QStringLiteral("Name")).setValue(name);
            if (eType != 1) rs->Fields(QStringLiteral("FileName")).setValue(name);
            if (!defaultPath.isEmpty()) rs->Fields(QStringLiteral("Path")).setValue(defaultPath);
            GlobalRoutines::WriteMemoField(sNewCode, rs->Fields(QStringLiteral("Code")));
            GlobalRoutines::WriteMemoField(sNewParameters, rs->Fields(QStringLiteral("Parameters")));
            rs->Fields(QStringLiteral("AddParametersToFileName")).setValue(true);
            rs->Fields(QStringLiteral("RemoveTabCrLf")).setValue(project->DefaultRemoveTabCrLf());
        }
        rs->Fields(QStringLiteral("FolderId")).setValue(lFolderId);
        if (viaDialog) {
            // Written in the same update as the row itself, so other sessions don't get to see the
            // row without its lock before the dialog opens.
            rs->Fields(QStringLiteral("UserProcessId")).setValue(objApplicationSettings->sSessionId);
            rs->Fields(QStringLiteral("UserName")).setValue(objApplicationSettings->sUsername);
        }
        // The description and the picture are taken before the update, while the new row is still
        // the one rs is on; in DAO, saving an added row does not make it the current record.
        const QString description = rs->Fields(QStringLiteral("Description")).AsText();
        key = QStringLiteral("tId=") + QString::number(id);
        const QString image = m_tree.TemplateImageKey(*rs, false);
        last = mif::UpdateRecord(*rs, true, 2, false, false);
        pending = false;  // saved and committed, or its level rolled back by the failed update
        if (last != mif::LockRetryDone) throw platform::Error(0, QString(), QString());
        // From here on a failure can't be rolled back, so the catch block has to delete the row by
        // this Id.
        committed = id;
        m_host.AddTemplateScript(name, description, bTemplate, eType == 2, id);
        // Set only after the host has the name, so the catch block doesn't remove an entry that
        // was not made.
        keyword = name;
        const QString parent =
            lFolderId != 0 ? folderKey : (eType == 1 ? QStringLiteral("make") : QStringLiteral("templates"));
        tvw.Add(parent, commoncontrols::tvwChild, key, name, image);

        if (bSelect) {
            // Moves rs onto the saved row before the tree selects its node.
            SeekId(*rs, id);
            tvw.find(key)->setTag(QString());
            m_tree.ClickSelectedNode(key, false, false);
            m_tree.SetPendingSort();
            m_host.ShowTemplateSection();
            if (m_host.EditPaneExploded()) m_host.ImplodeEditPane();
        }
        // The user now types the script's name in the tree, so the function returns at once; the
        // selection call further down would come in the middle of that edit.
        if (bEdit && bSelect && eType == 1 && !copied) {
            editInPlace(true);
            return id;
        }
        if (viaDialog) {
            IPropertyDialogs* dialogs = propertyDialogs();
            // Without a dialog provider the name stays empty and the new template is taken back
            // just as on Cancel.
            const QString confirmed = dialogs ? dialogs->SetTemplateProperties(id, *rs, false) : QString();
            sNewName = confirmed;
            if (confirmed.isEmpty()) {
                // Nothing of the new template stays: no row, no node, no keyword.
                if (Node* n = tvw.find(key)) tvw.Remove(n);
                m_host.RemoveTemplate(name, true);
                keyword.clear();
                if (!deleteRow(*rs, id)) {
                    ui::MsgBox(QStringLiteral("The new template could not be removed again; it stays in the project "
                                              "as ") + name + u'.',
                               ui::mb::Exclamation);
                }
                m_tree.ClickSelectedNode(QString(), true, true);
                return 0;
            }
            // The dialog may have changed the type, the description or the external flag, so these
            // are read from the row again instead of from the locals above.
            if (SeekId(*rs, id)) {
                Node* n = tvw.find(key);
                if (n) n->setText(confirmed);
                const int type = rs->Fields(QStringLiteral("Type")).AsLong();
                // Takes both names, the one registered before the dialog and the confirmed one, so
                // that the host can find its entry and rename it.
                m_host.ModifyTemplateScript(name, confirmed, rs->Fields(QStringLiteral("Description")).AsText(), true, type == 2, id);
                if (n) {
                    n->setImage(m_tree.TemplateImageKey(*rs, false));
                    n->setForeColor(rs->Fields(QStringLiteral("IsExternal")).AsBool() ? kExternalColor : kBlack);
                }
            }
            // Comes after the last read of the row, since it seeks and edits on the same
            // recordset.
            releaseOwnLock(*rs, id, key);
        }
        if (bSelect) m_tree.ClickSelectedNode(QString(), true, true);
        m_tree.SetPendingSort();
        return id;
    } catch (const std::exception&) {
        // Must come first: it rolls back a pending row, and only then can the cleanup below seek
        // and delete on the same recordset.
        ReportAddFailure(last, sentence, *rs, pending);
        // A failed add leaves nothing half there: no keyword, no node and no committed row.
        platform::tryStep([&] {
            if (!keyword.isEmpty()) m_host.RemoveTemplate(keyword, bTemplate);
            if (!key.isEmpty())
                if (Node* n = tvw.find(key)) tvw.Remove(n);
            // Zero means no row was committed; a pending one has already been rolled back above.
            if (committed) deleteRow(*rs, committed);
        });
        m_tree.ClickSelectedNode(QString(), true, true);
        return 0;
    }
}

// Follows the same course as AddTemplate but without a dialog: with bSelect the new component is
// named by label editing. Returns the new Id, or 0 on failure. Here too -1 takes the folder from
// the selection, and a name passed in is not tested.
std::int32_t ObjectAdding::AddComponent(Recordset* copied, const QString& sNewCode, const QString& sNewName,
                                        std::int32_t lFolderId, const QString& sFolderKey, bool bSelect) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return 0;
    TreeView& tvw = m_tree.tree();
    const auto rs = project->Components();
    int last = mif::LockRetryFailed;
    bool pending = false;
    try {
        QString folderKey = sFolderKey;
        if (lFolderId == -1) {
            const FolderChoice choice = DetermineFolder(tvw.SelectedItem(), QStringLiteral("mapc"));
            lFolderId = choice.lFolderId;
            folderKey = choice.sFolderKey;
        }
        last = mif::AddNewRecord(*rs, true, 2);
        if (last != mif::LockRetryDone) throw platform::Error(0, QString(), QString());
        pending = true;
        // The pending row already has its Id, which freeName may need and which later finds the
        // saved row again.
        const std::int32_t id = rs->Fields(QStringLiteral("Id")).AsLong();
        const auto scan = project->ComponentsScan();
        rs->Fields(QStringLiteral("FolderId")).setValue(lFolderId);
        if (copied) {
            rs->Fields(QStringLiteral("Name"))
                .setValue(freeName(*scan, QStringLiteral("CopyOf") + copied->Fields(QStringLiteral("Name")).AsText(), id));
            for (const char* memo : {"Code", "Parameters"}) copyText(*rs, *copied, memo);
            for (const char* f : {"RemoveTabCrLf", "IsVisibleInDebug", "DefaultSyntax"}) copyField(*rs, *copied, f);
            for (const char* f : {"Comment", "CommentRTF", "Description", "Resources", "ExternalFilename", "Type"})
                copyText(*rs, *copied, f);
            rs->Fields(QStringLiteral("IsExternal")).setValue(false);
        } else {
            rs->Fields(QStringLiteral("Name"))
                .setValue(!sNewName.isEmpty() ? sNewName : freeName(*scan, QStringLiteral("ComponentName"), id));
            GlobalRoutines::WriteMemoField(sNewCode, rs->Fields(QStringLiteral("Code")));
            rs->Fields(QStringLiteral("RemoveTabCrLf")).setValue(project->DefaultRemoveTabCrLf());
            rs->Fields(QStringLiteral("IsVisibleInDebug")).setValue(true);
        }
        last = mif::UpdateRecord(*rs, true, 2, false, false);
        pending = false;  // saved and committed, or its level rolled back by the failed update
        if (last != mif::LockRetryDone) throw platform::Error(0, QString(), QString());
        // After the update rs need not be on the new row, so it is sought before its fields are
        // read for the host and the tree.
        if (!SeekId(*rs, id)) {
            // The update had left the result at done, which would bring up the empty description
            // of the error thrown next. Set to failed, it leads to the plain message instead.
            last = mif::LockRetryFailed;
            throw platform::Error(0, QString(), QString());
        }
        const QString key = QStringLiteral("cId=") + QString::number(id);
        const QString name = rs->Fields(QStringLiteral("Name")).AsText();
        const bool external = rs->Fields(QStringLiteral("IsExternal")).AsBool();
        m_host.AddComponent(name, external, GlobalRoutines::ReadMemoField(rs->Fields(QStringLiteral("Parameters"))),
                            rs->Fields(QStringLiteral("Description")).AsText(), id);
        tvw.Add(lFolderId != 0 ? folderKey : QStringLiteral("components"), commoncontrols::tvwChild, key, name,
                external ? QStringLiteral("componentexternal") : QStringLiteral("component"));
        // The code editor shows the new component's code only by opening it, so the text
        // of an object in use is never replaced by a copy's.
        if (bSelect) {
            m_tree.ClickSelectedNode(key, false, false);
            m_host.ShowTemplateSection();
            editInPlace(true);
        }
        return id;
    } catch (const std::exception&) {
        // Covers an add that failed before a row was pending, as well as a failed update or seek
        // after it. Other results go through ReportAddFailure, which also rolls back.
        if (last == mif::LockRetryFailed && !pending) {
            ui::MsgBox(QStringLiteral("An error occured adding the component"), ui::mb::Exclamation);
        } else {
            ReportAddFailure(last, QStringLiteral("An error occured while adding the component"), *rs, pending);
        }
        if (last == mif::LockRetryDeletedOrChanged) m_tree.ClickSelectedNode(QString(), true, true);
        return 0;
    }
}

// Unlike AddTemplate, this makes the node and the host entry only after the dialog is confirmed,
// so a cancel has just the row to take back.
void ObjectAdding::AddResource() {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    IPropertyDialogs* dialogs = propertyDialogs();
    // Tested before anything is written, because a resource can't be completed without its dialog.
    if (!project || !dialogs || !dialogs->Serves(IPropertyDialogs::Entry::Resource)) return;
    TreeView& tvw = m_tree.tree();
    const auto rs = project->Resources();
    const QString sentence = QStringLiteral("An error occured while adding the resource.");
    int last = mif::LockRetryFailed;
    bool pending = false;
    try {
        const FolderChoice choice = DetermineFolder(tvw.SelectedItem(), QStringLiteral("mapp"));
        last = mif::AddNewRecord(*rs, true, 2);
        if (last != mif::LockRetryDone) throw platform::Error(0, QString(), QString());
        pending = true;
        const std::int32_t id = rs->Fields(QStringLiteral("Id")).AsLong();
        // The column's default when it has one, else a name of our own: a resource is never nameless.
        QString start = rs->Fields(QStringLiteral("Name")).AsText();
        if (start.isEmpty()) start = QStringLiteral("ResourceName");
        rs->Fields(QStringLiteral("Name")).setValue(freeName(*project->ResourcesScan(), start, id));
        rs->Fields(QStringLiteral("FolderId")).setValue(choice.lFolderId);
        rs->Fields(QStringLiteral("ImageIsExternal")).setValue(false);
        rs->Fields(QStringLiteral("IsExternal")).setValue(false);
        rs->Fields(QStringLiteral("Location")).setValue(QString());
        // The lock is saved together with the row, and releaseOwnLock clears it once the dialog is
        // confirmed.
        rs->Fields(QStringLiteral("UserProcessId")).setValue(objApplicationSettings->sSessionId);
        rs->Fields(QStringLiteral("UserName")).setValue(objApplicationSettings->sUsername);
        last = mif::UpdateRecord(*rs, true, 2, false, false);
        pending = false;  // saved and committed, or its level rolled back by the failed update
        if (last != mif::LockRetryDone) throw platform::Error(0, QString(), QString());
        // The row is committed under this run's lock while the dialog shows; Cancel deletes it.
        if (dialogs->SetResourceProperties(id, *rs, false, true)) {
            if (!deleteRow(*rs, id))
                ui::MsgBox(QStringLiteral("The new resource could not be removed again; it stays in the project."),
                           ui::mb::Exclamation);
            return;
        }
        if (!SeekId(*rs, id)) {
            // The row vanished while the dialog was open, so this result brings up the message
            // about deletion by another process.
            last = mif::LockRetryDeletedOrChanged;
            throw platform::Error(0, QString(), QString());
        }
        const QString key = QStringLiteral("pId=") + QString::number(id);
        const QString name = rs->Fields(QStringLiteral("Name")).AsText();
        const QString parent = choice.lFolderId != 0 ? choice.sFolderKey : QStringLiteral("resources");
        // The picture rule gets the raw values because it treats Null differently from False; the
        // colour only needs a plain Boolean.
        tvw.Add(parent, commoncontrols::tvwChild, key, name,
                GetResourceImageKey(rs->Fields(QStringLiteral("IsExternal")).Value(),
                                    rs->Fields(QStringLiteral("ImageIsExternal")).Value()))
            ->setForeColor(rs->Fields(QStringLiteral("IsExternal")).AsBool() ? kExternalColor : kBlack);
        const bool linked = rs->Fields(QStringLiteral("ImageIsExternal")).AsBool();
        releaseOwnLock(*rs, id, key);
        m_tree.SetPendingSort(parent);
        m_tree.ClickSelectedNode(key, false, false);
        m_host.AddResource(name, linked, id);
    } catch (const std::exception&) {
        ReportAddFailure(last, sentence, *rs, pending);
        m_tree.ClickSelectedNode(QString(), true, true);
    }
}

// The object in use has to be released first; when that is refused, nothing is added. With -1 for
// the folder and both flags set, a template opens its dialog and a script its label edit. The name
// handed back is not needed here.
void ObjectAdding::InsertTemplate(bool bScript) {
    if (m_host.ObjectInUse() && !m_host.ReleaseCurrentObject(false, true)) return;
    QString name;
    AddTemplate(bScript ? 1 : 0, nullptr, QString(), name, QString(), -1, QString(), true, true);
}

void ObjectAdding::InsertComponent() {
    // A project without an open database is refused before the current object is released, so the
    // user doesn't lose it for nothing.
    if (!GlobalRoutines::objProject() || !GlobalRoutines::objProject()->Database()) return;
    if (m_host.ObjectInUse() && !m_host.ReleaseCurrentObject(false, true)) return;
    AddComponent(nullptr, QString(), QString(), -1, QString(), true);
}

// Finds the folder table that fits the selection and leaves the rest to AddFolder. Selections that
// fit none of the four tables, such as "databases", add nothing.
void ObjectAdding::InsertFolder() {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return;
    if (m_host.ObjectInUse() && !m_host.ReleaseCurrentObject(false, true)) return;
    Node* node = m_tree.tree().SelectedItem();
    const auto tableOf = [&](const Node* n) -> std::shared_ptr<Recordset> {
        const QString k = n->Key();
        if (k == u"templates" || k.startsWith(QLatin1String("mapt"))) return project->TemplateFolders();
        if (k == u"make" || k.startsWith(QLatin1String("mapm"))) return project->MakeFolders();
        if (k == u"components" || k.startsWith(QLatin1String("mapc"))) return project->ComponentFolders();
        if (k == u"resources" || k.startsWith(QLatin1String("mapp"))) return project->ResourceFolders();
        return nullptr;
    };
    // Tries the selected node and then its parent. With "tId=12" inside "mapt3", the first round
    // finds no table and the second takes TemplateFolders, so the new folder lands inside folder
    // 3.
    for (int level = 0; node && level < 2; ++level, node = node->Parent()) {
        if (const auto table = tableOf(node)) {
            AddFolder(*table, *node);
            return;
        }
    }
}

// objNode must be one of the four section nodes or a folder node, and objTable the folder table
// belonging to it; neither is checked here.
void ObjectAdding::AddFolder(Recordset& objTable, Node& objNode) {
    TreeView& tvw = m_tree.tree();
    int last = mif::LockRetryFailed;
    bool pending = false;
    try {
        const QString nodeKey = objNode.Key();
        QString prefix;
        std::int32_t parentId = 0;
        if (nodeKey == u"templates")
            prefix = QStringLiteral("mapt");
        else if (nodeKey == u"components")
            prefix = QStringLiteral("mapc");
        else if (nodeKey == u"resources")
            prefix = QStringLiteral("mapp");
        else if (nodeKey == u"make")
            prefix = QStringLiteral("mapm");
        else {
            // A folder passes its own prefix on to the child: "mapt12" gives prefix "mapt" and
            // parent id 12. Under a section the parent id stays 0.
            prefix = nodeKey.left(4);
            parentId = IdOfKey(nodeKey);
        }
        last = mif::AddNewRecord(objTable, true, 2);
        if (last != mif::LockRetryDone) throw platform::Error(0, QString(), QString());
        pending = true;
        objTable.Fields(QStringLiteral("FolderId")).setValue(parentId);
        // The name is not tested for duplicates, so several folders may be called this until the
        // user renames them.
        objTable.Fields(QStringLiteral("Name")).setValue(QStringLiteral("New Folder"));
        const std::int32_t id = objTable.Fields(QStringLiteral("Id")).AsLong();
        last = mif::UpdateRecord(objTable, true, 2, false, false);
        // Cleared before the result is tested, since a failed update has already rolled its level
        // back and must not be cancelled twice.
        pending = false;
        if (last != mif::LockRetryDone) throw platform::Error(0, QString(), QString());
        const QString key = prefix + QString::number(id);
        auto node = tvw.Add(&objNode, commoncontrols::tvwChild, key, QStringLiteral("New Folder"), QStringLiteral("folder"));
        node->setExpandedImage(QStringLiteral("folder"));
        m_tree.ClickSelectedNode(key, false, false);
        // Lets events queued by the new node and its selection run now, before the label edit
        // opens.
        QCoreApplication::processEvents();
        // False because a folder is not an object whose label edit completes an add.
        editInPlace(false);
    } catch (const std::exception&) {
        ReportAddFailure(last, QStringLiteral("An error occured while adding the folder."), objTable, pending);
        if (last == mif::LockRetryDeletedOrChanged) m_tree.ClickSelectedNode(QString(), true, true);
    }
}

}  // namespace tree
