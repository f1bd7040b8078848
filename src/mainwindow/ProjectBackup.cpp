/*
 * Compacts database files in place and makes, names and prunes dated backups of the project.
 * CompactDatabase works under an exclusive lock and keeps a copy to go back to;
 * CompactContentDatabases calls it for the project's content databases. BackupProject chooses the
 * folder, copies the project file, checks the copy and prunes old backups only when that check
 * reports no damage. Backup names link writing and pruning, because PruneBackups reads the age of
 * a file from the name that BackupFileName gave it.
 */
#include "mainwindow/ProjectBackup.h"

#include "mainwindow/frmCompacting.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Interaction.h"
#include "platform/vellumkit/VellumFileList.h"
#include "platform/vellumkit/VellumUtility.h"
#include "platform/ui/ProductTitle.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>

using vellumkit::VellumUtility;

namespace {

// '#' stands where a time has colons, which Windows does not allow in file names. The format also
// parses the names again, so after a change existing backups would be ordered by file time.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH#mm#ss");
// An error with this number ends the work on one row in CompactContentDatabases, not the whole
// run.
constexpr int kErrSkipRow = 60000;
// How long the check of a new backup may take: a large one is checked in part.
constexpr int kBackupCheckTime = 3000;

const QString kCompactBackup = QStringLiteral(".CompactBackup");
// Names older compactions worked under; a killed one may have left them.
const QString kCompacting = QStringLiteral(".compacting");
const QString kRestoring = QStringLiteral(".restoring");

// Why a copy could not be made: another run's lock as the program always said, else the
// layer's reason (a full disk, a folder that cannot be written) with the copy's name.
QString copyFailure(const QString& target) {
    // Reads the engine's current error list, so it has to be called directly after the failed
    // copy. An empty list counts as number 0 and gets the file locking message.
    const auto& errors = dao::Engine().Errors();
    const int number = errors.empty() ? 0 : errors.front().number();
    if (number == 3026 || number == 3027 || number == 3043 || number == 3051)
        return QStringLiteral("A backup could not be created: %1\r\n%2").arg(errors.front().description(), target);
    return QStringLiteral("A backup could not be created probably due to file lockings.");
}

}  // namespace

