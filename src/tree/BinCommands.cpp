/*
 * Brings deleted objects and folders back from the recycle-bin tables into the live tables and the
 * project tree, and empties those tables for one section or for all. RestoreSelection chooses the
 * section and resets the count and the message flag, which RestoreItem and RestoreFolder then
 * share; without a section both refuse. RestoreFolder moves its own row first, then its objects
 * through RestoreItem, then its sub-folders by calling itself. Restoring goes row by row and keeps
 * what has succeeded when a later row fails, whereas emptying runs all its deletes in one
 * transaction.
 */
#include "tree/BinCommands.h"

#include "databases/DatabaseTree.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"
#include "tree/ITreeHost.h"
#include "tree/NameRule.h"
#include "tree/NodeKeys.h"
#include "tree/ProjectTree.h"
#include "tree/RowFields.h"
#include "tree/RecycleBins.h"
#include "tree/TreeHelpers.h"
#include "tree/frmConfirmEmptyRecycleBin.h"

#include <vector>

namespace tree {

namespace {

using dao::Recordset;
namespace mif = MiscInterfaceFunctions;




// The ids the statement answers, in its order; the statement binds the folder's id.
std::vector<std::int32_t> idsOf(lvengine::EngineProject& project, const QString& sql, std::int32_t folderId) {
    // All ids are gathered before the caller restores the first one, so moving rows out of the bin
    // cannot disturb the reading. No match gives an empty vector, and the caller's loop does
    // nothing.
    std::vector<std::int32_t> ids;
    const auto rs = project.Database()->OpenRecordset(sql, dao::dbOpenSnapshot, 0, {folderId});
    for (; !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Fields(0).AsLong());
    return ids;
}

}  // namespace

QStringList BinCommands::EmptyStatements(int subSpace) {
    // Sections 200 and 201 share DeletedTemplates and are told apart by type: 201 owns type 1, 200
    // the other types. Dropping either condition would empty the neighbouring section's bin too.
    // An unknown section gives an empty list, on which empty() stops.
    switch (subSpace) {
    case 200: return {"Delete * from DeletedTemplates where type<>1", "Delete * from DeletedTemplateFolders"};
    case 201: return {"Delete * from DeletedTemplates where type=1", "Delete * from DeletedMakeFolders"};
    case 202: return {"Delete * from DeletedComponents", "Delete * from DeletedComponentFolders"};
    case 203: return {"Delete * from DeletedResources", "Delete * from DeletedResourceFolders"};
    case 204: return {"Delete * from DeletedDatabases", "Delete * from DeletedDatabaseFolders"};
    default: return {};
    }
}

QStringList BinCommands::EmptyAllStatements() {
    // One unconditional delete on DeletedTemplates covers both script sections here, which is why
    // there are nine statements and not ten.
    return {"Delete * from DeletedTemplates",      "Delete * from DeletedTemplateFolders",
            "Delete * from DeletedMakeFolders",    "Delete * from DeletedResources",
            "Delete * from DeletedResourceFolders", "Delete * from DeletedDatabases",
            "Delete * from DeletedDatabaseFolders", "Delete * from DeletedComponents",
            "Delete * from DeletedComponentFolders"};
}

bool BinCommands::RestoreSelection() {
    // RestoreItem and RestoreFolder take their table names and key prefixes from m_bin, so it must
    // be set before either is called. It is null when the current section has no recycle bin, and
    // the method then returns false without a message.
    m_bin = RecycleBinSectionOf(m_tree.SubSpace());
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    commoncontrols::ListView* list = m_tree.list();
    if (!m_bin || !project || !list) return false;
    // Reset for each run: the name-clash message appears at most once per selection, and
    // m_restored counts this run's rows for fail().
    bUniqueNameMessageShown = false;
    m_restored = 0;
    const QString objectPrefix = QString::fromLatin1(m_bin->objectPrefix);
    const QString folderPrefix = QString::fromLatin1(m_bin->folderPrefix);
    // The keys first: restoring changes nothing in the list until it is drawn again.
    QStringList keys;
    for (int i = 1; i <= list->Count(); ++i)
        if (commoncontrols::ListItem* item = list->Items(i); item->Selected()) keys << item->Key();
    try {
        for (const QString& key : keys) {
            if (key.startsWith(objectPrefix)) {
                const auto bin = ProjectCursor(*project, QString::fromLatin1(m_bin->deletedObjects));
                // The key is the prefix followed by the row's id in the bin table, so what remains
                // after a prefix and "17" is 17.
                const std::int32_t id = key.mid(objectPrefix.size()).toInt();
                if (!SeekId(*bin, id)) continue;  // restored or emptied meanwhile by another run
                if (!RestoreItem(bin->Fields(QStringLiteral("FolderId")).AsLong(), id))
                    return fail(QStringLiteral("An error occured while restoring deleted items"));
            } else if (key.startsWith(folderPrefix)) {
                const auto bin = ProjectCursor(*project, QString::fromLatin1(m_bin->deletedFolders));
                const std::int32_t id = key.mid(folderPrefix.size()).toInt();
                if (!SeekId(*bin, id)) continue;
                // One failure ends the whole run; keys after it are not tried, and rows already
                // moved stay in the project.
                if (!RestoreFolder(bin->Fields(QStringLiteral("FolderId")).AsLong(), id))
                    return fail(QStringLiteral("An error occured while restoring deleted folders"));
            }
        }
    } catch (const std::exception&) {
        return fail(platform::errorFromException(std::current_exception()).description());
    }
    SortTree(m_tree.tree(), true);
    m_tree.ClickSelectedNode(QString(), true, true);
    return true;
}

bool BinCommands::fail(const QString& sMessage) {
    QString text = sMessage;
    // The count covers rows, not selected entries: a folder restored with two objects in it counts
    // as 3.
    text += m_restored == 0 ? QStringLiteral("\r\nNothing was restored.")
                            : QStringLiteral("\r\n%1 of the items were restored before this and are back in the project.")
                                  .arg(m_restored);
    platform::ui::MsgBox(text, platform::ui::mb::Exclamation);
    // What came back is shown, and the bin list without it.
    platform::tryStep([&] {
        SortTree(m_tree.tree(), true);
        m_tree.ClickSelectedNode(QString(), true, true);
    });
    return false;
}

bool BinCommands::RestoreItem(std::int32_t lParentFolderId, std::int32_t lItemId) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!m_bin || !project) return false;
    // The clone has a current record of its own, so seeking in it leaves the cursor it was made
    // from where it was.
    const auto bin = ProjectCursor(*project, QString::fromLatin1(m_bin->deletedObjects))->Clone();
    if (!SeekId(*bin, lItemId)) return true;  // no longer in the bin: nothing to bring back
    const auto target = ProjectCursor(*project, QString::fromLatin1(m_bin->liveObjects));
    const auto liveFolders = ProjectCursor(*project, QString::fromLatin1(m_bin->liveFolders));
    // A folder that is gone has no place in the tree: the row comes back at the section's top.
    std::int32_t folderId = lParentFolderId;
    if (folderId != 0 && !SeekId(*liveFolders, folderId)) folderId = 0;
    // The name is compared with the live rows before the move, and the result goes to
    // MoveFromRecycleBin along with the folder. The message is only information; the restore goes
    // on after it.
    const bool clash = NameIsDuplicate(*target->Clone(), bin->Fields(QStringLiteral("Name")).AsText(), QString());
    if (clash && !bUniqueNameMessageShown) {
        platform::ui::MsgBox(QStringLiteral("One or more items already exist with the same name. The name of the item(s) "
                                            "to restore is(are) made unique"),
                             platform::ui::mb::Information);
        bUniqueNameMessageShown = true;
    }
    const std::int32_t newId = MoveFromRecycleBin(*bin, *target, {folderId, clash});
    // An id of 0 means the move failed. Any other value is the row's id in the live table, which
    // need not be the one it had in the bin.
    if (newId == 0) return false;
    // Counted as soon as the row is live, before the tree is touched, so that fail() still reports
    // it if a later step goes wrong.
    ++m_restored;
    if (!SeekId(*target, newId)) return false;
    Recordset& row = *target;
    // Read from the live row, not the bin, so that the tree and the host show the name as it was
    // stored by the move.
    const QString name = row.Fields(QStringLiteral("Name")).AsText();
    TreeView& tvw = m_tree.tree();
    const QString table = QString::fromLatin1(m_bin->liveObjects);
    const auto color = [&] { return row.Fields(QStringLiteral("IsExternal")).AsBool() ? kExternalColor : kBlack; };
    // Builds the key of the node to hang the new one under: with prefix "mapt", folder 12 gives
    // "mapt12", and folder 0 gives the section node "templates". Those nodes must already be in
    // the tree.
    const auto parentKey = [&](const char* prefix, const char* section) {
        return folderId != 0 ? QString::fromLatin1(prefix) + QString::number(folderId) : QString::fromLatin1(section);
    };
    if (table == u"Templates") {
        const int type = row.Fields(QStringLiteral("Type")).AsLong();
        // The two flags follow from the type: type 1 passes false and false, type 2 true and true,
        // any other type true and false.
        m_host.AddTemplateScript(name, row.Fields(QStringLiteral("Description")).AsText(), type != 1, type == 2, newId);
        const QString parent = type == 1 ? parentKey("mapm", "make") : parentKey("mapt", "templates");
        tvw.Add(parent, commoncontrols::tvwChild, QStringLiteral("tId=") + QString::number(newId), name,
                m_tree.TemplateImageKey(row, false))
            ->setForeColor(color());
    } else if (table == u"Components") {
        const bool external = row.Fields(QStringLiteral("IsExternal")).AsBool();
        m_host.AddComponent(name, external, GlobalRoutines::ReadMemoField(row.Fields(QStringLiteral("Parameters"))),
                            row.Fields(QStringLiteral("Description")).AsText(), newId);
        tvw.Add(parentKey("mapc", "components"), commoncontrols::tvwChild, QStringLiteral("cId=") + QString::number(newId),
                name, external ? QStringLiteral("componentexternal") : QStringLiteral("component"))
            ->setForeColor(color());
    } else if (table == u"Resources") {
        // The host is told whether the image is external, while the node's colour follows
        // IsExternal; the two fields are separate, and the icon depends on both.
        m_host.AddResource(name, row.Fields(QStringLiteral("ImageIsExternal")).AsBool(), newId);
        tvw.Add(parentKey("mapp", "resources"), commoncontrols::tvwChild, QStringLiteral("pId=") + QString::number(newId),
                name,
                GetResourceImageKey(row.Fields(QStringLiteral("IsExternal")).Value(),
                                    row.Fields(QStringLiteral("ImageIsExternal")).Value()))
            ->setForeColor(color());
    } else {
        // The Databases section shows no folders: a database always sits under the section.
        const bool odbc = row.Fields(QStringLiteral("Type")).AsLong() == 1;
        m_host.AddDatabase(name, odbc, newId);
        auto node = tvw.Add(QStringLiteral("databases"), commoncontrols::tvwChild,
                            QStringLiteral("dbId=") + QString::number(newId), name,
                            odbc ? QStringLiteral("odbcdatabase") : QStringLiteral("accessdatabase"));
        databases::AddFakeTable(tvw, *node);
    }
    return true;
}

