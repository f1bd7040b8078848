#pragma once
// The engine's project object, one per open project: creates, opens, upgrades and closes
// the project database, hands out its tables as recordsets (each with its own cursor),
// and holds the project settings, the profiles with their identifiers and the per-user
// state. Settings and profiles live in memory until SaveSettings writes them.
#include "platform/engine/ProjectProfileList.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <map>
#include <memory>

class QWidget;

namespace dao {
class Database;
class Recordset;
}  // namespace dao

namespace lvengine {

class EngineProject {
public:
    EngineProject();
    ~EngineProject();
    EngineProject(const EngineProject&) = delete;
    EngineProject& operator=(const EngineProject&) = delete;

    // Makes a new project database at the file (63017 when it exists, 63018 when it cannot
    // be made) and opens it. With a source, its profiles, identifiers and current profile.
    void CreateProject(const vellumkit::VellumFileName& file, const EngineProject* source = nullptr);
    // Opens the file; on failure *error receives the description and 63012-63015 is raised.
    // An older layout is upgraded in place when allowUpgrade is set.
    void OpenProject(const vellumkit::VellumFileName& file, QString* error = nullptr, bool allowUpgrade = true);
    // Opens the file for reading only, as a wizard reads another project: never upgraded (an
    // older layout is refused), nothing written, another run's locks left alone.
    // A file or folder that cannot be written opens read-only by either: every write is
    // refused (3027), the user's state is not stored. Reopen opens it as it was opened.
    void OpenProjectReadOnly(const vellumkit::VellumFileName& file, QString* error = nullptr);
    // Closes the connection; every cursor handed out is closed (3420), settings stay in memory.
    void CloseProject();
    // Opens the same file again; cursors are made anew on first use.
    void Reopen();
    bool IsOpen() const { return m_db != nullptr; }
    // Open read-only, by request or because the file or its folder cannot be written.
    bool IsReadOnly() const { return m_db && m_readOnly; }
    // Reads settings, hot keys, macros, profiles and identifiers again; the current
    // profile becomes the stored one.
    void ReloadSettings();
    void Refresh();
    // Resets every open statement; 63021 inside a transaction.
    void ReleaseDatabaseLocks();
    // This version keeps no password in the file: says so and answers False.
    bool SetPassword();

    // The file actually opened (its canonical path), and its rollback journal.
    const vellumkit::VellumFileName& ProjectFile() const { return m_file; }
    vellumkit::VellumFileName SecondFile() const;
    QString ProjectName() const { return m_file.BaseName(); }
    QString ProjectFolder() const { return m_file.Folder(); }
    QWidget* OwnerWindow() const { return m_owner; }
    void setOwnerWindow(QWidget* w) { m_owner = w; }

    // The project's database, null while closed.
    std::shared_ptr<dao::Database> Database() const { return m_db; }