namespace GlobalRoutines {

QString ProjectDatabasePassword() {
    return platform::settings::SettingsStore::GetSetting(platform::ui::ProductTitle(), QStringLiteral("Settings"),
                                                         QStringLiteral("ProjectDatabasePassword"), QStringLiteral("kvez"));
}

// Call it with the file locked, as CompactDatabase does: another run could still be using these
// names. The journals go too, because SQLite could roll a leftover one back into a new file of the
// same name.
void RemoveCompactionLeftovers(const QString& path) {
    for (const QString& name : {kCompacting, kRestoring}) {
        QFile::remove(path + name);
        QFile::remove(path + name + QStringLiteral("-journal"));
    }
    dao::DBEngine::RemoveStaleTemporaries(path + kCompactBackup);
    dao::DBEngine::RemoveStaleTemporaries(path + kCompacting);
}

// The second argument is not used. Errors caught in the main block end in false, and the caller is
// not told the reason.
bool CompactDatabase(const vellumkit::VellumFileName& file, const QString&, bool bRepair) {
    VellumUtility::HourglassOn();
    const auto cursorOff = qScopeGuard([] { VellumUtility::HourglassOff(); });
    frmCompacting notice;
    notice.Start(file.FullPath());
    const QString path = file.FullPath();
    const QString copy = path + kCompactBackup;
    bool compacted = false;
    // Declared outside the try block, so the handler can see whether the lock was obtained and
    // still holds it while the copy is put back.
    std::unique_ptr<dao::DBEngine::ExclusiveGuard> exclusive;
    try {
        // No other run of the program may have the file open meanwhile (open elsewhere: not
        // compacted). The file is compacted where it stands, through SQLite: a program that
        // writes it without the side lock keeps its file and waits as for any commit.
        exclusive = dao::Engine().LockFileExclusive(path, true);
        RemoveCompactionLeftovers(path);
        // A copy left by an earlier run has to go first. If it cannot be removed, the error leads
        // to the handler with compacted still false, so the old copy is never restored over the
        // file.
        if (QFileInfo::exists(copy) && !QFile::remove(copy))
            throw platform::Error(platform::err::PathFileAccess, QStringLiteral("GlobalRoutines.CompactDatabase"), copy);
        // Without a complete copy the file is not touched.
        if (!dao::Engine().CopyDatabase(path, copy) || !QFileInfo(copy).isFile()) return false;
        // Set before the compaction starts: from here on the file may have changed and the copy is
        // fit to restore. After success the copy stays beside the file, and the next run replaces
        // it.
        compacted = true;
        dao::Engine().CompactInPlace(path);
        if (bRepair) dao::Engine().RepairDatabase(path);
        return true;
    } catch (const std::exception&) {
        if (!exclusive) return false;  // another run has it: nothing here is ours to touch
        // A compaction SQLite refused left the file as it was; one that went wrong after it
        // (the check or the repair failed) gets the copy back.
        if (compacted && QFileInfo(copy).isFile()) {
            // The repair serves as the test. If it passes, the file is kept as it is; if it
            // throws, the copy's content is put back.
            try {
                dao::Engine().RepairDatabase(path);
            } catch (const platform::Error&) {
                dao::Engine().RestoreInPlace(copy, path);
            }
        }
        return false;
    }
}

void CompactContentDatabases() {
    try {
        auto& project = *objProject();
        const auto rs = project.Databases();
        if (modShared::IsRecordsetEmpty(*rs)) return;
        const QString projectDatabase = project.ProjectFile().FullPath();
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            // The inner handler passes over a row that fails with kErrSkipRow; other errors go on
            // to the outer handler, which reports them and ends the loop.
            try {
                // Rows of another type are passed over; continue still runs the loop's MoveNext().
                if (rs->Fields(QStringLiteral("Type")).AsLong() != 0) continue;
                QString name = rs->Fields(QStringLiteral("Filename")).Value().toString();
                // A bare file name is taken as lying in the project folder; a name with a folder
                // is used unchanged.
                if (!name.isEmpty() && vellumkit::VellumFileName(name).Folder().isEmpty())
                    name = project.ProjectFolder() + name;
                if (name == projectDatabase) continue;
                const vellumkit::VellumFileName target(name);
                // The result is ignored, so a database that is locked elsewhere does not stop the
                // rest.
                if (target.Exists())
                    CompactDatabase(target, rs->Fields(QStringLiteral("Password")).Value().toString(), false);
            } catch (const platform::Error& e) {
                if (e.number() != kErrSkipRow) throw;
            }
        }
    } catch (const std::exception&) {
        modShared::ShowOperationError(QStringLiteral("An error occurred while compacting the content databases."),
                                      platform::errorFromException(std::current_exception()).description());
    }
}

}  // namespace GlobalRoutines

