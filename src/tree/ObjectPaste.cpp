/*
 * Copies or moves the clipboard's objects and folders within a section of the tree, changing the
 * stored rows and the nodes together. The paste methods take the objects first and the folders
 * after them; a move goes through moveEntries and ProcessFolderDrop, which rewrite FolderId, while
 * a copy goes to ObjectAdding for an object and to the recursive copyFolder for a folder.
 * IsSubFolder guards both ways against a folder landing inside itself and has to run before a
 * folder row is written. Nothing is rolled back across rows: when a step fails, the rows handled
 * earlier keep their new state, and m_done holds the running count.
 */
#include "tree/ObjectPaste.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "store/EditLocks.h"
#include "store/LookupLists.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectObject.h"
#include "tree/ITreeHost.h"
#include "tree/ObjectAdding.h"
#include "tree/ProjectTree.h"
#include "tree/RowFields.h"
#include "tree/classLumivardeClipboard.h"

#include <QSet>

namespace tree {

namespace {

using commoncontrols::Node;
using dao::Recordset;
namespace mif = MiscInterfaceFunctions;
namespace ui = platform::ui;



// Gives the key of the node that stands for a folder: prefix "mapt" with id 12 gives "mapt12",
// while id 0 means the section's top and gives the section key, such as "templates".
QString parentKeyOf(const QString& folderPrefix, const QString& sectionKey, std::int32_t folderId) {
    return folderId != 0 ? folderPrefix + QString::number(folderId) : sectionKey;
}

}  // namespace

// Climbs from the drop folder through FolderId towards the top and stops when it meets the source.
// With folder 9 in 7 and 7 in 3, dropping 3 into 9 reads 7, then 3, and answers true. A drop
// folder without a row answers false. The climb moves objTable's current row, so a caller that
// needs the source row afterwards must seek it again.
bool ObjectPaste::IsSubFolder(Recordset& objTable, std::int32_t lDropFolder, std::int32_t lSourceFolder, bool bMessage) {
    if (!SeekId(objTable, lDropFolder)) return false;
    bool inside = lSourceFolder == lDropFolder;
    // The start folder counts as visited from the beginning, so a loop that leads straight back to
    // it is noticed on the first return.
    QSet<std::int32_t> visited{lDropFolder};
    while (!inside) {
        const std::int32_t p = objTable.Fields(QStringLiteral("FolderId")).AsLong();
        if (p == lSourceFolder) {
            inside = true;
        } else if (p == 0) {
            // FolderId 0 is the section's top: the whole chain was climbed without meeting the
            // source.
            break;
        } else if (visited.contains(p)) {
            // Without this exit, a chain that loops without containing the source would keep the
            // climb running for ever.
            inside = true;  // a chain that comes back to itself is no safe place to go
        } else {
            visited.insert(p);
            if (!SeekId(objTable, p)) break;  // the chain ends at a missing row
        }
    }
    if (inside && bMessage)
        ui::MsgBox(QStringLiteral("Cannot copy/move the folder because of circular references."), ui::mb::Information);
    return inside;
}

// Rewrites FolderId of the current row in an edit and update pair under the lock-retry rules. The
// success return sits inside the try block; a deleted row, a refused edit or a failed update falls
// through to the switch, which picks the message from r.
bool ObjectPaste::ProcessFolderDrop(Recordset& objTable, std::int32_t lFolderId, bool bCheckInUse) {
    // This start value is what the switch sees when the row is already deleted and no edit is
    // attempted.
    mif::LockRetryResult r = mif::LockRetryDeletedOrChanged;
    if (!mif::IsRecordDeleted(objTable)) {
        // The lock is tested before the edit begins, so a refusal here leaves no pending edit to
        // cancel.
        if (bCheckInUse && GlobalRoutines::IsObjectLocked(objTable, true, false)) return false;
        r = mif::EditRecord(objTable, true, 2, true, false);
        // Gives the engine a chance to refresh its cache and release read locks between opening
        // the edit and writing. The result in r was taken before and is not affected.
        platform::tryStep([] {
            dao::Engine().Idle(dao::dbRefreshCache);
            dao::Engine().Idle(dao::dbFreeLocks);
            dao::Engine().Idle();
        });
        if (r == mif::LockRetryDone) {
            try {
                objTable.Fields(QStringLiteral("FolderId")).setValue(lFolderId);
                r = mif::UpdateRecord(objTable, true, 2, false, false);
                if (r == mif::LockRetryDone) return true;
                // The update rolled its level back; only the pending edit is left.
                if (objTable.EditMode() != dao::dbEditNone) objTable.CancelUpdate();
            } catch (const std::exception&) {
                // This failure shows its own text with the error's description and returns at
                // once, so the general message of the switch does not follow it.
                ui::MsgBox(QStringLiteral("An error occured while dropping this object.\r\n") +
                               platform::errorFromException(std::current_exception()).description(),
                           ui::mb::Exclamation);
                // The edit opened above is still pending when setting the field throws; it has to
                // be cancelled before the cursor is used again.
                platform::tryStep([&] { mif::CancelRecordEdit(objTable); });
                return false;
            }
        }
    }
    switch (r) {
    case mif::LockRetryDeletedOrChanged:
        ui::MsgBox(QStringLiteral("This object was deleted by another process."), ui::mb::Exclamation);
        m_tree.ClickSelectedNode(QString(), true, true);
        break;
    case mif::LockRetryLocked: mif::ShowLockedMessage(); break;
    default: ui::MsgBox(QStringLiteral("An error occured while dropping this object."), ui::mb::Exclamation); break;
    }
    return false;
}

// Works in two passes: the ids are collected first, then each row is sought, edited and updated on
// its own, so one locked template does not stop the others. Names of rows that kept their old path
// are gathered for a single message at the end.
bool ObjectPaste::UpdateTemplatesInFolder(std::int32_t lFolderId, const QString& sDefaultPath) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return false;
    QStringList unchanged;
    std::vector<std::int32_t> ids;
    platform::tryStep([&] {
        const auto members = project->Database()->OpenRecordset(
            QStringLiteral("select Id from Templates where FolderId = ? and Type <> 1 order by Id"), dao::dbOpenSnapshot, 0,
            {lFolderId});
        for (; !members->Eof(); members->MoveNext()) ids.push_back(members->Fields(0).AsLong());
    });
    const auto rs = project->TemplatesScan()->Clone();
    for (const std::int32_t id : ids) {
        bool changed = false;
        QString name;
        platform::tryStep([&] {
            if (!SeekId(*rs, id)) {
                changed = true;  // gone meanwhile: nothing to change
                return;
            }
            // The name is read before the lock test, because a template that turns out to be
            // locked is listed by it.
            name = rs->Fields(QStringLiteral("Name")).AsText();
            // Leaving here or at a refused edit keeps changed at false, which puts the template on
            // the list.
            if (GlobalRoutines::IsObjectLocked(*rs, false, false)) return;
            if (mif::EditRecord(*rs, true, 2, true, false) != mif::LockRetryDone) return;
            try {
                rs->Fields(QStringLiteral("Path")).setValue(sDefaultPath);
            } catch (const std::exception&) {
                mif::CancelRecordEdit(*rs);
                return;
            }
            changed = mif::UpdateRecord(*rs, true, 2, false, false) == mif::LockRetryDone;
            if (!changed && rs->EditMode() != dao::dbEditNone) rs->CancelUpdate();
        });
        // When the row failed before its name could be read, its number stands in: template 42 is
        // listed as "42".
        if (!changed) unchanged << (name.isEmpty() ? QString::number(id) : name);
    }
    if (unchanged.isEmpty()) return true;
    ui::MsgBox(QStringLiteral("The location of these templates could not be changed, because another process edits or "
                              "locks them: ") +
                   unchanged.join(QStringLiteral(", ")),
               ui::mb::Exclamation);
    return false;
}

