/*
 * Copies chosen rows of one open project's tables into another's: four kinds of folders first,
 * then databases, templates and scripts, components, the palette and resources. The folders go
 * first because they fill the maps from source folder id to target folder id that the object steps
 * look up. Each object kind has a short method that describes its tables and fields in a Step and
 * hands it to importObject, which settles name clashes, file references and the write. After an
 * object step that writes into folders, rows left without a folder are moved, and at the end empty
 * Import folders are removed. The project pointers, the stored answers and the rename list are
 * members shared by the steps, so one object can run only one import at a time.
 */
#include "projectwizards/ImportFunctions.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/LookupLists.h"
#include "store/MiscInterfaceFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

namespace projectwizards {

namespace MIF = MiscInterfaceFunctions;
using vellumkit::VellumUtility;

namespace {

const QString kIndexId = QStringLiteral("IndexId");
const QString kIndexName = QStringLiteral("IndexName");
// The rows of Templates that belong to template folders, and to publication-script folders.
const QString kTemplateRows = QStringLiteral("(Type IS NULL OR Type <> 1)");
// Together the two conditions split Templates without a gap: in SQL a NULL Type does not satisfy
// Type <> 1, so the template condition tests for NULL itself.
const QString kScriptRows = QStringLiteral("Type = 1");

void warn(const char* text) {
    platform::ui::MsgBox(QString::fromLatin1(text), platform::ui::mb::Exclamation, platform::ui::ProductTitle());
}

// The ids of a list joined by the character with code 0.
std::vector<std::int32_t> idsOf(const QString& list) {
    std::vector<std::int32_t> ids;
    // Splitting an empty string gives one empty field, which toInt would turn into id 0; the early
    // return keeps an empty list empty.
    if (list.isEmpty()) return ids;
    for (const QString& field : list.split(QChar(0))) ids.push_back(field.toInt());
    return ids;
}

// Sets the index on every call because NameExists switches the same recordsets to the name index.
// On success the recordset stays on the row found, and the callers read or edit that row.
bool seekId(dao::Recordset& rs, std::int32_t id) {
    rs.setIndex(kIndexId);
    rs.Seek(QStringLiteral("="), {id});
    return !rs.NoMatch();
}

// The ids the query's first column lists.
std::vector<std::int32_t> idsOfQuery(lvengine::EngineProject& project, const QString& sql) {
    // The ids are collected and the query closed before the caller edits anything, so the rows it
    // changes cannot disturb the reading of the list.
    std::vector<std::int32_t> ids;
    const auto rs = project.Database()->OpenRecordset(sql, dao::dbOpenForwardOnly, dao::dbSQLPassThrough);
    for (; !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Fields(0).AsLong());
    rs->Close();
    return ids;
}

// A free name for a copied file in the folder: the name itself, else its base followed by
// "_" and a number before the extension.
QString freeFileName(const QString& folder, const QString& name) {
    // The folder and the name are simply joined, so the folder must end with its separator.
    if (!QFileInfo::exists(folder + name)) return name;
    // The last dot splits the name: when "data.mdb" is taken, "data_1.mdb" is tried, then
    // "data_2.mdb". A name with no dot, or with its only dot in front, counts as all base, so
    // ".cfg" becomes ".cfg_1".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot <= 0 ? name : name.left(dot);
    const QString extension = dot <= 0 ? QString() : name.mid(dot);
    for (int n = 1;; ++n) {
        const QString candidate = base + QLatin1Char('_') + QString::number(n) + extension;
        if (!QFileInfo::exists(folder + candidate)) return candidate;
    }
}

// Canonical paths resolve links and relative parts, so two spellings of one file compare equal.
// The canonical path of a missing file is empty, and the first test keeps two missing files from
// counting as the same.
bool sameFile(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

// What a step copies of one kind of row.
struct ImportFunctions::Step {
    enum Table { Templates, Components, Resources, Databases } table;
    dao::Recordset* source;
    dao::Recordset* target;
    // A second recordset on the target, used to look for names. A search changes the index and the
    // current row, which must not happen to the target recordset while a new row is pending in it.
    dao::Recordset* names;
    std::vector<const char*> fields;  // copied as stored, in this order
};

bool ImportFunctions::NameExists(const QString& sName, dao::Recordset& rs) {
    rs.setIndex(kIndexName);
    rs.Seek(QStringLiteral("="), {sName});
    return !rs.NoMatch();
}

// With "Header" and "Header_1" present, "Header" becomes "Header_2". The caller must already have
// the new row's id, since the entry in the rename list carries it.
QString ImportFunctions::GetUniqueName(const QString& sName, dao::Recordset& rs, std::int32_t eKind,
                                       std::int32_t lNewId) {
    if (!NameExists(sName, rs)) return sName;
    int n = 1;
    while (NameExists(sName + QLatin1Char('_') + QString::number(n), rs)) ++n;
    const QString unique = sName + QLatin1Char('_') + QString::number(n);
    // The separator goes in front of each entry but the first, so the list neither begins nor ends
    // with one. A component "Nav" renamed to "Nav_1" with new id 57 adds the fields 3, Nav, Nav_1
    // and 57, with tabs between them.
    if (!m_renamed.isEmpty()) m_renamed += QChar(0);
    m_renamed += QString::number(eKind) + QLatin1Char('\t') + sName + QLatin1Char('\t') + unique + QLatin1Char('\t') +
                 QString::number(lNewId);
    return unique;
}

// A folder that was not chosen, could not be written, or is the top level (0) has no entry in the
// map. Its contents then go to the Import folder, or to the top level when importFolder is 0.
std::int32_t ImportFunctions::MapFolderId(std::int32_t sourceId, const FolderMap& map) {
    const auto it = map.ids.find(sourceId);
    return it == map.ids.end() ? map.importFolder : it->second;
}

QString ImportFunctions::ImportObjects(lvengine::EngineProject& source, lvengine::EngineProject& target,
                                       const classImportSelection& selection, bool bCopyDatabases, bool bCopyPalette,
                                       bool bImportProfiles, bool bMakeImportFolder) {
    VellumUtility::HourglassOn();
    m_renamed.clear();
    // Answers given for all clashes of a kind hold for one import only; without this reset they
    // would silently decide the clashes of the next one.
    m_answers.fill(owNone);
    m_source = &source;
    m_target = &target;
    m_copyDatabases = bCopyDatabases;
    m_templateFolders = m_scriptFolders = m_componentFolders = m_resourceFolders = FolderMap();
    try {
        importFolders(*source.ComponentFolders(), *target.ComponentFolders(), selection.sComponentFolders,
                      QStringLiteral("ComponentFolders"), m_componentFolders, selection.sComponents, bMakeImportFolder);
        importFolders(*source.TemplateFolders(), *target.TemplateFolders(), selection.sTemplateFolders,
                      QStringLiteral("TemplateFolders"), m_templateFolders, selection.sTemplates, bMakeImportFolder);
        // Templates and scripts come in one selection list, so a choice of templates alone also
        // makes an Import folder for scripts. The one that stays empty is removed at the end.
        importFolders(*source.MakeFolders(), *target.MakeFolders(), selection.sScriptFolders,
                      QStringLiteral("MakeFolders"), m_scriptFolders, selection.sTemplates, bMakeImportFolder);
        importFolders(*source.ResourceFolders(), *target.ResourceFolders(), selection.sResourceFolders,
                      QStringLiteral("ResourceFolders"), m_resourceFolders, selection.sResources, bMakeImportFolder);

        // Each object step repairs the folder ids of its whole table, also after a cancel.
        bool done = importStep(selection.sDatabases, "Not all databases have been imported due to database errors/locks.",
                               &ImportFunctions::importDatabase);
        // A step returns false only when the user cancelled. Rows that failed do not stop the
        // import, so the later steps still run after them.
        if (done) {
            done = importStep(selection.sTemplates, "Not all templates have been imported due to database errors/locks.",
                              &ImportFunctions::importTemplate);
            rehomeOrphans(*target.Templates(), QStringLiteral("Templates"), kTemplateRows, QStringLiteral("TemplateFolders"),
                          m_templateFolders.importFolder);
            rehomeOrphans(*target.Templates(), QStringLiteral("Templates"), kScriptRows, QStringLiteral("MakeFolders"),
                          m_scriptFolders.importFolder);
        }
        if (done) {
            done = importStep(selection.sComponents, "Not all components have been imported due to database errors/locks.",
                              &ImportFunctions::importComponent);
            rehomeOrphans(*target.Components(), QStringLiteral("Components"), QString(), QStringLiteral("ComponentFolders"),
                          m_componentFolders.importFolder);
        }
        if (done && bCopyPalette) copyPalette(*source.Palette(), *target.Palette());
        if (done) {
            done = importStep(selection.sResources, "Not all resources have been imported due to database errors/locks.",
                              &ImportFunctions::importResource);
            rehomeOrphans(*target.Resources(), QStringLiteral("Resources"), QString(), QStringLiteral("ResourceFolders"),
                          m_resourceFolders.importFolder);
        }
        if (done) {
            if (bImportProfiles) target.ImportProfiles(source, 0);
            // Runs after the orphans have been moved, since that repair may have put rows into the
            // Import folders. After a cancel this is skipped and the folders stay.
            removeEmptyImportFolder(*target.TemplateFolders(), QStringLiteral("TemplateFolders"),
                                    QStringLiteral("Templates"), kTemplateRows, m_templateFolders.importFolder);
            removeEmptyImportFolder(*target.MakeFolders(), QStringLiteral("MakeFolders"), QStringLiteral("Templates"),
                                    kScriptRows, m_scriptFolders.importFolder);
            removeEmptyImportFolder(*target.ComponentFolders(), QStringLiteral("ComponentFolders"),
                                    QStringLiteral("Components"), QString(), m_componentFolders.importFolder);
            removeEmptyImportFolder(*target.ResourceFolders(), QStringLiteral("ResourceFolders"),
                                    QStringLiteral("Resources"), QString(), m_resourceFolders.importFolder);
        }
    } catch (...) {
        // What was written stays and RenamedObjects() still names what was renamed; the caller
        // decides what the failure means (a new project made around the import is removed).
        m_source = m_target = nullptr;
        // The wait cursor is switched off on this path too, before the error goes on, so that it
        // does not outlast the import.
        VellumUtility::HourglassOff();
        throw;
    }
    m_source = m_target = nullptr;
    VellumUtility::HourglassOff();
    // After a cancel the list is returned just as after a full run and names what was renamed up
    // to then.
    return m_renamed;
}

// ---- folders -----------------------------------------------------------------------------

void ImportFunctions::importFolders(dao::Recordset& source, dao::Recordset& target, const QString& chosen,
                                    const QString& folderTable, FolderMap& map, const QString& objects,
                                    bool bMakeImportFolder) {
    const std::vector<std::int32_t> ids = idsOf(chosen);
    map.importFolder = 0;
    // No Import folder is made for a kind of which nothing was chosen.
    if (bMakeImportFolder && (!objects.isEmpty() || !ids.empty())) map.importFolder = createImportFolder(target);
    bool failed = false;
    for (const std::int32_t id : ids)
        if (importFolder(source, target, id, map) == irNotImported) failed = true;
    // The parents must be resolved before the orphans are looked for: the negative placeholder ids
    // match no folder, so the repair would take such folders for orphans and flatten the imported
    // tree.
    resolveFolderParents(target, folderTable, map);
    if (failed) warn("Not all folders have been imported due to database errors/locks.");
    rehomeOrphans(target, folderTable, QString(), folderTable, map.importFolder);
}

ImportResult ImportFunctions::importFolder(dao::Recordset& source, dao::Recordset& target, std::int32_t id,
                                           FolderMap& map) {
    bool open = false;
    try {
        // An id that the source no longer has is passed over without counting as a failure.
        if (!seekId(source, id)) return irImported;
        if (MIF::AddNewRecord(target, true, 2) != MIF::LockRetryDone) return irNotImported;
        open = true;
        const std::int32_t newId = target.Fields("Id").AsLong();
        const std::int32_t parent = source.Fields("FolderId").AsLong();
        // The parent may not have been copied yet, so its source id is stored negated as a
        // placeholder, which cannot be confused with a target id. A folder under source folder 7
        // is written with -7, and resolveFolderParents replaces that once all folders are in. The
        // chosen ids can therefore come in any order.
        target.Fields("FolderId").setValue(parent == 0 ? map.importFolder : -parent);
        for (const char* field : {"Name", "Expanded", "DefaultPath", "ForceMembers"})
            target.Fields(field).setValue(source.Fields(field).Value());
        // From here on the code after UpdateRecord ends a pending edit itself, so the catch block
        // must not cancel it again.
        open = false;
        if (MIF::UpdateRecord(target, true, 2, false, false) != MIF::LockRetryDone) {
            if (target.EditMode() != dao::dbEditNone) target.CancelUpdate();
            return irNotImported;
        }
        // Only a written folder is mapped: an id never written may be given to another row.
        map.ids[id] = newId;
        return irImported;
    } catch (const std::exception&) {
        if (open) MIF::CancelRecordEdit(target);
        return irNotImported;
    }
}

std::int32_t ImportFunctions::createImportFolder(dao::Recordset& target) {
    try {
        target.AddNew();
        // The new id is read while the row is still pending, and is returned only if Update
        // succeeds.
        const std::int32_t id = target.Fields("Id").AsLong();
        target.Fields("Name").setValue(QStringLiteral("Import"));
        target.Fields("FolderId").setValue(0);
        target.Fields("ForceMembers").setValue(false);
        target.Update();
        return id;
    } catch (const std::exception&) {
        try {
            if (target.EditMode() != dao::dbEditNone) target.CancelUpdate();
        } catch (const std::exception&) {
        }
        // Failing to make the folder does not end the import: 0 means the top level, so the rows
        // that would have gone into it land there.
        return 0;
    }
}

void ImportFunctions::resolveFolderParents(dao::Recordset& target, const QString& folderTable, const FolderMap& map) {
    try {
        // Negative parents are found by query rather than through the map. If source folder 7 was
        // written as 40, a row holding -7 gets 40; if 7 was not imported, the row goes to the
        // Import folder or the top level.
        for (const std::int32_t id :
             idsOfQuery(*m_target, QStringLiteral("SELECT Id FROM %1 WHERE FolderId < 0").arg(folderTable))) {
            if (!seekId(target, id)) continue;
            if (MIF::EditRecord(target, true, 2, true, false) != MIF::LockRetryDone) continue;
            target.Fields("FolderId").setValue(MapFolderId(-target.Fields("FolderId").AsLong(), map));
            if (MIF::UpdateRecord(target, true, 2, false, false) != MIF::LockRetryDone &&
                target.EditMode() != dao::dbEditNone)
                target.CancelUpdate();
        }
    } catch (const std::exception&) {
    }
}

void ImportFunctions::rehomeOrphans(dao::Recordset& rows, const QString& rowTable, const QString& condition,
                                    const QString& folderTable, std::int32_t importFolder) {
    // Every row of the table whose folder is gone, also those that were orphans before.
    try {
        // FolderId 0 is the top level and not an orphan, so it is excluded. The table of rows and
        // the table of folders can be the same, which is how folders with a lost parent are found.
        QString sql = QStringLiteral("SELECT Id FROM %1 WHERE FolderId <> 0 AND FolderId NOT IN (SELECT Id FROM %2)")
                          .arg(rowTable, folderTable);
        // Templates and scripts number their folders in separate tables. Without the condition, a
        // script in a valid MakeFolders folder would be moved whenever TemplateFolders has no
        // folder of that id.
        if (!condition.isEmpty()) sql += QStringLiteral(" AND ") + condition;
        for (const std::int32_t id : idsOfQuery(*m_target, sql)) {
            if (!seekId(rows, id)) continue;
            if (MIF::EditRecord(rows, true, 2, true, false) != MIF::LockRetryDone) continue;
            rows.Fields("FolderId").setValue(importFolder);
            if (MIF::UpdateRecord(rows, true, 2, false, false) != MIF::LockRetryDone && rows.EditMode() != dao::dbEditNone)
                rows.CancelUpdate();
        }
    } catch (const std::exception&) {
    }
}

void ImportFunctions::removeEmptyImportFolder(dao::Recordset& folders, const QString& folderTable,
                                              const QString& objectTable, const QString& objectCondition,
                                              std::int32_t id) {
    // Only the Import folder this import made goes, and only while nothing at all is in it:
    // a folder the user chose, or one the repair moved there, is never deleted.
    if (id == 0) return;
    try {
        // Subfolders are counted first, then objects; either keeps the folder. For Templates the
        // condition matters here too, because a script in script folder 9 must not keep template
        // folder 9 alive.
        const QString inFolder = QStringLiteral(" WHERE FolderId = %1").arg(id);
        if (GlobalRoutines::CountRecords(*m_target, folderTable + inFolder) > 0) return;
        QString objects = objectTable + inFolder;
        if (!objectCondition.isEmpty()) objects += QStringLiteral(" AND ") + objectCondition;
        if (GlobalRoutines::CountRecords(*m_target, objects) > 0) return;
        if (seekId(folders, id)) MIF::DeleteRecord(folders, true, 2);
    } catch (const std::exception&) {
    }
}

// ---- objects -----------------------------------------------------------------------------

bool ImportFunctions::importStep(const QString& ids, const char* message,
                                 ImportResult (ImportFunctions::*one)(std::int32_t)) {
    // Failures are gathered into one message at the end of the step. A skipped row does not count
    // as a failure, and a cancel returns at once without the message, even if earlier rows failed.
    bool failed = false;
    for (const std::int32_t id : idsOf(ids)) {
        const ImportResult result = (this->*one)(id);
        if (result == irCancelled) return false;
        if (result == irNotImported) failed = true;
    }
    if (failed) {
        // The wait cursor is off while the message box waits for the user, and on again for the
        // steps that follow.
        VellumUtility::HourglassOff();
        warn(message);
        VellumUtility::HourglassOn();
    }
    return true;
}

// The field list leaves out what importObject treats separately: Name and FolderId, the fields
// that place the output file, and the external file fields.
ImportResult ImportFunctions::importTemplate(std::int32_t id) {
    const Step step{Step::Templates,
                    m_source->Templates().get(),
                    m_target->Templates().get(),
                    m_target->TemplatesScan().get(),
                    {"Code", "Comment", "CommentRTF", "Type", "Resources", "Parameters", "Dependencies", "RemoveTabCrLf",
                     "ExposeInExternalEngine", "LastGenerated", "HadErrors", "Description", "CustomProperties",
                     "DefaultSyntax", "IsSecure"}};
    return importObject(step, id);
}

ImportResult ImportFunctions::importComponent(std::int32_t id) {
    const Step step{Step::Components,
                    m_source->Components().get(),
                    m_target->Components().get(),
                    m_target->ComponentsScan().get(),
                    {"Code", "Comment", "CommentRTF", "Parameters", "Dependencies", "Resources", "RemoveTabCrLf",
                     "IsVisibleInDebug", "Type", "DefaultSyntax", "Description", "IsExternal"}};
    return importObject(step, id);
}

ImportResult ImportFunctions::importResource(std::int32_t id) {
    const Step step{Step::Resources,
                    m_source->Resources().get(),
                    m_target->Resources().get(),
                    m_target->ResourcesScan().get(),
                    {"Comment", "CommentRTF", "Type", "Width", "Height", "Tooltip", "Blob", "IsExternal",
                     "ImageIsExternal", "Location"}};
    return importObject(step, id);
}

ImportResult ImportFunctions::importDatabase(std::int32_t id) {
    const Step step{Step::Databases,
                    m_source->Databases().get(),
                    m_target->Databases().get(),
                    m_target->DatabasesScan().get(),
                    {"Comment", "Type", "UID", "DSN", "Password"}};
    return importObject(step, id);
}

// A reference without a folder is relative to its project, so it must be rewritten when the
// projects lie in different folders. Coming from C:/a/ into C:/b/, "logo.gif" becomes
// "C:/a/logo.gif", and "C:/b/logo.gif" becomes "logo.gif". Other full paths stay as they are. The
// file itself is not copied.
QString ImportFunctions::externalReference(const QString& stored) const {
    const vellumkit::VellumFileName file(stored);
    const QString folder = file.Folder();
    const QString name = file.FileName();
    const QString targetFolder = m_target->ProjectFolder();
    const QString sourceFolder = m_source->ProjectFolder();
    if (!folder.isEmpty()) return folder == targetFolder ? name : stored;
    return sourceFolder != targetFolder ? sourceFolder + name : name;
}

// Works in a fixed order: find the source row, plan the database file, settle a name clash, open
// an edit or a new row, fill the fields, copy the file, then save. Up to the opening of the row
// nothing is written, so an early return needs no clean-up.
ImportResult ImportFunctions::importObject(const Step& step, std::int32_t id) {
    dao::Recordset& S = *step.source;
    dao::Recordset& T = *step.target;
    dao::Recordset& N = *step.names;
    bool open = false;
    // GetUniqueName adds its entry before the row is saved. The old length lets a failed row take
    // its entry back, so the list names only rows that were written.
    const qsizetype renamedBefore = m_renamed.size();
    QString copiedFile;  // a database file this row's import copied
    const auto undoCopy = [&] {
        if (!copiedFile.isEmpty()) QFile::remove(copiedFile);
        m_renamed.truncate(renamedBefore);
    };
    try {
        if (!seekId(S, id)) return irImported;
        const bool isScript = step.table == Step::Templates && S.Fields("Type").AsLong() == 1;
        std::int32_t kind = ikTemplate;
        // kind is the number shown to the question and the rename list, slot the index into
        // m_answers. They must not be mixed up: a database is kind 5 but slot 4, and the array has
        // only five entries; a resource is kind 2 but slot 3.
        std::size_t slot = 0;
        switch (step.table) {
        case Step::Templates:
            kind = isScript ? ikScript : ikTemplate;
            slot = isScript ? 1 : 0;
            break;
        case Step::Components:
            kind = ikComponent;
            slot = 2;
            break;
        case Step::Resources:
            kind = ikResource;
            slot = 3;
            break;
        case Step::Databases:
            kind = ikDatabase;
            slot = 4;
            break;
        }

        // A content database's new file reference, worked out before anything is written.
        QString databaseFile, copyFrom, copyTo;
        if (step.table == Step::Databases) {
            const QString stored = S.Fields("Filename").AsText();
            databaseFile = stored;
            // Only rows with Type 0 get a new file reference; for the others Filename is taken
            // over as stored.
            if (S.Fields("Type").AsLong() == 0) {
                const vellumkit::VellumFileName file(stored);
                const QString targetFolder = m_target->ProjectFolder();
                if (m_copyDatabases) {
                    copyFrom = file.Folder().isEmpty() ? m_source->ProjectFolder() + file.Path() : file.Path();
                    const QString name = file.FileName();
                    if (sameFile(copyFrom, targetFolder + name)) {
                        databaseFile = name;  // the file is already the target's own
                        copyFrom.clear();
                    } else {
                        // The row stores the bare name, which is read as relative to the target's
                        // folder. If "data.mdb" is already there and is another file, the copy and
                        // the row both use "data_1.mdb".
                        databaseFile = freeFileName(targetFolder, name);
                        copyTo = targetFolder + databaseFile;
                    }
                } else if (!file.Folder().isEmpty()) {
                    // Without copying, the row goes on pointing to the existing file: a path into
                    // the target's folder is shortened to the name, and a bare name gets the
                    // source's folder in front when the folders differ.
                    databaseFile = file.Folder() == targetFolder ? file.FileName() : stored;
                } else if (m_source->ProjectFolder() != targetFolder) {
                    databaseFile = m_source->ProjectFolder() + file.FileName();
                }
            }
        }

        const QString name = S.Fields("Name").AsText();
        bool replacing = false, withLocation = false;
        // The search leaves N on the clashing row, and the Type read next is that row's.
        if (NameExists(name, N)) {
            // A template and a publication script share the table but never replace each other.
            const bool replaceOffered =
                step.table != Step::Templates || (N.Fields("Type").AsLong() == 1) == isScript;
            ImportOverwriteAnswer answer = m_answers[slot];
            // Answers meant for one object are asked again at each clash; those given for all are
            // kept in the slot and used without asking.
            if (answer == owNone || answer == owReplace || answer == owReplaceWithLocation || answer == owRename) {
                answer = m_question.GetOverwrite(name, kind, kind == ikTemplate && replaceOffered, replaceOffered);
                m_answers[slot] = answer;
            }
            if (answer == owCancelImport) return irCancelled;
            if (answer == owIgnore) {
                // Ignoring applies to this object only. As owIgnore is not among the answers asked
                // again above, leaving it stored would skip every later clash of the kind unasked.
                // For templates and scripts both slots are cleared, so the next clash of either is
                // asked.
                m_answers[slot] = owNone;
                if (step.table == Step::Templates) m_answers[0] = m_answers[1] = owNone;
                return irSkipped;
            }
            // A stored answer to replace all can meet a clash between a template and a script.
            // Replacing is not offered there, so the row falls through to the branch that adds it
            // under a new name.
            const bool replace = replaceOffered && (answer == owReplace || answer == owReplaceAll ||
                                                    answer == owReplaceWithLocation || answer == owReplaceAllWithLocation);
            replacing = replace;
            withLocation = answer == owReplaceWithLocation || answer == owReplaceAllWithLocation;
        }

        if (replacing) {
            // The clash was found through N; this search puts T itself on the row to be edited. If
            // T does not find the name, the row counts as not imported.
            if (!NameExists(name, T)) return irNotImported;
            if (MIF::EditRecord(T, true, 2, true, false) != MIF::LockRetryDone) return irNotImported;
            open = true;
            // A row another run has in use is left to it.
            if (step.table != Step::Databases && GlobalRoutines::IsObjectLocked(T, false, false)) {
                MIF::CancelRecordEdit(T);
                return irNotImported;
            }
        } else {
            if (MIF::AddNewRecord(T, true, 2) != MIF::LockRetryDone) return irNotImported;
            open = true;
            const std::int32_t newId = T.Fields("Id").AsLong();
            // The free name is looked up in N because T holds the pending new row. Without a clash
            // the name comes back unchanged and nothing is added to the rename list.
            T.Fields("Name").setValue(GetUniqueName(name, N, kind, newId));
            std::int32_t folder = 0;  // a content database goes to the top of its section
            const std::int32_t sourceFolder = S.Fields("FolderId").AsLong();
            switch (step.table) {
            case Step::Templates:
                folder = MapFolderId(sourceFolder, isScript ? m_scriptFolders : m_templateFolders);
                break;
            case Step::Components:
                folder = MapFolderId(sourceFolder, m_componentFolders);
                break;
            case Step::Resources:
                folder = MapFolderId(sourceFolder, m_resourceFolders);
                break;
            case Step::Databases:
                break;
            }
            T.Fields("FolderId").setValue(folder);
        }

        // A replaced row keeps its own Id, Name and FolderId, since none of them is in the field
        // lists.
        for (const char* field : step.fields) T.Fields(field).setValue(S.Fields(field).Value());
        if (step.table == Step::Templates) {
            // A new template takes over the location fields. A replaced one does so only if the
            // user chose that and its folder in the target does not have ForceMembers set; when
            // the query finds no folder row, as at the top level, the fields are copied too.
            bool location = !replacing;
            if (replacing && withLocation) {
                const auto rs = m_target->Database()->OpenRecordset(
                    QStringLiteral("SELECT ForceMembers FROM TemplateFolders WHERE Id = ?"), dao::dbOpenForwardOnly,
                    dao::dbSQLPassThrough, {T.Fields("FolderId").AsLong()});
                location = rs->Eof() || !rs->Fields(0).AsBool();
                rs->Close();
            }
            if (location)
                for (const char* field : {"Path", "Filename", "UseDefaultExtension", "Extension", "AddParametersToFilename"})
                    T.Fields(field).setValue(S.Fields(field).Value());
            T.Fields("IsExternal").setValue(S.Fields("IsExternal").Value());
        }
        if (step.table == Step::Databases) {
            T.Fields("Filename").setValue(databaseFile);
            // The file is copied once the user has answered, before its row is saved, and never
            // over a file that is there.
            if (!copyTo.isEmpty()) {
                // QFile::copy fails rather than overwrite, so a file that has appeared under this
                // name since it was chosen is kept, and the row counts as not imported.
                if (!QFile::copy(copyFrom, copyTo)) {
                    MIF::CancelRecordEdit(T);
                    m_renamed.truncate(renamedBefore);
                    return irNotImported;
                }
                // Noted only after the copy succeeded, so undoCopy can delete only a file that
                // this row's import created.
                copiedFile = copyTo;
            }
        } else if (S.Fields("IsExternal").AsBool()) {
            T.Fields("ExternalFilename").setValue(externalReference(S.Fields("ExternalFilename").AsText()));
        }

        open = false;
        // If the row cannot be saved, the copied file and the rename entry are taken back, so
        // neither is left without its row.
        if (MIF::UpdateRecord(T, true, 2, false, false) != MIF::LockRetryDone) {
            if (T.EditMode() != dao::dbEditNone) T.CancelUpdate();
            undoCopy();
            return irNotImported;
        }
        return irImported;
    } catch (const std::exception&) {
        if (open) MIF::CancelRecordEdit(T);
        undoCopy();
        return irNotImported;
    }
}

void ImportFunctions::copyPalette(dao::Recordset& source, dao::Recordset& target) {
    // If either palette cannot be moved to its first row, the target's palette stays as it is and
    // the import goes on.
    try {
        source.MoveFirst();
        target.MoveFirst();
    } catch (const std::exception&) {
        return;
    }
    // Entries are paired by position, 256 on each side. One that cannot be written keeps its old
    // colour, and both recordsets still move on, so the entries after it stay paired.
    for (int i = 0; i < 256; ++i) {
        try {
            target.Edit();
            for (const char* field : {"Red", "Green", "Blue"}) target.Fields(field).setValue(source.Fields(field).Value());
            target.Update();
        } catch (const std::exception&) {
            try {
                if (target.EditMode() != dao::dbEditNone) target.CancelUpdate();
            } catch (const std::exception&) {
            }
        }
        try {
            source.MoveNext();
            target.MoveNext();
        } catch (const std::exception&) {
        }
    }
}

}  // namespace projectwizards
