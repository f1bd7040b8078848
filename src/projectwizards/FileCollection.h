#pragma once
// Files from disk for the import wizard's documents and images: the selection of a file list
// becomes one flat list of files (selected folders searched through with the list's
// patterns); the folders of those files below the start folder are collected and, when asked,
// made as project folders under a chosen folder, parents first; each file gets an object name
// free in the project and in the run. Relative folders are written with "\" as the project
// stores them. No window of its own.
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace dao {
class Recordset;
}
namespace lvengine {
class EngineProject;
}

namespace projectwizards {

// Texts under their lower-cased keys, in the order they came.
class OrderedTable {
public:
    bool Contains(const QString& key) const { return m_values.contains(key.toLower()); }
    // Adds the value unless the key is there.
    void Add(const QString& key, const QString& value);
    QString Value(const QString& key) const { return m_values.value(key.toLower()); }
    void SetValue(const QString& key, const QString& value) { m_values[key.toLower()] = value; }
    const QStringList& Keys() const { return m_keys; }
    int Count() const { return int(m_keys.size()); }
    void Clear();

private:
    QStringList m_keys;
    QHash<QString, QString> m_values;
};

class FileCollection {
public:
    // Files by their lower-cased full path, the path as found as value.
    OrderedTable objFiles;
    // Relative folders by their lower-cased text; "" while not made, then the id of the
    // project folder standing for it.
    OrderedTable objFolders;

    void Clear();
    // The selected items of a file list: a folder is searched through with the patterns of
    // the filter (";" between them), a file is taken as it is.
    void CreateFileListStartFolder(const QStringList& selectedPaths, const QString& sFilterList);
    // The matching files of the folder, then those of each folder below it, depth first; a
    // file two patterns match comes once, and a folder reached again through a link is not
    // searched again.
    void CreateFileListSubs(const QString& sPath, const QString& sFilterList);
    // The relative folder of every collected file and of each of its ancestors, parents first.
    void ProcessFolders(const QString& sStartFolderPath);

    // The folder of the file below the start folder: "\" for the start folder itself, else
    // "\a\b" (case as on disk; a "\" in a folder's own name becomes "_").
    static QString RelativeFolder(const QString& sFilePath, const QString& sStartFolderPath);

    // Makes the collected folders as template (bTemplates) or resource folders under the
    // folder lRootFolderId (0: the section), named from their lower-cased keys; step runs
    // once per key. A folder that cannot be made is reported and its files go to the section.
    void CreateAllFolders(lvengine::EngineProject& project, std::int32_t lRootFolderId, bool bTemplates,
                          const std::function<void()>& step);
    // The new folder's id, 0 (after saying why) when none was made.
    static std::int32_t CreateFolder(lvengine::EngineProject& project, std::int32_t lRootFolderId, bool bTemplates,
                                     const QString& sName);
    // The folder a file goes to: with the layout mirrored the project folder made for its
    // relative folder (0 when none was), else the target folder.
    std::int32_t FolderIdOf(const QString& sFilePath, const QString& sStartFolderPath, bool bMirrored,
                            std::int32_t lTargetFolderId) const;

private:
    void collect(const QString& sPath, const QStringList& patterns, QStringList& visited);
    void addSubPath(const QString& sPath);
};

// The entries of one run (each its fields joined by Chr(0), the object name first) under their
// lower-cased names.
class ImportEntries : public OrderedTable {
public:
    bool ItemExists(const QString& sName) const { return Contains(sName); }
    // Adds the entry under its first field unless that name is there.
    void AddImportEntry(const QString& sEntry);
};

// The object name of a file: its base name without the characters object names may not hold
// (sEmptyName when nothing is left), made free in the table under lookup ("_" and a number)
// and then in the run (a number added), the project asked again for each number tried.
QString ImportObjectName(const QString& sFilePath, dao::Recordset& lookup, const ImportEntries& entries,
                         const QString& sEmptyName);

}  // namespace projectwizards