namespace MiscInterfaceFunctions {

QString GetBackupFolder(bool bWarn) {
    auto& project = *GlobalRoutines::objProject();
    // Closing separators are cut off, since callers add their own: "D:/Backups/" becomes
    // "D:/Backups".
    QString set = project.BackupFolder();
    while (set.endsWith(QLatin1Char('/')) || set.endsWith(QLatin1Char('\\'))) set.chop(1);
    if (!set.isEmpty() && VellumUtility::FolderUsable(project.BackupFolder())) return set;
    QString folder = project.ProjectFolder();
    const QString byDefault = folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                              QStringLiteral("Backup");
    VellumUtility::CreateFolderPath(byDefault);
    // No warning when no folder was set, as the default is then the normal choice.
    if (bWarn && !set.isEmpty())
        platform::ui::MsgBox(QStringLiteral("The backup folder \r\n") + set +
                                 QStringLiteral("\r\n cannot be used. The default location will be used instead: \r\n") +
                                 byDefault,
                             platform::ui::mb::Exclamation, platform::ui::ProductTitle());
    return byDefault;
}

// For the project "Site" a backup made at 14:07:09 ends in "14#07#09.lmd". PruneBackups relies on
// the prefix, the comma and the four-character extension.
QString BackupFileName(const QString& baseName, const QDateTime& when) {
    return QStringLiteral("Backup of ") + baseName + QStringLiteral(", ") + when.toString(kDateFormat) +
           QStringLiteral(".lmd");
}

// Returns true once the copy exists, even if it proves damaged or a later step throws.
bool BackupProject(bool bShowMessage) {
    bool made = false;
    try {
        auto& project = *GlobalRoutines::objProject();
        const QString folder = GetBackupFolder(true);
        const QString name = BackupFileName(project.ProjectFile().BaseName(), QDateTime::currentDateTime());
        const QString target = folder + QLatin1Char('/') + name;
        if (!dao::Engine().CopyDatabase(project.ProjectFile().FullPath(), target)) {
            modShared::ShowErrorBox(copyFailure(target));
            return false;
        }
        made = true;
        // A copy of a damaged file never pushes a good backup out.
        const QStringList damage = dao::Engine().QuickCheck(target, kBackupCheckTime);
        if (bShowMessage || !damage.isEmpty())
            platform::ui::MsgBox(QStringLiteral("A backup of the project is created in ") + folder +
                                     QStringLiteral("\r\nwith the name ") + name +
                                     (damage.isEmpty() ? QString()
                                                       : QStringLiteral("\r\n\r\nThe project database is damaged (") +
                                                             damage.constFirst() +
                                                             QStringLiteral("): older backups are all kept.")),
                                 damage.isEmpty() ? platform::ui::mb::Information : platform::ui::mb::Exclamation,
                                 platform::ui::ProductTitle());
        if (!damage.isEmpty()) return made;
        // A local copy, because PruneBackups changes a count of 0 in its argument and the
        // project's setting should not follow.
        std::int32_t keep = project.BackupCount();
        PruneBackups(keep);
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
    }
    return made;
}

// Failures are swallowed, so old files that cannot be listed do not turn a finished backup into an
// error.
void PruneBackups(std::int32_t& lKeep) {
    try {
        // A count of 0 means 10 here, and the caller's variable receives that value.
        if (lKeep == 0) lKeep = 10;
        const QString prefix = QStringLiteral("Backup of ") + GlobalRoutines::objProject()->ProjectFile().BaseName() +
                               QStringLiteral(", ");
        vellumkit::VellumFileList list;
        list.FindFiles(GetBackupFolder(false) + QLatin1Char('/') + prefix + QStringLiteral("*.lmd"),
                       vellumkit::VellumFileList::kFiles);
        struct Backup {
            QDateTime when;
            QString path;
        };
        std::vector<Backup> backups;
        // The file list counts from 1.
        for (int i = 1; i <= list.Count(); ++i) {
            const auto& entry = list.Item(i);
            // Cuts the prefix and ".lmd" off. For "Site" the prefix has 16 characters, so a name
            // of 39 leaves the 19 of the time stamp.
            const QString stamp = entry.Name.mid(prefix.size(), entry.Name.size() - prefix.size() - 4);
            QDateTime when = QDateTime::fromString(stamp, kDateFormat);
            // A name of another form (another project's, or an older one): the file's own time.
            if (!when.isValid()) {
                // The search for "Site" also finds backups of a project called "Site, old". Their
                // remainder still contains a comma, so they are neither counted nor deleted.
                if (stamp.contains(QLatin1Char(','))) continue;
                when = QFileInfo(entry.FullPath).lastModified();
            }
            backups.push_back({when, entry.FullPath});
        }
        // Oldest first; files of equal time stay in the order of the list.
        std::stable_sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) { return a.when < b.when; });
        // With 12 backups and 10 to keep, indexes 0 and 1 are removed. Adding lKeep to i avoids
        // the unsigned wrap that subtracting it from a smaller size would cause.
        for (std::size_t i = 0; i + lKeep < backups.size(); ++i) QFile::remove(backups[i].path);
    } catch (const std::exception&) {
    }
}

}  // namespace MiscInterfaceFunctions
