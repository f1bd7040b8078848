#pragma once
// Copies chosen objects of one open project (the source) into another (the target): folders of
// the four kinds, content databases, templates and publication scripts, components,
// resources, and optionally the palette and the publish profiles. Every row is written in a
// transaction of its own through the record routines; a row another run has in use is never
// replaced, rows arrive without an edit lock, and a name clash is asked through an
// IImportQuestion. No window of its own.
#include "projectwizards/ImportSelection.h"

#include <QString>
#include <array>
#include <cstdint>
#include <map>

namespace dao {
class Recordset;
}
namespace lvengine {
class EngineProject;
}

namespace projectwizards {

// The answer to a name clash.
enum ImportOverwriteAnswer : std::int32_t {
    owNone = 0,
    owReplace = 1,
    owReplaceAll = 2,
    owRename = 3,
    owRenameAll = 4,
    owCancelImport = 5,
    owIgnore = 6,
    owReplaceWithLocation = 10,
    owReplaceAllWithLocation = 20,
};

// The kinds of object, as the question and the renamed-objects list name them.
enum ImportKind : std::int32_t {
    ikTemplate = 0,
    ikScript = 1,
    ikResource = 2,
    ikComponent = 3,
    ikDatabase = 5,
};

class IImportQuestion {
public:
    virtual ~IImportQuestion() = default;
    // bTemplate: the file location choice is offered. bReplace false: the clash is between a
    // template and a publication script, which never replace each other; only the renaming,
    // ignoring and cancelling answers are offered.
    virtual ImportOverwriteAnswer GetOverwrite(const QString& sName, std::int32_t eType, bool bTemplate,
                                               bool bReplace) = 0;
};

// The result codes of one object or folder.
enum ImportResult : std::int16_t { irImported = -1, irNotImported = 0, irSkipped = 1, irCancelled = 2 };

class ImportFunctions {
public:
    explicit ImportFunctions(IImportQuestion& question) : m_question(question) {}

    // Returns the renamed-objects list: entries joined by the character with code 0, each the
    // kind, the source name, the new name and the new row's id joined by tabs; "" when nothing
    // was renamed. An error that ends the import (a table of either project that cannot be
    // read) is raised once the wait cursor is off; the rows written until then stay, and
    // RenamedObjects() lists the names renamed until then.
    QString ImportObjects(lvengine::EngineProject& source, lvengine::EngineProject& target,
                          const classImportSelection& selection, bool bCopyDatabases, bool bCopyPalette,
                          bool bImportProfiles, bool bMakeImportFolder);

    // True when the table under rs has a row of that name ("IndexName", case-blind); rs stays
    // on the row found.
    static bool NameExists(const QString& sName, dao::Recordset& rs);
    // sName when it is free; else sName + "_" + the smallest free number from 1, and the entry
    // (eKind, sName, the new name, lNewId) is added to the renamed-objects list.
    QString GetUniqueName(const QString& sName, dao::Recordset& rs, std::int32_t eKind, std::int32_t lNewId);
    const QString& RenamedObjects() const { return m_renamed; }
    void ClearRenamedObjects() { m_renamed.clear(); }

    // One folder kind's state during an import: source folder id to target folder id, and the
    // "Import" folder made for it (0 when none).
    struct FolderMap {
        std::map<std::int32_t, std::int32_t> ids;
        std::int32_t importFolder = 0;
    };
    static std::int32_t MapFolderId(std::int32_t sourceId, const FolderMap& map);

private:
    struct Step;
    void importFolders(dao::Recordset& source, dao::Recordset& target, const QString& chosen, const QString& folderTable,
                       FolderMap& map, const QString& objects, bool bMakeImportFolder);
    ImportResult importFolder(dao::Recordset& source, dao::Recordset& target, std::int32_t id, FolderMap& map);
    std::int32_t createImportFolder(dao::Recordset& target);
    void resolveFolderParents(dao::Recordset& target, const QString& folderTable, const FolderMap& map);
    void rehomeOrphans(dao::Recordset& rows, const QString& rowTable, const QString& condition,
                       const QString& folderTable, std::int32_t importFolder);
    void removeEmptyImportFolder(dao::Recordset& folders, const QString& folderTable, const QString& objectTable,
                                 const QString& objectCondition, std::int32_t id);

    bool importStep(const QString& ids, const char* message, ImportResult (ImportFunctions::*one)(std::int32_t));
    ImportResult importTemplate(std::int32_t id);
    ImportResult importComponent(std::int32_t id);
    ImportResult importResource(std::int32_t id);
    ImportResult importDatabase(std::int32_t id);
    ImportResult importObject(const Step& step, std::int32_t id);
    void copyPalette(dao::Recordset& source, dao::Recordset& target);

    QString externalReference(const QString& stored) const;

    IImportQuestion& m_question;
    QString m_renamed;
    // The last answer per kind: templates, scripts, components, resources, databases.
    std::array<ImportOverwriteAnswer, 5> m_answers{};
    lvengine::EngineProject* m_source = nullptr;
    lvengine::EngineProject* m_target = nullptr;
    bool m_copyDatabases = false;
    FolderMap m_templateFolders, m_scriptFolders, m_componentFolders, m_resourceFolders;
};

}  // namespace projectwizards