bool BinCommands::RestoreFolder(std::int32_t lParentFolderId, std::int32_t lFolderId) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!m_bin || !project) return false;
    const auto bin = ProjectCursor(*project, QString::fromLatin1(m_bin->deletedFolders))->Clone();
    if (!SeekId(*bin, lFolderId)) return true;
    // Rows in the bin refer to their folder by the id it had while live. If bin row 5 has
    // OriginalId 12 and comes back as folder 40, its members are those with FolderId 12, and they
    // are restored into 40. Searching by 5 or by 40 would miss them.
    const std::int32_t lOldId = bin->Fields(QStringLiteral("OriginalId")).AsLong();
    const auto target = ProjectCursor(*project, QString::fromLatin1(m_bin->liveFolders));
    std::int32_t parentId = lParentFolderId;
    if (parentId != 0 && !SeekId(*target, parentId)) parentId = 0;
    // The folder must be live before its contents are restored: RestoreItem and the nested calls
    // look their parent up in the live table and fall back to the section's top when it is absent.
    // The false means no name clash is checked for folders.
    const std::int32_t newFolderId = MoveFromRecycleBin(*bin, *target, {parentId, false});
    if (newFolderId == 0) return false;
    ++m_restored;
    if (!SeekId(*target, newFolderId)) return false;
    // The Databases section shows no folders; its folder rows come back without a node.
    if (m_bin->subSpace != 204) {
        // The node is added before the members are restored, since their nodes are attached to it
        // by this key.
        const QString prefix = QString::fromLatin1(m_bin->folderPrefix);
        const QString parent = parentId != 0 ? prefix + QString::number(parentId) : QString::fromLatin1(m_bin->sectionKey);
        m_tree.tree().Add(parent, commoncontrols::tvwChild, prefix + QString::number(newFolderId), target->Fields(QStringLiteral("Name")).AsText(),
                          QStringLiteral("folder"));
    }
    // The members as one query each, in table order: the objects, then the sub-folders with
    // all of theirs, one after the other.
    QString members = QStringLiteral("select Id from ") + QString::fromLatin1(m_bin->deletedObjects) +
                      QStringLiteral(" where FolderId = ?");
    // Template and make folders keep their scripts in the same deleted table, so the type narrows
    // the search to this section's kind. Other sections have neither value and take every object
    // of the folder.
    if (m_bin->scriptType == 0) members += QStringLiteral(" and Type <> 1");
    if (m_bin->scriptType == 1) members += QStringLiteral(" and Type = 1");
    for (const std::int32_t id : idsOf(*project, members + QStringLiteral(" order by Id"), lOldId))
        if (!RestoreItem(newFolderId, id)) return false;
    const QString subFolders = QStringLiteral("select Id from ") + QString::fromLatin1(m_bin->deletedFolders) +
                               QStringLiteral(" where FolderId = ? order by Id");
    for (const std::int32_t id : idsOf(*project, subFolders, lOldId))
        if (!RestoreFolder(newFolderId, id)) return false;
    return true;
}