// Moves row by row and hangs the node under its new parent once the row is written. The first
// refused drop ends the whole move, so a refused object also leaves the folders untouched; entries
// whose row is gone are passed over.
void ObjectPaste::moveEntries(const classLumivardeClipboard& objClip, std::int32_t lParentFolder, Recordset& objects,
                              Recordset& folders, const QString& objectPrefix, const QString& folderPrefix,
                              const QString& sectionKey) {
    TreeView& tvw = m_tree.tree();
    // The new parent may have no node; the rows are moved all the same and the nodes then stay
    // where they are.
    Node* parent = tvw.find(parentKeyOf(folderPrefix, sectionKey, lParentFolder));
    for (const std::int32_t id : objClip.dicItems.Items()) {
        if (!SeekId(objects, id)) continue;  // gone meanwhile
        if (!ProcessFolderDrop(objects, lParentFolder, true)) return;
        ++m_done;
        if (Node* n = tvw.find(objectPrefix + QString::number(id)); n && parent) n->setParent(parent);
    }
    for (const std::int32_t id : objClip.dicFolders.Items()) {
        if (!SeekId(folders, id)) continue;
        // Raised instead of shown, hence the false for the message. Moving folder 3 into folder 9,
        // which lies in 3, ends here, and objects moved before it stay moved.
        if (IsSubFolder(folders, lParentFolder, id, false))
            throw platform::Error(kCircularMove, QStringLiteral("Lumivarde"),
                            QStringLiteral("A folder cannot be moved into itself or one of its sub-folders."));
        // IsSubFolder has left the cursor on some ancestor of the target, so the folder's own row
        // is sought again; without that, the wrong folder would be moved.
        if (!SeekId(folders, id) || !ProcessFolderDrop(folders, lParentFolder, false)) return;
        ++m_done;
        if (Node* n = tvw.find(folderPrefix + QString::number(id)); n && parent) n->setParent(parent);
    }
}

