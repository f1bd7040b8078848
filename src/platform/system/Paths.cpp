/*
 * Works out the folders for shipped, per-user and machine-wide files. Two overrides, for the home
 * and for the program folder, start from the environment and win over the normal rules whenever
 * they are not empty. The four user folders all go through baseFolder and differ only in variable
 * and sub-folder. UserCopyOf joins both sides by copying a shipped file into the user's data
 * folder; the other path functions create nothing on disk.
 */
#include "platform/system/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// The variable is read once, at the first call; a later change of the environment counts only
// after SetHomeForTests with an empty folder.
QString& homeOverride() {
    static QString home = qEnvironmentVariable("LUMIVARDE_HOME");
    return home;
}

QString& programOverride() {
    static QString folder = qEnvironmentVariable("LUMIVARDE_PROGRAM_DIR");
    return folder;
}

// An XDG base folder: the test home's sub-folder, the variable when set to an absolute
// path, else the standard default under the user's home.
QString baseFolder(const char* variable, const QString& homeSub, const QString& fallback) {
    if (!homeOverride().isEmpty()) return homeOverride() + QLatin1Char('/') + homeSub;
    const QString value = qEnvironmentVariable(variable);
    // A relative value is ignored, as the XDG rules ask, and the default is used.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return value;
    return QDir::homePath() + QLatin1Char('/') + fallback;
}

const QString kOrganisation = QStringLiteral("/Lumivarde");

}  // namespace

QString Paths::ProgramFolder() {
    if (!programOverride().isEmpty()) return programOverride();
    return QCoreApplication::applicationDirPath();
}

QString Paths::UserConfigFolder() {
    return baseFolder("XDG_CONFIG_HOME", QStringLiteral("config"), QStringLiteral(".config")) + kOrganisation;
}

QString Paths::UserDataFolder() {
    return baseFolder("XDG_DATA_HOME", QStringLiteral("data"), QStringLiteral(".local/share")) + kOrganisation;
}

QString Paths::UserStateFolder() {
    return baseFolder("XDG_STATE_HOME", QStringLiteral("state"), QStringLiteral(".local/state")) + kOrganisation;
}

QString Paths::UserCacheFolder() {
    return baseFolder("XDG_CACHE_HOME", QStringLiteral("cache"), QStringLiteral(".cache")) + kOrganisation;
}

QString Paths::MachineConfigFile() {
    if (!homeOverride().isEmpty()) return homeOverride() + QStringLiteral("/system/machine.ini");
    // Only the first folder of the list counts: "/a:/b" gives "/a/Lumivarde/machine.ini".
    QString first = qEnvironmentVariable("XDG_CONFIG_DIRS").section(QLatin1Char(':'), 0, 0);
    if (first.isEmpty() || !QDir::isAbsolutePath(first)) first = QStringLiteral("/etc/xdg");
    return first + kOrganisation + QStringLiteral("/machine.ini");
}

QString Paths::UserCopyOf(const QString& relativePath) {
    const QString copy = UserDataFolder() + QLatin1Char('/') + relativePath;
    const QString shipped = ProgramFolder() + QLatin1Char('/') + relativePath;
    // An existing copy is never replaced, so what the user changed in it survives a newer shipped
    // file.
    if (!QFileInfo::exists(copy) && QFileInfo(shipped).isFile()) {
        QDir().mkpath(QFileInfo(copy).absolutePath());
        if (QFile::copy(shipped, copy)) {
            // The copy takes over the permissions of the shipped file, which may be read-only;
            // without the owner's write bit the user could not save it.
            QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);
        }
    }
    return copy;
}

void Paths::SetHomeForTests(const QString& home) {
    homeOverride() = home.isEmpty() ? qEnvironmentVariable("LUMIVARDE_HOME") : home;
}

void Paths::SetProgramFolderForTests(const QString& folder) {
    programOverride() = folder.isEmpty() ? qEnvironmentVariable("LUMIVARDE_PROGRAM_DIR") : folder;
}

}  // namespace platform
