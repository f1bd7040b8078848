/*
 * Answers read-only questions about the project database for dialogs: which names to list, which
 * paths exist, how many rows match and whether a folder is empty. Most routines walk a recordset
 * from IsRecordsetEmpty, which also moves to the first row, up to Eof, so the cursor passed in or
 * obtained from the project is moved. The list fillers turn engine errors into a message box,
 * while the counting and path routines let them reach the caller.
 */
#include "store/LookupLists.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Interaction.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "platform/ui/ProductTitle.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

namespace GlobalRoutines {
namespace {

void warn(const QString& text) {
    platform::ui::MsgBox(text, platform::ui::mb::Exclamation, platform::ui::ProductTitle());
}

// A database file named without a folder lies in the project folder.
QString databaseFile(const QString& fileName, const lvengine::EngineProject& project) {
    if (!vellumkit::VellumFileName(fileName).Folder().isEmpty()) return fileName;
    return project.ProjectFolder() + fileName;
}

}  // namespace

void FillDatabaseNames(ItemList& list) {
    try {
        auto& project = projectObject();
        const auto rs = project.DatabasesScan();
        // This test also moves the scan cursor to the first row; without it the loop would start
        // wherever an earlier scan had stopped.
        if (modShared::IsRecordsetEmpty(*rs)) return;
        for (; !rs->Eof(); rs->MoveNext()) {
            // Only rows of Type 0 are checked for their file; rows of other types are listed
            // without a test.
            if (rs->Fields(QStringLiteral("Type")).AsLong() == 0 &&
                !vellumkit::VellumUtility::FileExists(databaseFile(rs->Fields(QStringLiteral("Filename")).AsText(), project)))
                continue;
            list.AddItem(rs->Fields(QStringLiteral("Name")).AsText());
            // The Id goes to the entry just added, so the order matters: AddItem sets NewIndex
            // first.
            list.setItemData(list.NewIndex(), rs->Fields(QStringLiteral("Id")).AsLong());
        }
    } catch (const platform::Error& e) {
        modShared::ShowOperationError(QStringLiteral("An error occurred while retrieving all database names. "), e.description());
    }
}

void FillTemplateNames(ItemList& list, bool includeScripts) {
    try {
        const auto rs = projectObject().TemplatesScan();
        if (modShared::IsRecordsetEmpty(*rs)) return;
        for (; !rs->Eof(); rs->MoveNext()) {
            // Type 1 marks a publication script.
            if (rs->Fields(QStringLiteral("Type")).AsLong() == 1 && !includeScripts) continue;
            list.AddItem(rs->Fields(QStringLiteral("Name")).AsText());
            list.setItemData(list.NewIndex(), rs->Fields(QStringLiteral("Id")).AsLong());
        }
    } catch (const platform::Error& e) {
        warn(QStringLiteral("An error occurred while retrieving all template names. ") + e.description());
    }
}

std::int32_t CountRecords(lvengine::EngineProject& project, const QString& source) {
    // A table named alone counts its rows itself, without a copy of the count.
    if (!source.contains(QLatin1Char(' ')))
        if (const auto table = project.Database()->connection().table(source); table && !table->isView)
            return project.Database()->TableDefs(table->name)->RecordCount();
    const auto rs = project.Database()->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + source + QLatin1Char(';'),
                                                      dao::dbOpenSnapshot);
    std::int32_t count = 0;
    // No row or a null count leaves 0.
    if (!rs->Eof() && !rs->Fields(0).Value().isNull()) count = rs->Fields(0).AsLong();
    rs->Close();
    return count;
}

bool IsAutoIncrementField(const dao::Field& field) {
    try {
        return (field.Attributes() & dao::dbAutoIncrField) != 0;
    } catch (...) {
        return false;
    }
}

}  // namespace GlobalRoutines

namespace modShared {

QString GetTemplatePaths(const QString& separator) {
    const auto rs = GlobalRoutines::projectObject().TemplatesLookup();
    QString result;
    QStringList seen;
    if (IsRecordsetEmpty(*rs)) return result;
    for (; !rs->Eof(); rs->MoveNext()) {
        QString path = rs->Fields(QStringLiteral("Path")).AsText();
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // Compared after the slashes are unified, so "a/b" and "a\b" count as one path and the
        // first one met keeps its place in the order.
        if (IsInStringArray(path, seen, static_cast<std::int32_t>(seen.size()))) continue;
        seen << path;
        if (!result.isEmpty()) result += separator;
        result += path;
    }
    return result;
}

// An engine error 3021 (no current record) on MoveFirst means there are no rows. Any other error
// gives false, so false does not prove that a row can be read.
bool IsRecordsetEmpty(dao::Recordset& rs) {
    try {
        rs.MoveFirst();
        return rs.Bof() && rs.Eof();
    } catch (const platform::Error& e) {
        return e.number() == 3021;
    } catch (...) {
        return false;
    }
}

}  // namespace modShared

namespace MiscInterfaceFunctions {

bool IsFolderEmpty(std::int32_t folderId, dao::Recordset& rsFolders, dao::Recordset& rsObjects) {
    // Template and publication-script folders share the Templates rows; each counts its own kind.
    const QString folders = rsFolders.Name();
    // The recordset's name decides the section, ignoring case; for other folder tables both flags
    // stay false and each object row counts.
    const bool scriptsOnly = folders.compare(QLatin1String("MakeFolders"), Qt::CaseInsensitive) == 0;
    const bool templatesOnly = folders.compare(QLatin1String("TemplateFolders"), Qt::CaseInsensitive) == 0;
    // A single sub-folder is enough, even when it is empty itself, and the objects are then not
    // looked at.
    if (!modShared::IsRecordsetEmpty(rsFolders))
        for (; !rsFolders.Eof(); rsFolders.MoveNext())
            if (rsFolders.Fields(QStringLiteral("FolderId")).AsLong() == folderId) return false;
    if (!modShared::IsRecordsetEmpty(rsObjects))
        for (; !rsObjects.Eof(); rsObjects.MoveNext()) {
            if (scriptsOnly || templatesOnly) {
                const bool isScript = rsObjects.Fields(QStringLiteral("Type")).AsLong() == 1;
                // For a script folder scriptsOnly is true and templates are skipped; for a
                // template folder it is false and scripts are skipped. A template folder that
                // holds only a script row with its FolderId is therefore empty.
                if (isScript != scriptsOnly) continue;
            }
            if (rsObjects.Fields(QStringLiteral("FolderId")).AsLong() == folderId) return false;
        }
    return true;
}

}  // namespace MiscInterfaceFunctions

namespace MiscInterfaceFunctions {

std::int32_t CountExternalObjects() {
    auto& project = *GlobalRoutines::objProject();
    // Each source contains a condition, so CountRecords runs one SELECT per table. The project
    // pointer is used without a test: a project must be open.
    return GlobalRoutines::CountRecords(project, QStringLiteral("Templates where IsExternal=True")) +
           GlobalRoutines::CountRecords(project, QStringLiteral("Components where IsExternal=True")) +
           GlobalRoutines::CountRecords(project, QStringLiteral("Resources where IsExternal=True"));
}

}  // namespace MiscInterfaceFunctions