// Templates and publication scripts share one object table and the key prefix "tId=", but have
// separate folder tables, folder prefixes and section keys, which bScripts selects.
void ObjectPaste::ProcessPasteTemplate(const classLumivardeClipboard& objClip, std::int32_t lParentFolder, bool bCopy,
                                       bool bScripts) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return;
    const auto objects = project->Templates()->Clone();
    const auto folders = bScripts ? project->MakeFolders() : project->TemplateFolders();
    if (!bCopy) {
        moveEntries(objClip, lParentFolder, *objects, *folders, QStringLiteral("tId="),
                    bScripts ? QStringLiteral("mapm") : QStringLiteral("mapt"),
                    bScripts ? QStringLiteral("make") : QStringLiteral("templates"));
        return;
    }
    for (const std::int32_t id : objClip.dicItems.Items()) {
        if (!SeekId(*objects, id)) continue;
        if (ProcessCopyTemplate(*objects, lParentFolder, bScripts)) ++m_done;
    }
    for (const std::int32_t id : objClip.dicFolders.Items()) {
        if (!SeekId(*folders, id)) continue;
        // A copy into itself is refused with a message and the next folder is tried, whereas a
        // move raises an error for the same case.
        if (IsSubFolder(*folders, lParentFolder, id, true)) continue;
        if (!ProcessCopyTemplateFolder(id, lParentFolder, objClip.eType == 1)) break;
    }
}

// An object that could not be copied ends the paste before any folder is reached; a folder that
// could not be copied ends the folder loop.
void ObjectPaste::ProcessPasteComponent(const classLumivardeClipboard& objClip, std::int32_t lParentFolder, bool bCopy) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return;
    const auto objects = project->Components()->Clone();
    const auto folders = project->ComponentFolders();
    if (!bCopy) {
        moveEntries(objClip, lParentFolder, *objects, *folders, QStringLiteral("cId="), QStringLiteral("mapc"),
                    QStringLiteral("components"));
        return;
    }
    for (const std::int32_t id : objClip.dicItems.Items()) {
        if (!SeekId(*objects, id)) continue;
        if (!ProcessCopyComponent(*objects, lParentFolder)) return;
        ++m_done;
    }
    for (const std::int32_t id : objClip.dicFolders.Items()) {
        if (!SeekId(*folders, id)) continue;
        if (IsSubFolder(*folders, lParentFolder, id, true)) continue;
        if (!ProcessCopyComponentFolder(id, lParentFolder)) break;
    }
}

// Resources have no copy branch here: their entries are moved.
void ObjectPaste::ProcessPasteResource(const classLumivardeClipboard& objClip, std::int32_t lParentFolder) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return;
    moveEntries(objClip, lParentFolder, *project->Resources()->Clone(), *project->ResourceFolders(),
                QStringLiteral("pId="), QStringLiteral("mapp"), QStringLiteral("resources"));
}

// Copies objTable's current row. The kind of the new row comes from its Type field, while bScript
// settles which section's folder key goes with lFolderId. The two false arguments keep the copy
// from being named or selected.
bool ObjectPaste::ProcessCopyTemplate(Recordset& objTable, std::int32_t lFolderId, bool bScript) {
    const int type = objTable.Fields(QStringLiteral("Type")).AsLong();
    const QString folderKey = parentKeyOf(bScript ? QStringLiteral("mapm") : QStringLiteral("mapt"),
                                          bScript ? QStringLiteral("make") : QStringLiteral("templates"), lFolderId);
    QString name;
    ObjectAdding(m_tree, m_host).AddTemplate(type, &objTable, QString(), name, QString(), lFolderId, folderKey, false, false);
    return true;
}

// AddComponent hands back the new row's Id, so 0 means that nothing was added.
bool ObjectPaste::ProcessCopyComponent(Recordset& objTable, std::int32_t lFolderId) {
    const QString folderKey = parentKeyOf(QStringLiteral("mapc"), QStringLiteral("components"), lFolderId);
    return ObjectAdding(m_tree, m_host).AddComponent(&objTable, QString(), QString(), lFolderId, folderKey, false) != 0;
}

bool ObjectPaste::ProcessCopyTemplateFolder(std::int32_t lFolderIdToCopy, std::int32_t lParentFolderId, bool bScripts) {
    return copyFolder(bScripts ? QStringLiteral("MakeFolders") : QStringLiteral("TemplateFolders"), lFolderIdToCopy,
                      lParentFolderId, bScripts, false);
}

