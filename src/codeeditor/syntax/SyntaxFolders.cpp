/*
 * Resolves syntax file names across the shipped and the user's folder. Paths are first brought to
 * forward slashes, then isSyntaxFolder decides whether a folder stands for the merged pair or only
 * for itself. Locate and List read from the pair, and WritePath redirects into the user's folder,
 * so a file read from the shipped folder is saved as a user copy that wins the next lookup.
 */
#include "codeeditor/syntax/SyntaxFolders.h"

#include "platform/system/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace SyntaxFolders {

namespace {

// An empty folder stays empty; adding a slash would turn it into the root.
QString withSlash(QString folder) {
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// Makes spellings comparable: a/b/../syntax and a/syntax/ give the same absolute path. cleanPath
// drops the final slash, so it is put back.
QString canonicalFolder(const QString& folder) {
    const QString path = QDir::cleanPath(QFileInfo(withSlash(folder)).absoluteFilePath());
    return withSlash(path);
}

bool isSyntaxFolder(const QString& folder) {
    const QString f = canonicalFolder(folder);
    return f == canonicalFolder(Shipped()) || f == canonicalFolder(User());
}

// The file of the folder whose name equals fileName ignoring case; "" when none.
QString findIn(const QString& folder, const QString& fileName) {
    if (folder.isEmpty() || fileName.isEmpty()) return QString();
    // The exact spelling is tried first, so it wins where the file system holds two names
    // differing only in case.
    const QFileInfo exact(folder + fileName);
    if (exact.isFile()) return exact.filePath();
    const QDir dir(folder);
    if (!dir.exists()) return QString();
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(fileName, Qt::CaseInsensitive) == 0) return folder + name;
    return QString();
}

}  // namespace

QString Shipped() { return withSlash(platform::Paths::ProgramFolder()) + QStringLiteral("syntax/"); }

QString User() { return withSlash(platform::Paths::UserDataFolder()) + QStringLiteral("syntax/"); }

QString Locate(const QString& folder, const QString& fileName) {
    const QString dir = withSlash(folder);
    // Naming either syntax folder searches both, so asking for a shipped file can return the
    // user's copy.
    if (!isSyntaxFolder(dir)) return findIn(dir, fileName);
    const QString user = findIn(User(), fileName);
    return user.isEmpty() ? findIn(Shipped(), fileName) : user;
}

QString LocatePath(const QString& path) {
    const QFileInfo info(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return Locate(withSlash(info.path()), info.fileName());
}

QString WritePath(const QString& path) {
    const QFileInfo info(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!isSyntaxFolder(info.path())) return info.filePath();
    QDir().mkpath(User());
    // Keep the spelling of a user's file that is already there.
    const QString existing = findIn(User(), info.fileName());
    return existing.isEmpty() ? User() + info.fileName() : existing;
}

QStringList List(const QString& folder, const QString& pattern) {
    const QString dir = withSlash(folder);
    // The order matters: the user's folder comes last so that its entries overwrite the shipped
    // ones in the map.
    const QStringList folders = isSyntaxFolder(dir) ? QStringList{Shipped(), User()} : QStringList{dir};
    // Keyed by the folded name: a later folder (the user's) replaces an earlier one's file.
    QMap<QString, QString> byName;
    for (const QString& f : folders) {
        const QDir d(f);
        if (!d.exists()) continue;
        for (const QString& name : d.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase))
            byName.insert(name.toCaseFolded(), f + name);
    }
    // The map is ordered by key, which gives the sorting by folded name.
    return byName.values();
}

}  // namespace SyntaxFolders
