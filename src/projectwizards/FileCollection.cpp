/*
 * Gathers files from disk in one ordered table, derives their relative folders in a second, and
 * makes project folders and object names from them. The order of calls matters: objFiles is filled
 * first, ProcessFolders builds the folder keys from it, CreateAllFolders puts project ids in as
 * their values, and FolderIdOf looks those ids up. ProcessFolders and FolderIdOf need the same
 * start folder, or the keys will not match. Parents stand before their children in objFolders, and
 * CreateAllFolders relies on that.
 */
#include "projectwizards/FileCollection.h"

#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumFileName.h"
#include "projectwizards/ImportFunctions.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "tree/NameRule.h"

#include <QDir>
#include <QFileInfo>

namespace projectwizards {

namespace {

using namespace MiscInterfaceFunctions;

const QChar kBackslash(u'\\');

void warn(const QString& text) {
    platform::ui::MsgBox(text, platform::ui::mb::Exclamation, platform::ui::ProductTitle());
}

// Asks nothing: the file roads only use the naming of the import.
class NoQuestion : public IImportQuestion {
public:
    ImportOverwriteAnswer GetOverwrite(const QString&, std::int32_t, bool, bool) override { return owRename; }
};

// Absolute, with "." and ".." resolved, so that it can be compared as text with a start folder
// cleaned the same way.
QString folderOf(const QString& path) { return QDir::cleanPath(QFileInfo(path).absolutePath()); }

}  // namespace

void OrderedTable::Add(const QString& key, const QString& value) {
    const QString lower = key.toLower();
    // The first value wins, and a repeated key keeps its place. Keys and values grow together
    // here; SetValue touches the values alone, so a key it brought in would not appear in Keys().
    if (m_values.contains(lower)) return;
    m_keys << lower;
    m_values.insert(lower, value);
}

void OrderedTable::Clear() {
    m_keys.clear();
    m_values.clear();
}

// The key is the text before the first NUL; an entry without one is its own key.
void ImportEntries::AddImportEntry(const QString& sEntry) { Add(sEntry.section(QChar(0), 0, 0), sEntry); }

void FileCollection::Clear() {
    objFiles.Clear();
    objFolders.Clear();
}

void FileCollection::CreateFileListStartFolder(const QStringList& selectedPaths, const QString& sFilterList) {
    for (const QString& path : selectedPaths) {
        // Whatever is not a folder is taken without testing the patterns. The tables are not
        // cleared first, so repeated calls add up.
        if (QFileInfo(path).isDir())
            CreateFileListSubs(path, sFilterList);
        else
            objFiles.Add(path, path);
    }
}

void FileCollection::CreateFileListSubs(const QString& sPath, const QString& sFilterList) {
    QStringList visited;
    collect(sPath, sFilterList.split(u';', Qt::SkipEmptyParts), visited);
}

void FileCollection::collect(const QString& sPath, const QStringList& patterns, QStringList& visited) {
    // A link back up the tree would lead round for ever: each real folder is searched once.
    const QString real = QFileInfo(sPath).canonicalFilePath();
    // The canonical path is empty for a folder that does not exist, which then adds nothing.
    if (real.isEmpty() || visited.contains(real)) return;
    visited << real;
    const QDir dir(sPath);
    for (const QString& pattern : patterns) {
        // Files come grouped by pattern, by name within each: with "*.png; *.jpg", b.png stands
        // before a.jpg. Trimming allows the blank after the semicolon.
        const QFileInfoList found =
            dir.entryInfoList({pattern.trimmed()}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : found) objFiles.Add(file.absoluteFilePath(), file.absoluteFilePath());
    }
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                  QDir::Name | QDir::IgnoreCase))
        collect(sub.absoluteFilePath(), patterns, visited);
}

QString FileCollection::RelativeFolder(const QString& sFilePath, const QString& sStartFolderPath) {
    const QString folder = folderOf(sFilePath);
    const QString start = QDir::cleanPath(QFileInfo(sStartFolderPath).absoluteFilePath());
    // The closing slash keeps "/data/img2" from passing as a folder below "/data/img". The root
    // "/" already ends with one.
    const QString prefix = start.endsWith(u'/') ? start : start + u'/';
    // A file outside the start folder is treated like one directly in it.
    if (folder == start || !folder.startsWith(prefix)) return QString(kBackslash);
    QString rel;
    // With the start "/data", the file "/data/a/b\c/x.png" gives "\a\b_c". The replacement keeps
    // "\" free to be the separator that later splits rely on.
    for (QString part : folder.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts))
        rel += kBackslash + part.replace(kBackslash, u'_');
    return rel.isEmpty() ? QString(kBackslash) : rel;
}

void FileCollection::addSubPath(const QString& sPath) { objFolders.Add(sPath, QString()); }

