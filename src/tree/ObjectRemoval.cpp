/*
 * Takes objects and folders out of the tree by moving their rows to the recycle bin.
 * EditDeleteObject is the entry: without a clipboard it acts on the selected node, otherwise on
 * the clipboard's folders and then its objects. A selected object passes through removeSelected,
 * which asks and reports, while objects from a clipboard or a folder go through the silent
 * RemoveObject. A folder is emptied from the bottom up by RemoveFolderFull before RemoveFolder
 * takes the folder itself. The order within a removal matters: the full path is read from the node
 * first, then the row is moved, and the node goes last.
 */
#include "tree/ObjectRemoval.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ui/Interaction.h"
#include "store/EditLocks.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"
#include "tree/ITreeHost.h"
#include "tree/NodeKeys.h"
#include "tree/ProjectTree.h"
#include "tree/RowFields.h"
#include "tree/RecycleBins.h"
#include "tree/classLumivardeClipboard.h"

namespace tree {

namespace {

using commoncontrols::Node;
using dao::Recordset;
namespace ui = platform::ui;

// A folder section's tables: the folder cursor, the objects that count for its emptiness,
// the statement of the objects of one folder (the folder's id bound), the objects' key prefix.
struct FolderSection {
    // The first four characters of a folder node's key, by which a section is found.
    const char* prefix;
    // A cursor name that is resolved through ProjectCursor.
    const char* objectsScan;
    // Has one parameter, the folder's id, and must return whole rows, since these rows are what is
    // moved to the bin.
    const char* objectsOfFolder;
    // Followed by the row's Id it gives the object's node key, such as "tId=42".
    const char* objectPrefix;
};
// Templates and publication scripts lie in one table under one key prefix, so the condition on
// Type is what keeps the two sections apart.
const FolderSection kFolderSections[] = {
    {"mapt", "TemplatesScan", "select * from Templates where (FolderId=?) and (Type<>1)", "tId="},
    {"mapm", "TemplatesScan", "select * from Templates where (FolderId=?) and (Type=1)", "tId="},
    {"mapc", "ComponentsScan", "select * from Components where FolderId=?", "cId="},
    {"mapp", "ResourcesScan", "select * from Resources where FolderId=?", "pId="},
};
// Null for a prefix that belongs to no folder section; the callers test for it before using the
// result.
const FolderSection* folderSectionOf(const QString& prefix) {
    for (const FolderSection& s : kFolderSections)
        if (prefix == QLatin1String(s.prefix)) return &s;
    return nullptr;
}

std::shared_ptr<Recordset> scanCursor(lvengine::EngineProject& project, const char* name) {
    return ProjectCursor(project, QString::fromLatin1(name));
}


void info(const QString& text) { ui::MsgBox(text, ui::mb::Information); }
void warn(const QString& text) { ui::MsgBox(text, ui::mb::Exclamation); }

}  // namespace

// True means the command was dealt with, not that something was removed: it is also returned when
// nothing is selected, when the user declines a single removal, or when a clipboard object was
// locked and stayed. False comes from a section's top node, a declined clipboard question, a
// folder without a node, no open project or an error.
bool ObjectRemoval::EditDeleteObject(const classLumivardeClipboard* objItems) {
    TreeView& tvw = m_tree.tree();
    try {
        if (!objItems) {
            Node* selected = tvw.SelectedItem();
            if (!selected) return true;
            const QString key = selected->Key();
            // Folder keys begin with "map", so this test has to come before the choice by
            // SubSpace, which would treat the node as an object.
            if (key.startsWith(QLatin1String("map"))) {
                RemoveFolderStart(selected, true);
                return true;
            }
            // The top nodes of the sections are fixed parts of the tree and are not removed.
            if (key == u"templates" || key == u"make" || key == u"components" || key == u"resources") return false;
            switch (m_tree.SubSpace()) {
            case 0:
            case 1: RemoveTemplate(); break;
            case 2: RemoveResource(); break;
            case 3: RemoveComponent(); break;
            case 5:
                if (m_host.ServesRemoveDatabase()) m_host.RemoveDatabase(0, false, true);
                break;
            default: break;
            }
            return true;
        }

        // Asked once for the whole clipboard, which is why the folder calls below pass false for
        // the prompt and RemoveObject asks nothing.
        if (ui::MsgBox(QStringLiteral("Are you sure you want to send the selected object(s) to the Recycle Bin?"),
                       ui::mb::YesNo | ui::mb::Question) != ui::Yes)
            return false;
        // Indexed by the clipboard's eType, with resources at 2 and components at 3. That differs
        // from the order of kFolderSections, so the two tables must not be swapped or sorted
        // alike. kObjects below follows the same eType order.
        static const char* const kFolderPrefix[] = {"mapt", "mapm", "mapp", "mapc"};
        // Folders go first: an object that was on the clipboard together with its folder is
        // already gone when its turn comes, and its query then finds no row.
        if (objItems->eType >= 0 && objItems->eType <= 3) {
            for (const std::int32_t id : objItems->dicFolders.Items()) {
                Node* folder = tvw.find(QString::fromLatin1(kFolderPrefix[objItems->eType]) + QString::number(id));
                // A folder entry without its node ends the command; what was done stays done.
                if (!folder) return false;
                RemoveFolderStart(folder, false);
            }
        }
        lvengine::EngineProject* project = GlobalRoutines::objProject().get();
        if (!project) return false;
        struct ObjectKind {
            const char* statement;
            const char* prefix;
        };
        static const ObjectKind kObjects[] = {
            {"select * from Templates where (Type<>1) and (Id=?)", "tId="},
            {"select * from Templates where (Type=1) and (Id=?)", "tId="},
            {"select * from Resources where Id=?", "pId="},
            {"select * from Components where Id=?", "cId="},
        };
        for (const std::int32_t id : objItems->dicItems.Items()) {
            // Type 5 has no statement in kObjects and is handed to the host by id.
            if (objItems->eType == 5) {
                if (m_host.ServesRemoveDatabase()) m_host.RemoveDatabase(id, true, false);
                continue;
            }
            if (objItems->eType < 0 || objItems->eType > 3) continue;
            const ObjectKind& kind = kObjects[objItems->eType];
            const auto rs = project->Database()->OpenRecordset(QString::fromLatin1(kind.statement), dao::dbOpenDynaset,
                                                               0, {id});
            // An object another run edits, or one already gone, stays where it is.
            if (!rs->Eof()) RemoveObject(*rs, id, QString::fromLatin1(kind.prefix));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ObjectRemoval::RemoveTemplate() { removeSelected(Kind::Template); }
void ObjectRemoval::RemoveComponent() { removeSelected(Kind::Component); }
void ObjectRemoval::RemoveResource() { removeSelected(Kind::Resource); }

// Removes the selected object with full dialogue: existence, lock, confirmation, release of this
// run's own use, the move to the bin, then the host, the breakpoints and the node. Each step can
// end the removal, and the stored row is not moved before all the checks have passed.
void ObjectRemoval::removeSelected(Kind kind) {
    TreeView& tvw = m_tree.tree();
    Node* selected = tvw.SelectedItem();
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!selected || !project) return;
    const int subSpace = m_tree.SubSpace();
    const QString key = selected->Key();
    const std::int32_t id = IdOfKey(key);
    const QString kindWord = subSpace == 1 ? QStringLiteral("publication script") : QStringLiteral("template");
    // Shared by the two ways of failing, a refused move to the bin and an exception, so both give
    // the same text.
    const auto failed = [&] {
        switch (kind) {
        case Kind::Template: warn(QStringLiteral("An error occurred while deleting the  ") + kindWord + u'.'); break;
        case Kind::Component: warn(QStringLiteral("An error occurred while deleting the component.")); break;
        case Kind::Resource: warn(QStringLiteral("An error occurred while removing this resource.")); break;
        }
    };
    try {
        // Components and resources have fixed kinds; for templates the current sub-space is passed
        // on, since it tells a template from a publication script.
        const int existsKind = kind == Kind::Component  ? subspace::Component
                               : kind == Kind::Resource ? subspace::Resource
                                                        : subSpace;
        // Gone meanwhile: the check took its node away; the node selected instead is opened.
        if (!m_tree.ObjectRowExists(key, existsKind)) {
            m_tree.ClickSelectedNode(QString(), kind != Kind::Resource, true);
            return;
        }
        // No seek follows here: the lock test and the field reads use the row on which the
        // project's cursor rests after the existence check.
        const std::shared_ptr<Recordset> rs = kind == Kind::Component  ? project->Components()
                                              : kind == Kind::Resource ? project->Resources()
                                                                       : project->Templates();
        // An object open in this run carries this run's own lock, so the lock test is skipped for
        // it; otherwise the user would be told that he himself blocks the removal.
        const bool inUse = m_host.ObjectInUse() && m_host.ObjectInUseKey() == key;
        if (!inUse && GlobalRoutines::IsObjectLocked(*rs, true, false)) {
            const QString user = rs->Fields(QStringLiteral("UserName")).AsText();
            switch (kind) {
            case Kind::Template:
                info(QStringLiteral("The ") + kindWord + QStringLiteral(" cannot be removed; it is currently edited by ") +
                     user + u'.');
                break;
            case Kind::Component:
                info(QStringLiteral("This component is currently being edited by ") + user +
                     QStringLiteral(" and therefore cannot be removed."));
                break;
            case Kind::Resource:
                info(QStringLiteral("The resource cannot be removed; it is currently edited by ") + user + u'.');
                break;
            }
            return;
        }
        // Asked after the lock test, so nobody confirms a removal that cannot happen, and before
        // the release, so that a refusal leaves the open object as it is.
        if (!m_host.ConfirmDeleteObject()) return;
        // This run's own use ends without saving: the object goes to the bin as stored, free.
        if (inUse) {
            // The host can refuse to let go of the object; the removal then stops with the row
            // untouched.
            if (!m_host.ReleaseCurrentObject(false, false)) return;
            // Releasing the object may have moved the cursor, so the row is found again before it
            // is read and moved.
            if (!MiscInterfaceFunctions::SeekExistingRecord(*rs, id, false)) return;
        }
        // Name and type are needed after the move, when the row no longer lies in this table, so
        // they are read beforehand.
        const QString name = rs->Fields(QStringLiteral("Name")).AsText();
        const int type = kind == Kind::Template ? rs->Fields(QStringLiteral("Type")).AsLong() : 0;
        const std::shared_ptr<Recordset> bin = kind == Kind::Component  ? project->DeletedComponents()
                                               : kind == Kind::Resource ? project->DeletedResources()
                                                                        : project->DeletedTemplates();
        // The path is taken from the node while it still hangs in the tree; it goes to the bin
        // together with the row.
        if (!MoveToRecycleBin(*rs, *bin, GetFullPath(*selected))) {
            failed();
            return;
        }
        lvengine::EngineTemplates* engine = m_host.Engine();
        switch (kind) {
        case Kind::Template:
            // The second argument is true for a template and false for a publication script, whose
            // Type is 1.
            m_host.RemoveTemplate(name, type != 1);
            // Breakpoints are kept by kind and id, 0 for templates and scripts and 1 for
            // components. Resources have none to remove, and without an engine the step is
            // skipped.
            if (engine) engine->Breakpoints().Remove(0, id);
            break;
        case Kind::Component:
            m_host.RemoveComponent(name);
            if (engine) engine->Breakpoints().Remove(1, id);
            break;
        case Kind::Resource: m_host.RemoveResource(name); break;
        }
        // The node goes after the row is in the bin, so a failed move leaves it in place. The
        // click that follows opens whichever node the tree has selected by then.
        tvw.Remove(selected);
        m_tree.ClickSelectedNode(QString(), kind != Kind::Resource, true);
        if (kind == Kind::Resource) tvw.setFocus();
    } catch (const std::exception&) {
        failed();
    }
}

// Moves one object to the bin without asking or showing a message; false means it was left alone
// or the removal broke off. objTable must rest on the row with id lId, because the row is used as
// it stands and lId serves for the node key and the breakpoints.
bool ObjectRemoval::RemoveObject(Recordset& objTable, std::int32_t lId, const QString& sKeyPrefix) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return false;
    try {
        if (GlobalRoutines::IsObjectLocked(objTable, false, false)) return false;
        const QString name = objTable.Fields(QStringLiteral("Name")).AsText();
        const bool component = sKeyPrefix == u"cId=";
        const bool resource = sKeyPrefix == u"pId=";
        // Resources and components are told apart by the key prefix and their Type is not read; 0
        // stands in for it.
        const int type = !component && !resource ? objTable.Fields(QStringLiteral("Type")).AsLong() : 0;
        const QString key = sKeyPrefix + QString::number(lId);
        Node* node = m_tree.tree().find(key);
        // Without a node there is no path to store with the row, so the object stays where it is.
        if (!node) return false;
        const std::shared_ptr<Recordset> bin = component  ? project->DeletedComponents()
                                               : resource ? project->DeletedResources()
                                                          : project->DeletedTemplates();
        if (!MoveToRecycleBin(objTable, *bin, GetFullPath(*node))) return false;
        lvengine::EngineTemplates* engine = m_host.Engine();
        if (component) {
            m_host.RemoveComponent(name);
            if (engine) engine->Breakpoints().Remove(1, lId);
        } else if (resource) {
            m_host.RemoveResource(name);
        } else {
            m_host.RemoveTemplate(name, type != 1);
            if (engine) engine->Breakpoints().Remove(0, lId);
        }
        // Looked up again by key instead of using the earlier pointer, because the host calls in
        // between may already have removed the node.
        if (m_tree.tree().find(key)) m_tree.tree().Remove(key);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs the removal of a whole folder: the question, the emptying, then the folder itself. Key
// "mapt12" is split into prefix "mapt", which finds the section, and id 12. A key outside the
// folder sections removes nothing and just leads to the closing click.
void ObjectRemoval::RemoveFolderStart(Node* objNode, bool bPrompt) {
    if (!objNode) return;
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return;
    const QString prefix = objNode->Key().left(4);
    const std::int32_t id = IdOfKey(objNode->Key());
    const FolderSection* section = folderSectionOf(prefix);
    const RecycleBinSection* bin = RecycleBinSectionOfFolderPrefix(prefix);
    if (section && bin) {
        const auto folders = ProjectCursor(*project, QString::fromLatin1(bin->liveFolders));
        const auto objects = scanCursor(*project, section->objectsScan);
        // An empty folder goes without a question; a filled one asks when bPrompt is set.
        if (!MiscInterfaceFunctions::IsFolderEmpty(id, *folders, *objects) && bPrompt &&
            ui::MsgBox(QStringLiteral("Are you sure you want to send this folder and all of it's content to the Recycle Bin?"),
                       ui::mb::YesNo | ui::mb::Question) != ui::Yes)
            return;
        // The result can be ignored, because RemoveFolder checks for itself whether the folder is
        // empty. objNode may be gone from the tree after that call and must not be used again.
        RemoveFolderFull(*folders, id, prefix);
        if (!RemoveFolder(*objects, *folders, *objNode))
            info(QStringLiteral("Not all items could be removed possibly due to locking"));
    }
    m_tree.ClickSelectedNode(QString(), true, true);
}

// Empties a folder but leaves its own row to the caller. With 9 in 7 and 7 in 3, a call for 3
// first empties 7, which empties and moves 9; then 7 is moved, and last the objects directly in 3.
// True means that nothing was found left behind.
bool ObjectRemoval::RemoveFolderFull(Recordset& objFolderTable, std::int32_t lFolderId, const QString& sFolderPrefix) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    const FolderSection* section = folderSectionOf(sFolderPrefix);
    const RecycleBinSection* bin = RecycleBinSectionOfFolderPrefix(sFolderPrefix);
    if (!project || !section || !bin) return false;
    try {
        // The table that receives the folder rows, the counterpart of the live folder table.
        const auto twin = ProjectCursor(*project, QString::fromLatin1(bin->deletedFolders));
        const auto objectsScan = scanCursor(*project, section->objectsScan);
        bool allGone = true;
        const auto subFolders = project->Database()->OpenRecordset(
            QStringLiteral("select * from ") + QString::fromLatin1(bin->liveFolders) + QStringLiteral(" where FolderId = ?"),
            dao::dbOpenDynaset, 0, {lFolderId});
        // The sub-folders' rows in table order, read once; each goes only when nothing is left in it.
        if (!modShared::IsRecordsetEmpty(*subFolders)) {
            for (; !subFolders->Eof(); subFolders->MoveNext()) {
                const std::int32_t subId = subFolders->Fields(QStringLiteral("Id")).AsLong();
                if (subId == lFolderId) {  // a folder that holds itself is not walked again
                    allGone = false;
                    continue;
                }
                // A sub-folder that still holds something keeps its row and node, so its remaining
                // objects do not lose their parent. The loop goes on with its siblings, and
                // allGone carries the news to the caller.
                if (!RemoveFolderFull(objFolderTable, subId, sFolderPrefix) ||
                    !MiscInterfaceFunctions::IsFolderEmpty(subId, objFolderTable, *objectsScan)) {
                    allGone = false;
                    continue;
                }
                const QString subKey = sFolderPrefix + QString::number(subId);
                Node* node = m_tree.tree().find(subKey);
                // The bin needs the sub-folder's path, which comes from its node; without one, the
                // emptying of this folder stops here.
                if (!node) return false;
                if (!MoveToRecycleBin(*subFolders, *twin, GetFullPath(*node))) return false;
                if (m_tree.tree().find(subKey)) m_tree.tree().Remove(subKey);
            }
        }
        const auto objects = project->Database()->OpenRecordset(QString::fromLatin1(section->objectsOfFolder),
                                                                 dao::dbOpenDynaset, 0, {lFolderId});
        // No direct objects is not yet success: a sub-folder that stayed behind still makes the
        // answer false.
        if (modShared::IsRecordsetEmpty(*objects)) return allGone;
        // The first object that cannot be removed, for instance a locked one, ends the loop, and
        // those after it stay in the folder.
        for (; !objects->Eof(); objects->MoveNext())
            if (!RemoveObject(*objects, objects->Fields(QStringLiteral("Id")).AsLong(),
                              QString::fromLatin1(section->objectPrefix)))
                return false;
        return allGone;
    } catch (const std::exception&) {
        return false;
    }
}

// Removes the folder's own row and node once nothing is left inside. True covers three endings:
// the folder was moved to the bin, its row was already gone, or the user was told that it is not
// empty. False follows the general failure message.
bool ObjectRemoval::RemoveFolder(Recordset& objTable, Recordset& objFolderTable, Node& objNode) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    const std::int32_t id = IdOfKey(objNode.Key());
    try {
        // Thrown to reach the same message as other failures: the empty handler below falls
        // through to the warning at the end.
        if (!project) throw std::runtime_error("no project");
        if (!MiscInterfaceFunctions::IsFolderEmpty(id, objFolderTable, objTable)) {
            warn(QStringLiteral("This folder is not empty. First remove all objects from the folder."));
            return true;
        }
        // Seek works on the current index, so the index on the id has to be set first.
        objFolderTable.setIndex(QStringLiteral("IndexId"));
        objFolderTable.Seek(QStringLiteral("="), {id});
        if (objFolderTable.NoMatch()) {
            // The row is already gone, so there is nothing to move and just the leftover node is
            // taken away.
            m_tree.tree().Remove(&objNode);
            return true;
        }
        // The section is found by the name of the table behind the cursor, not by the node's key.
        // An unknown table gives null and ends in the warning below.
        const RecycleBinSection* bin = RecycleBinSectionOfFolderTable(objFolderTable.Name());
        if (bin && MoveToRecycleBin(objFolderTable, *ProjectCursor(*project, QString::fromLatin1(bin->deletedFolders)),
                                    GetFullPath(objNode))) {
            m_tree.tree().Remove(&objNode);
            return true;
        }
    } catch (const std::exception&) {
    }
    // Reached after an exception, an unknown folder table or a refused move; in these cases the
    // node has not been removed for a row that is still in place.
    warn(QStringLiteral("An error occurred while removing the folder."));
    return false;
}

}  // namespace tree