    // Cursors: made on first use, the same object while the project is open.
    std::shared_ptr<dao::Recordset> Templates() { return cursor("Templates", "Templates"); }
    std::shared_ptr<dao::Recordset> TemplatesScan() { return cursor("TemplatesScan", "Templates"); }
    std::shared_ptr<dao::Recordset> TemplatesLookup() { return cursor("TemplatesLookup", "Templates"); }
    std::shared_ptr<dao::Recordset> Components() { return cursor("Components", "Components"); }
    std::shared_ptr<dao::Recordset> ComponentsScan() { return cursor("ComponentsScan", "Components"); }
    std::shared_ptr<dao::Recordset> ComponentsLookup() { return cursor("ComponentsLookup", "Components"); }
    std::shared_ptr<dao::Recordset> Resources() { return cursor("Resources", "Resources"); }
    std::shared_ptr<dao::Recordset> ResourcesScan() { return cursor("ResourcesScan", "Resources"); }
    std::shared_ptr<dao::Recordset> ResourcesLookup() { return cursor("ResourcesLookup", "Resources"); }
    std::shared_ptr<dao::Recordset> Databases() { return cursor("Databases", "Databases"); }
    std::shared_ptr<dao::Recordset> DatabasesScan() { return cursor("DatabasesScan", "Databases"); }
    std::shared_ptr<dao::Recordset> DatabasesLookup() { return cursor("DatabasesLookup", "Databases"); }
    std::shared_ptr<dao::Recordset> TemplateFolders() { return cursor("TemplateFolders", "TemplateFolders"); }
    std::shared_ptr<dao::Recordset> MakeFolders() { return cursor("MakeFolders", "MakeFolders"); }
    std::shared_ptr<dao::Recordset> ComponentFolders() { return cursor("ComponentFolders", "ComponentFolders"); }
    std::shared_ptr<dao::Recordset> ResourceFolders() { return cursor("ResourceFolders", "ResourceFolders"); }
    std::shared_ptr<dao::Recordset> DatabaseFolders() { return cursor("DatabaseFolders", "DatabaseFolders"); }
    std::shared_ptr<dao::Recordset> TemplateFoldersLookup() { return cursor("TemplateFoldersLookup", "TemplateFolders"); }
    std::shared_ptr<dao::Recordset> MakeFoldersLookup() { return cursor("MakeFoldersLookup", "MakeFolders"); }
    std::shared_ptr<dao::Recordset> ComponentFoldersLookup() { return cursor("ComponentFoldersLookup", "ComponentFolders"); }
    std::shared_ptr<dao::Recordset> ResourceFoldersLookup() { return cursor("ResourceFoldersLookup", "ResourceFolders"); }
    std::shared_ptr<dao::Recordset> DeletedTemplates() { return cursor("DeletedTemplates", "DeletedTemplates"); }
    std::shared_ptr<dao::Recordset> DeletedComponents() { return cursor("DeletedComponents", "DeletedComponents"); }
    std::shared_ptr<dao::Recordset> DeletedResources() { return cursor("DeletedResources", "DeletedResources"); }
    std::shared_ptr<dao::Recordset> DeletedDatabases() { return cursor("DeletedDatabases", "DeletedDatabases"); }
    std::shared_ptr<dao::Recordset> DeletedTemplateFolders() { return cursor("DeletedTemplateFolders", "DeletedTemplateFolders"); }
    std::shared_ptr<dao::Recordset> DeletedMakeFolders() { return cursor("DeletedMakeFolders", "DeletedMakeFolders"); }
    std::shared_ptr<dao::Recordset> DeletedComponentFolders() { return cursor("DeletedComponentFolders", "DeletedComponentFolders"); }
    std::shared_ptr<dao::Recordset> DeletedResourceFolders() { return cursor("DeletedResourceFolders", "DeletedResourceFolders"); }
    std::shared_ptr<dao::Recordset> DeletedDatabaseFolders() { return cursor("DeletedDatabaseFolders", "DeletedDatabaseFolders"); }
    // Positioned by "IndexKey" on SettingKey; its Value holds the setting.
    std::shared_ptr<dao::Recordset> Settings() { return cursor("Settings", "ProjectSettings", "IndexKey"); }
    // Its first row is the settings lock.
    std::shared_ptr<dao::Recordset> SettingsLock() { return cursor("SettingsLock", "SettingsLock", "IndexId"); }
    // 256 rows in Id order.
    std::shared_ptr<dao::Recordset> Palette() { return cursor("Palette", "Palette", "IndexId"); }
    // Replaces the palette with the colours of a palette file: kind 0 ".pal" (RIFF or JASC),
    // 1 ".act"; entries the file lacks become black. 63020 for a file that is not such a
    // palette, the palette then unchanged.
    void ImportPalette(const vellumkit::VellumFileName& file, int kind);
    std::shared_ptr<dao::Recordset> PublishLogTable() { return cursor("PublishLog", "PublishLog", "IndexId"); }
    std::shared_ptr<dao::Recordset> UserLogTable() { return cursor("UserLog", "UserLog", "IndexId"); }
    std::shared_ptr<dao::Recordset> ProfileTable() { return cursor("Profiles", "Profiles", "IndexId"); }

    // Project settings.
    const QString& TagStart() const { return m_tagStart; }
    // 63026 when empty or equal to the other delimiter.
    void setTagStart(const QString& v);
    const QString& TagEnd() const { return m_tagEnd; }
    void setTagEnd(const QString& v);
    const QString& ParameterSeparator() const { return m_parameterSeparator; }
    // 63027 for anything but one character that is not a slash, a backslash or a control character.
    void setParameterSeparator(const QString& v);
    bool MatchCaseInIf() const { return m_matchCaseInIf; }
    void setMatchCaseInIf(bool v) { m_matchCaseInIf = v; }
    bool PrepareURLs() const { return m_prepareURLs; }
    void setPrepareURLs(bool v) { m_prepareURLs = v; }
    bool CompactContentDatabases() const { return m_compactContentDatabases; }
    void setCompactContentDatabases(bool v) { m_compactContentDatabases = v; }
    // 0 never, 1 always, 2 ask.
    int SynchronizeMode() const { return m_synchronizeMode; }
    void setSynchronizeMode(int v) { m_synchronizeMode = v; }
    const QString& BackupFolder() const { return m_backupFolder; }
    void setBackupFolder(const QString& v) { m_backupFolder = v; }
    // 0 means 10.
    int BackupCount() const { return m_backupCount; }
    void setBackupCount(int v) { m_backupCount = v; }
    // Tree keys of the hot keys and the macros, n from 1 to 10 (9 outside).
    QString HotKey(int n) const;
    void setHotKey(int n, const QString& key);
    QString Macro(int n) const;
    void setMacro(int n, const QString& text);