void FileCollection::ProcessFolders(const QString& sStartFolderPath) {
    for (const QString& key : objFiles.Keys()) {
        const QString rel = RelativeFolder(objFiles.Value(key), sStartFolderPath);
        if (rel == QString(kBackslash)) {
            addSubPath(rel);
            continue;
        }
        // Each ancestor before the folder itself.
        QString p;
        // "\a\b" adds "\a" and then "\a\b"; folders already collected are passed over by Add.
        for (const QString& field : rel.split(kBackslash, Qt::SkipEmptyParts)) {
            p += kBackslash + field;
            addSubPath(p);
        }
    }
}

void FileCollection::CreateAllFolders(lvengine::EngineProject& project, std::int32_t lRootFolderId, bool bTemplates,
                                      const std::function<void()>& step) {
    // SetValue in this loop changes values and leaves the key list alone, so going through Keys()
    // stays valid.
    for (const QString& key : objFolders.Keys()) {
        if (step) step();
        // "\a\b" splits into "", "a" and "b"; "\a" into two fields, so it goes directly under the
        // root folder. "\" ends in an empty name and stands for the root folder itself.
        const QStringList fields = key.split(kBackslash);
        const QString name = fields.last();
        if (name.isEmpty()) {
            objFolders.SetValue(key, QString::number(lRootFolderId));
            continue;
        }
        std::int32_t parent = lRootFolderId;
        if (fields.size() > 2) {
            // Cuts the name and its separator: "\a\b" has 4 characters, 4 - 1 - 1 leaves "\a".
            // That key came earlier and holds an id, or still "" if its folder could not be made;
            // "" is no number, and the error then ends the whole loop.
            const QString above = objFolders.Value(key.left(key.size() - name.size() - 1));
            bool ok = false;
            parent = above.toInt(&ok);
            if (!ok)
                throw platform::Error(platform::err::Internal, QStringLiteral("FileCollection.CreateAllFolders"),
                                      QStringLiteral("The folder above %1 could not be made.").arg(key));
        }
        const std::int32_t id = CreateFolder(project, parent, bTemplates, name);
        // After a failure the value stays "", which FolderIdOf turns into 0.
        if (id != 0) objFolders.SetValue(key, QString::number(id));
    }
}

std::int32_t FileCollection::CreateFolder(lvengine::EngineProject& project, std::int32_t lRootFolderId, bool bTemplates,
                                          const QString& sName) {
    const auto cursor = bTemplates ? project.TemplateFoldersLookup() : project.ResourceFoldersLookup();
    dao::Recordset& rs = *cursor;
    const QString failed = QStringLiteral("An error occured while adding the folder.");
    LockRetryResult result = LockRetryFailed;
    try {
        result = AddNewRecord(rs, true, 2);
        if (result == LockRetryDone) {
            // The id is taken from the new record before the update but returned only when the
            // update is done, so a record that was not stored gives no id.
            const std::int32_t id = rs.Fields(QStringLiteral("Id")).AsLong();
            rs.Fields(QStringLiteral("Name")).setValue(sName);
            rs.Fields(QStringLiteral("FolderId")).setValue(lRootFolderId);
            result = UpdateRecord(rs, true, 2, false, false);
            if (result == LockRetryDone) return id;
        }
    } catch (...) {
        // An exception becomes a message and the result 0 after the edit is cancelled, so
        // CreateAllFolders can go on with the next key.
        warn(failed + QStringLiteral("\r\n") + platform::errorFromException(std::current_exception()).description());
        CancelRecordEdit(rs);
        return 0;
    }
    if (result == LockRetryFailed) warn(failed);
    else if (result == LockRetryLocked) ShowLockedMessage();
    return 0;
}

std::int32_t FileCollection::FolderIdOf(const QString& sFilePath, const QString& sStartFolderPath, bool bMirrored,
                                        std::int32_t lTargetFolderId) const {
    if (!bMirrored) return lTargetFolderId;
    // An unknown key or an empty value converts to 0. A file directly in the start folder looks up
    // "\" and gets the root folder's id.
    return objFolders.Value(RelativeFolder(sFilePath, sStartFolderPath)).toInt();
}

QString ImportObjectName(const QString& sFilePath, dao::Recordset& lookup, const ImportEntries& entries,
                         const QString& sEmptyName) {
    QString name;
    tree::CheckName(vellumkit::VellumFileName(sFilePath).BaseName(), name);
    if (name.isEmpty()) name = sEmptyName;
    NoQuestion none;
    ImportFunctions naming(none);
    // Makes the name free in the project first; names taken earlier in the run are tested
    // separately below.
    name = naming.GetUniqueName(name, lookup, 0, 0);
    if (!entries.ItemExists(name)) return name;
    // Free in the run and, as the run's rows all go into the project, in the project too.
    for (int n = 1;; ++n) {
        // The number goes onto the whole name: if the run holds "Logo" and "Logo1", "Logo2" is
        // tried next. The entries are not changed here, so the caller has to add the chosen name
        // before asking for the next one.
        const QString candidate = name + QString::number(n);
        if (!entries.ItemExists(candidate) && !ImportFunctions::NameExists(candidate, lookup)) return candidate;
    }
}

}  // namespace projectwizards
