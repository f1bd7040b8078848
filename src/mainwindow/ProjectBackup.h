#pragma once
// Compaction of the project and content databases, dated backups of the project database
// with a limited number kept, and the project-database password setting.
#include "platform/vellumkit/VellumFileName.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace GlobalRoutines {

// The password used when the project database is compacted: the setting
// "ProjectDatabasePassword", "kvez" when it is not set.
QString ProjectDatabasePassword();

// Compacts the database in place, holding it exclusively throughout, so a database that
// another run has open is left alone. The original is replaced only after the compacted file
// is complete and opens; every failure leaves it as it was (or puts the pre-compaction copy,
// full path + ".CompactBackup", back). Nothing is reported; True when compacted.
bool CompactDatabase(const vellumkit::VellumFileName& file, const QString& password, bool bRepair);

// Removes what a compaction of the file that was killed part-way left beside it (never the
// ".CompactBackup" copy itself). Only while no other run can be compacting it: under the
// exclusive lock, or once the file is open.
void RemoveCompactionLeftovers(const QString& path);

// Compacts every Access-type content database of the open project but the project database.
void CompactContentDatabases();

}  // namespace GlobalRoutines

namespace MiscInterfaceFunctions {

// The backup folder without its trailing separator: the project's when usable, else the
// default "Backup" beside the project file (created), with a warning when bWarn.
QString GetBackupFolder(bool bWarn);

// "Backup of <base name>, <yyyy-MM-dd HH#mm#ss>.lmd": the date sorts as the text does.
QString BackupFileName(const QString& baseName, const QDateTime& when);

// A consistent copy of the project database into the backup folder, then PruneBackups.
// True when the copy was made (a failure has been shown).
bool BackupProject(bool bShowMessage);

// Keeps the lKeep (0: 10) newest backups of this project, newest by the date in their names.
void PruneBackups(std::int32_t& lKeep);

}  // namespace MiscInterfaceFunctions