    ProjectProfileList& Profiles() { return m_profiles; }
    const ProjectProfileList& Profiles() const { return m_profiles; }
    QString CurrentProfile() const { return m_profiles.CurrentName(); }
    // 63016 for a profile the project does not have.
    void setCurrentProfile(const QString& name) { m_profiles.setCurrentName(name); }
    // The current profile's values.
    QString ServerLocation() const;
    QString DefaultExtension() const;
    QString ServerScriptExtension() const;
    bool DefaultRemoveTabCrLf() const;

    // Writes settings, hot keys, macros, profiles, identifiers and their values in one
    // transaction; 63019 when that fails.
    void SaveSettings();
    // Replaces the profiles and identifiers by copies of the source's and stores them in one
    // transaction (63019 when that fails, the project's profiles then stay as they were). The
    // current profile stays when the source has one of its name, else it is the source's.
    void ImportProfiles(const EngineProject& source, int mode = 0);

    // Per-user state: True when the user has a stored state (letter case ignored).
    bool ReadUserState(const QString& user, QString* profile, QString* lastKey);
    void AddUser(const QString& user, const QString& text);
    // Renames the previous user's row when only it exists; the user's row then gets the
    // current profile and the key (an empty key keeps the stored one).
    bool StoreUserState(const QString& user, const QString& previousUser, const QString& key);

    // Keeps the user's newest runs (below 1 counts as 1) and their log rows.
    void UpdatePublishLogs(const QString& user, int count, bool* changed);
    // "" deletes every run of the user, else the run whose time stamp reads as the text.
    void DeletePublishLogs(const QString& user, const QString& timeStamp);

    // Appends the source's current row to the target (fields by name, a fresh key);
    // 0 when the source has no current row.
    int CopyRecord(dao::Recordset& source, dao::Recordset& target, const QString& keyField, int* newKey = nullptr);

    // The undo buffer of a project-wide Replace All: every template's and component's
    // CodeBackup takes its Code, in one step (inside the caller's transaction when one is
    // open); ok False and nothing changed when the file is busy.
    void CreateUndoBuffer(bool& ok);
    // What the last project-wide Replace All wrote, by tree key: a digest of each changed
    // row's new code, so that its undo restores only the rows that still hold it.
    std::map<QString, QByteArray>& ReplacedCode() { return m_replacedCode; }
    static QByteArray CodeDigest(const QString& code);

private:
    std::shared_ptr<dao::Recordset> cursor(const char* member, const char* table, const char* index = nullptr);
    void openFile(const QString& path, bool allowUpgrade, bool readOnly = false);
    void checkLayout(int version) const;
    void upgrade(const QString& path, int from);
    void loadSettings();
    void loadProfiles();
    void closeCursors();
    void requireOpen(const char* member) const;
    int storedVersion() const;

    vellumkit::VellumFileName m_file;
    std::shared_ptr<dao::Database> m_db;
    std::map<QString, std::shared_ptr<dao::Recordset>> m_cursors;
    std::map<QString, QByteArray> m_replacedCode;
    QWidget* m_owner = nullptr;
    bool m_readOnlyAsked = false;
    bool m_readOnly = false;

    QString m_tagStart = QStringLiteral("{{");
    QString m_tagEnd = QStringLiteral("}}");
    QString m_parameterSeparator = QStringLiteral("_");
    bool m_matchCaseInIf = false;
    bool m_prepareURLs = true;
    bool m_compactContentDatabases = false;
    int m_synchronizeMode = 2;
    QString m_backupFolder;
    int m_backupCount = 0;
    std::array<QString, 10> m_hotKeys;
    std::array<QString, 10> m_macros;
    ProjectProfileList m_profiles;
    QString m_storedCurrentProfile;
};

}  // namespace lvengine