void BinCommands::empty(bool bAll) {
    bool bBackup = false;
    if (!frmConfirmEmptyRecycleBin::GoAhead(bAll, bBackup)) return;
    // The key is read before the backup and handed to the tree again after it, ahead of
    // SubSpace(), which picks the statements when only one bin is emptied.
    const QString key = m_tree.SelectedKey();
    // The bins stay as they are when the backup asked for first could not be made; the
    // backup has told the user why.
    if (bBackup && !m_host.FileBackupProject()) return;
    m_tree.ClickSelectedNode(key, true, false);
    const QStringList statements = bAll ? EmptyAllStatements() : EmptyStatements(m_tree.SubSpace());
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project || statements.isEmpty()) return;
    // Nothing is deleted unless the transaction has begun, which is what lets every message below
    // say that nothing was deleted.
    if (!mif::BeginTransaction(true, 2)) {
        modShared::ShowOperationError(QStringLiteral("An error occurred while emptying the Recycle Bin."),
                                      QStringLiteral("Nothing was deleted."));
        return;
    }
    try {
        // Objects and folders go together: if the second statement fails, the rollback also undoes
        // the first, so no bin is left half emptied.
        for (const QString& sql : statements) project->Database()->Execute(sql);
    } catch (const std::exception&) {
        const QString description = platform::errorFromException(std::current_exception()).description();
        // The description is taken before the rollback, and the rollback is guarded, so the user
        // still learns the original error if rolling back fails as well.
        platform::tryStep([] { mif::RollbackTransaction(); });
        modShared::ShowOperationError(QStringLiteral("An error occurred while emptying the Recycle Bin."),
                                      description + QStringLiteral("\r\nNothing was deleted."));
        return;
    }
    // A commit that fails has rolled its level back itself.
    if (!mif::CommitTransaction(nullptr, true, 2)) {
        modShared::ShowOperationError(QStringLiteral("An error occurred while emptying the Recycle Bin."),
                                      QStringLiteral("The deletions could not be committed. Nothing was deleted."));
        return;
    }
    // The view is refreshed only after the commit, when the rows are really gone.
    m_tree.ClickSelectedNode(QString(), true, true);
}

}  // namespace tree