bool ObjectPaste::ProcessCopyComponentFolder(std::int32_t lFolderIdToCopy, std::int32_t lParentFolderId) {
    return copyFolder(QStringLiteral("ComponentFolders"), lFolderIdToCopy, lParentFolderId, false, true);
}

// Copies the folder row, then its objects, then its sub-folders by calling itself with the new
// folder as parent. Copying folder 5 to parent 8 may give row 20 with FolderId 8; the objects of 5
// are copied with FolderId 20, and sub-folder 6 is copied with parent 20. folderTable must name
// the same table that the two flags select.
bool ObjectPaste::copyFolder(const QString& folderTable, std::int32_t lFolderIdToCopy, std::int32_t lParentFolderId,
                             bool bScripts, bool bComponents) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return false;
    try {
        const auto main = bComponents ? project->ComponentFolders()
                          : bScripts  ? project->MakeFolders()
                                      : project->TemplateFolders();
        // Two clones keep separate positions: the source row stays current while the new row is
        // pending on the other.
        const auto source = main->Clone();
        const auto target = main->Clone();
        if (!SeekId(*source, lFolderIdToCopy)) return false;
        if (mif::AddNewRecord(*target, true, 2) != mif::LockRetryDone) return false;
        // Read while the new row is still pending; the node key, the copied objects and the
        // sub-folders all need it later.
        const std::int32_t newId = target->Fields(QStringLiteral("Id")).AsLong();
        const QString name = source->Fields(QStringLiteral("Name")).AsText();
        try {
            target->Fields(QStringLiteral("FolderId")).setValue(lParentFolderId);
            target->Fields(QStringLiteral("Name")).setValue(source->Fields(QStringLiteral("Name")).Value());
            // The folder tables need not share these fields, so each is copied when the source has
            // it.
            for (const char* f : {"DefaultPath", "ForceMembers"})
                if (HasField(*source, QString::fromLatin1(f)))
                    target->Fields(QString::fromLatin1(f)).setValue(source->Fields(QString::fromLatin1(f)).Value());
        } catch (const std::exception&) {
            mif::CancelRecordEdit(*target);
            return false;
        }
        if (mif::UpdateRecord(*target, true, 2, false, false) != mif::LockRetryDone) {
            platform::tryStep([&] {
                if (target->EditMode() != dao::dbEditNone) target->CancelUpdate();
            });
            return false;
        }
        // The folder counts as soon as its row is stored. The paste methods therefore do not count
        // folders they copy.
        ++m_done;
        const QString prefix = bComponents ? QStringLiteral("mapc") : bScripts ? QStringLiteral("mapm") : QStringLiteral("mapt");
        const QString section = bComponents ? QStringLiteral("components") : bScripts ? QStringLiteral("make")
                                                                                      : QStringLiteral("templates");
        // The node follows the committed row, so a failed add leaves no node behind, and it must
        // exist before children are added under its key.
        m_tree.tree().Add(parentKeyOf(prefix, section, lParentFolderId), commoncontrols::tvwChild,
                          prefix + QString::number(newId), name, QStringLiteral("folder"));
        // The test on Type is needed because script folders and template folders are numbered in
        // separate tables, so the same FolderId can occur in both.
        const QString objectsSql = bComponents ? QStringLiteral("select * from Components where FolderId = ?")
                                   : bScripts  ? QStringLiteral("select * from Templates where Type=1 and FolderId = ?")
                                               : QStringLiteral("select * from Templates where Type<>1 and FolderId = ?");
        const auto objects = project->Database()->OpenRecordset(objectsSql, dao::dbOpenDynaset, 0, {lFolderIdToCopy});
        if (!modShared::IsRecordsetEmpty(*objects)) {
            for (; !objects->Eof(); objects->MoveNext()) {
                const bool copied = bComponents ? ProcessCopyComponent(*objects, newId)
                                                : ProcessCopyTemplate(*objects, newId, bScripts);
                if (!copied) return false;
                ++m_done;
            }
        }
        const auto subFolders = project->Database()->OpenRecordset(
            QStringLiteral("select Id from ") + folderTable + QStringLiteral(" where FolderId = ?"), dao::dbOpenSnapshot, 0,
            {lFolderIdToCopy});
        std::vector<std::int32_t> ids;
        for (; !subFolders->Eof(); subFolders->MoveNext()) ids.push_back(subFolders->Fields(0).AsLong());
        // All ids are read before the recursion writes to the same table. A folder that names
        // itself as its parent is left out, as it would be copied without end.
        for (const std::int32_t id : ids)
            if (id != lFolderIdToCopy && !copyFolder(folderTable, id, newId, bScripts, bComponents)) return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tree
