/*
 * Keeps deleted templates, scripts, components, resources and databases, with their folders, in
 * twin tables from which they can be restored. One table of sections drives the code: it names the
 * tables, list keys and captions that the listing works from, and ProjectCursor turns a table name
 * into the project's recordset. Deleting and restoring mirror each other: open a transaction, copy
 * the current row, seek the copy, edit it, delete the source row, commit. Callers must therefore
 * place the source recordset on the wanted row first. Listing reads the twins and rebuilds each
 * row's location by climbing FolderId through deleted and then live folders.
 */
#include "tree/RecycleBins.h"

#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/system/DateText.h"
#include "platform/ui/Error.h"
#include "store/LookupLists.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectObject.h"
#include "tree/NameRule.h"
#include "tree/RowFields.h"

#include <QDateTime>
#include <QSet>
#include <array>

namespace tree {

namespace {

using dao::Recordset;
namespace mif = MiscInterfaceFunctions;

// The entries are positional and follow the field order of RecycleBinSection. Templates and
// scripts share DeletedTemplates, so both need a query that splits the rows by Type; the other
// three leave it null and are read through ProjectCursor. The lookups below return pointers into
// this static array, so callers must not free them.
const std::array<RecycleBinSection, 5> kBins = {{
    {200, "deletedtemplates", "templates", "Templates", "Select * from DeletedTemplates where (Type<>1);",
     "DeletedTemplates", "Templates", "DeletedTemplateFolders", "TemplateFolders", "mapt", "tId=", 0},
    {201, "deletedscripts", "make", "Publication scripts", "Select * from DeletedTemplates where (Type=1);",
     "DeletedTemplates", "Templates", "DeletedMakeFolders", "MakeFolders", "mapm", "tId=", 1},
    {202, "deletedcomponents", "components", "Components", nullptr, "DeletedComponents", "Components",
     "DeletedComponentFolders", "ComponentFolders", "mapc", "cId=", -1},
    {203, "deletedresources", "resources", "Resources", nullptr, "DeletedResources", "Resources",
     "DeletedResourceFolders", "ResourceFolders", "mapp", "pId=", -1},
    {204, "deleteddatabases", "databases", "Databases", nullptr, "DeletedDatabases", "Databases",
     "DeletedDatabaseFolders", "DatabaseFolders", "mapd", "dbId=", -1},
}};



// Ends the transaction level a move opened without letting a second failure out.
void abandon(Recordset* editing) {
    // The cancel and the rollback have separate try blocks so that a failing CancelUpdate still
    // leads to the rollback. A null recordset means no edit can be pending.
    try {
        if (editing && editing->EditMode() != dao::dbEditNone) editing->CancelUpdate();
    } catch (const std::exception&) {
    }
    try {
        mif::RollbackTransaction();
    } catch (const std::exception&) {
    }
}

// Deletes the bin's or the live table's row inside the open level; false when it is still
// there (locked after the retries, or another error).
bool deleteInside(Recordset& rs) {
    // A false result makes both callers abandon the transaction, which also takes back the copy,
    // so the row does not end up in both tables.
    const mif::LockRetryResult result = mif::DeleteRecord(rs, true, 2);
    return result != mif::LockRetryFailed && result != mif::LockRetryLocked;
}

}  // namespace

const RecycleBinSection* RecycleBinSectionOf(int subSpace) {
    for (const RecycleBinSection& bin : kBins)
        if (bin.subSpace == subSpace) return &bin;
    return nullptr;
}

const RecycleBinSection* RecycleBinSectionOfFolderTable(const QString& liveFolderTable) {
    // The live folder table differs in each entry, so it names one section. The object table could
    // not, as the first two entries both use Templates.
    for (const RecycleBinSection& bin : kBins)
        if (liveFolderTable.compare(QLatin1String(bin.liveFolders), Qt::CaseInsensitive) == 0) return &bin;
    return nullptr;
}

const RecycleBinSection* RecycleBinSectionOfFolderPrefix(const QString& prefix) {
    // The prefix must match exactly, including case, unlike the table name above.
    for (const RecycleBinSection& bin : kBins)
        if (prefix == QLatin1String(bin.folderPrefix)) return &bin;
    return nullptr;
}

std::shared_ptr<Recordset> ProjectCursor(lvengine::EngineProject& project, const QString& table) {
    using Member = std::shared_ptr<Recordset> (lvengine::EngineProject::*)();
    // Holds member function pointers rather than open recordsets, so only the getter of the
    // matching name is called, on the project passed in. A new table needs an entry here before
    // its name can be used in kBins.
    static const std::array<std::pair<const char*, Member>, 21> cursors = {{
        {"Templates", &lvengine::EngineProject::Templates},
        {"Components", &lvengine::EngineProject::Components},
        {"Resources", &lvengine::EngineProject::Resources},
        {"Databases", &lvengine::EngineProject::Databases},
        {"TemplateFolders", &lvengine::EngineProject::TemplateFolders},
        {"MakeFolders", &lvengine::EngineProject::MakeFolders},
        {"ComponentFolders", &lvengine::EngineProject::ComponentFolders},
        {"ResourceFolders", &lvengine::EngineProject::ResourceFolders},
        {"DatabaseFolders", &lvengine::EngineProject::DatabaseFolders},
        {"DeletedTemplates", &lvengine::EngineProject::DeletedTemplates},
        {"DeletedComponents", &lvengine::EngineProject::DeletedComponents},
        {"DeletedResources", &lvengine::EngineProject::DeletedResources},
        {"DeletedDatabases", &lvengine::EngineProject::DeletedDatabases},
        {"DeletedTemplateFolders", &lvengine::EngineProject::DeletedTemplateFolders},
        {"DeletedMakeFolders", &lvengine::EngineProject::DeletedMakeFolders},
        {"DeletedComponentFolders", &lvengine::EngineProject::DeletedComponentFolders},
        {"DeletedResourceFolders", &lvengine::EngineProject::DeletedResourceFolders},
        {"DeletedDatabaseFolders", &lvengine::EngineProject::DeletedDatabaseFolders},
        {"TemplatesScan", &lvengine::EngineProject::TemplatesScan},
        {"ComponentsScan", &lvengine::EngineProject::ComponentsScan},
        {"ResourcesScan", &lvengine::EngineProject::ResourcesScan},
    }};
    for (const auto& [name, member] : cursors)
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return (project.*member)();
    return nullptr;
}

QString GetFullPath(const commoncontrols::Node& objNode) {
    // Climbs from the node to the root, putting each text in front. With a root "Project", a
    // section "Templates" and a folder "Mail", the list is Project, Templates, Mail and the result
    // "Templates\Mail". The list holds at least the node's own text, so removeFirst is valid; the
    // root itself gives an empty path.
    QStringList parts;
    for (const commoncontrols::Node* n = &objNode; n; n = n->Parent()) parts.prepend(n->Text());
    parts.removeFirst();
    return parts.join(QLatin1Char('\\'));
}

bool MoveToRecycleBin(Recordset& rsSource, Recordset& rsBin, const QString& sPath) {
    auto& project = GlobalRoutines::objProject();
    if (!project) return false;
    // From here each early exit has to call abandon, or the transaction level would stay open.
    if (!mif::BeginTransaction(true, 2)) return false;
    try {
        // Read while the source row still exists. The copy gets a new Id, and child rows still
        // refer to their folder by this old one.
        const std::int32_t originalId = rsSource.Fields(QStringLiteral("Id")).AsLong();
        const int newKey = project->CopyRecord(rsSource, rsBin, QStringLiteral("Id"));
        // Edit works on the current row, so the bin's recordset must stand on the new copy before
        // it is stamped.
        if (newKey == 0 || !SeekOn(rsBin, "IndexId", newKey)) {
            abandon(nullptr);
            return false;
        }
        rsBin.Edit();
        rsBin.Fields(QStringLiteral("OriginalId")).setValue(originalId);
        rsBin.Fields(QStringLiteral("DeletionDate")).setValue(QDateTime::currentDateTime());
        rsBin.Fields(QStringLiteral("OriginalPath")).setValue(sPath);
        rsBin.Update(dao::dbUpdateRegular, false);
        // The live row goes last, once its copy is complete and stamped.
        if (!deleteInside(rsSource)) {
            abandon(nullptr);
            return false;
        }
        return mif::CommitTransaction(nullptr, true, 2);
    } catch (const std::exception&) {
        // The failure may have come before, during or after the edit; abandon looks at EditMode
        // and cancels only a pending one.
        abandon(&rsBin);
        return false;
    }
}

std::int32_t MoveFromRecycleBin(Recordset& rsBin, Recordset& rsTarget, const RestoredRow& how) {
    auto& project = GlobalRoutines::objProject();
    if (!project) return 0;
    if (!mif::BeginTransaction(true, 2)) return 0;
    // Non-null only while an edit of the target may be pending, so the catch block knows whether
    // there is one to cancel.
    Recordset* editing = nullptr;
    try {
        // The live table has none of the bin's own fields, so only the object's own are copied.
        const int newId = project->CopyRecord(rsBin, rsTarget, QStringLiteral("Id"));
        if (newId == 0) {
            abandon(nullptr);
            return 0;
        }
        QString name;
        // The name is worked out on a clone before the edit begins, so the search does not disturb
        // the position of rsTarget.
        if (how.makeNameUnique) {
            const auto names = rsTarget.Clone();
            SeekOn(*names, "IndexId", newId);
            name = UniqueNameWithId(*names, names->Fields(QStringLiteral("Name")).AsText(), newId);
        }
        if (!SeekOn(rsTarget, "IndexId", newId)) {
            abandon(nullptr);
            return 0;
        }
        editing = &rsTarget;
        rsTarget.Edit();
        // The copied FolderId is the one from the time of deletion, so the caller's choice
        // replaces it; 0 means no folder.
        rsTarget.Fields(QStringLiteral("FolderId")).setValue(how.folderId);
        if (how.makeNameUnique) rsTarget.Fields(QStringLiteral("Name")).setValue(name);
        // The run that deleted the row may still hold its lock in the copy; a restored row is free.
        for (const char* field : {"UserProcessId", "UserName"})
            if (HasField(rsTarget, QString::fromLatin1(field)))
                rsTarget.Fields(QString::fromLatin1(field)).setValue(QVariant());
        rsTarget.Update(dao::dbUpdateRegular, false);
        editing = nullptr;
        if (!deleteInside(rsBin)) {
            abandon(nullptr);
            return 0;
        }
        // The new Id is reported only after a successful commit, so a caller never gets the Id of
        // a row that was not kept.
        return mif::CommitTransaction(nullptr, true, 2) ? newId : 0;
    } catch (const std::exception&) {
        abandon(editing);
        return 0;
    }
}

bool HasDeletedParent(Recordset& objItem, Recordset& objBinFolders) {
    // A deleted folder has a new Id in the bin, but its children keep the old one in FolderId. If
    // folder 7 became bin row 3 with OriginalId 7, an object with FolderId 7 is matched through
    // OriginalId, not Id. The seek moves objBinFolders, so it must not be a recordset the caller
    // is looping over.
    const std::int32_t folderId = objItem.Fields(QStringLiteral("FolderId")).AsLong();
    if (folderId == 0) return false;
    return SeekOn(objBinFolders, "IndexOriginalId", folderId);
}

QString GetOriginalPath(Recordset& objItem, Recordset& objBinFolders, Recordset& objOriFolders) {
    QString path;
    std::int32_t id = objItem.Fields(QStringLiteral("FolderId")).AsLong();
    QSet<std::int32_t> visited;
    // Both walks share path and id, so the second continues where the first stopped. Example: an
    // item has FolderId 7, deleted folder 7 is "Old" with parent 4, and live folder 4 is "Mail"
    // with parent 0. The path grows from "Old\" to "Mail\Old\", and id 0 ends it.
    const auto walk = [&](Recordset& folders, const char* index) {
        while (id != 0 && !visited.contains(id) && SeekOn(folders, index, id)) {
            visited.insert(id);
            path = folders.Fields(QStringLiteral("Name")).AsText() + QLatin1Char('\\') + path;
            id = folders.Fields(QStringLiteral("FolderId")).AsLong();
        }
    };
    walk(objBinFolders, "IndexOriginalId");
    // A loop of deleted folders leaves id on a folder already named: the walk ends there.
    if (id != 0 && !visited.contains(id)) {
        // The live walk gets a fresh loop guard, since Ids met among the deleted folders say
        // nothing about loops among the live ones.
        visited.clear();
        walk(objOriFolders, "IndexId");
    }
    return path;
}

void FillRecycleBinList(commoncontrols::ListView& list, const RecycleBinSection& bin, lvengine::EngineProject& project,
                        const std::function<QString(Recordset&)>& imageOf) {
    const auto binFolders = ProjectCursor(project, QString::fromLatin1(bin.deletedFolders));
    const auto liveFolders = ProjectCursor(project, QString::fromLatin1(bin.liveFolders));
    if (!binFolders || !liveFolders) return;
    const QString caption = QString::fromLatin1(bin.caption) + QLatin1Char('\\');
    const auto deletedText = [](Recordset& rs) {
        const QVariant when = rs.Fields(QStringLiteral("DeletionDate")).Value();
        return when.isNull() ? QString() : platform::DateText::GeneralDateText(when.toDateTime());
    };
    const auto addRow = [&](Recordset& rs, const QString& key, const QString& image, Recordset& lookup) {
        commoncontrols::ListItem* item;
        // If adding with the picture fails, the row is added without one rather than left out. An
        // error from that second Add goes to the caller.
        try {
            item = list.Add(0, key, rs.Fields(QStringLiteral("Name")).AsText(), image);
        } catch (const platform::Error&) {
            item = list.Add(0, key, rs.Fields(QStringLiteral("Name")).AsText());
        }
        item->setSubItems(1, caption + GetOriginalPath(rs, lookup, *liveFolders));
        item->setSubItems(2, deletedText(rs));
    };

    // One second cursor on the bin's folders answers every parent and path question.
    const auto parents = binFolders->Clone();
    // The loop moves binFolders while the seeks move only the clone; seeking on the looping
    // recordset would make it skip or repeat rows.
    if (!modShared::IsRecordsetEmpty(*binFolders)) {
        for (; !binFolders->Eof(); binFolders->MoveNext()) {
            // If folder 4 and its subfolder 7 are both deleted, only 4 is listed. This also keeps
            // out rows whose folder is in the bin but is not itself listed.
            if (HasDeletedParent(*binFolders, *parents)) continue;
            // The key carries the bin row's own Id, not OriginalId: bin row 3 of the templates
            // section gets "mapt3".
            addRow(*binFolders, QString::fromLatin1(bin.folderPrefix) + binFolders->Fields(QStringLiteral("Id")).AsText(),
                   QStringLiteral("folder"), *parents);
        }
    }
    const auto objects = bin.objectQuery ? project.Database()->OpenRecordset(QString::fromLatin1(bin.objectQuery),
                                                                              dao::dbOpenDynaset)
                                         : ProjectCursor(project, QString::fromLatin1(bin.deletedObjects));
    if (!objects || modShared::IsRecordsetEmpty(*objects)) return;
    for (; !objects->Eof(); objects->MoveNext()) {
        // An object's parent is looked up in the same clone of deleted folders, whose position
        // does not matter between rows because each question seeks afresh.
        if (HasDeletedParent(*objects, *parents)) continue;
        addRow(*objects, QString::fromLatin1(bin.objectPrefix) + objects->Fields(QStringLiteral("Id")).AsText(),
               imageOf(*objects), *parents);
    }
}

}  // namespace tree
