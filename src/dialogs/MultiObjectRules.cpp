/*
 * Pure calculations on counters, names and paths, with no state kept between calls. The export
 * functions build on one another: a folder text is cleaned, ExportFolderFor extends it with safe
 * folder names, and ExportFileFor adds the file name. Both of the latter confirm with inside()
 * that the result has not left its root, and return no value otherwise.
 */
#include "dialogs/MultiObjectRules.h"

#include "platform/vellumkit/VellumUtility.h"

#include <QDir>

namespace dialogs {

using vellumkit::VellumUtility;

int NextClickCounter(int counter) {
    const int next = counter + 1;
    // 3 becomes 4 and wraps to 1; a negative counter such as -5 also restarts at 1.
    return next >= 4 || next < 1 ? 1 : next;
}

int StateOfClickCounter(int counter) {
    switch (counter) {
    case 1: return 0;
    case 2: return 1;
    default: return 2;
    }
}

QString FolderPathOfFullPath(const QString& sFullPath) {
    const QString sep = QStringLiteral("\\");
    const int count = VellumUtility::FieldCount(sFullPath, sep);
    // With root\section\A\B\obj the count is 5: two removals leave A\B\obj, and field 5 - 2 = 3 is
    // the object, giving A\B.
    if (count < 4) return {};
    QString path = VellumUtility::RemoveField(sFullPath, 1, sep);
    path = VellumUtility::RemoveField(path, 1, sep);
    return VellumUtility::RemoveField(path, count - 2, sep);
}

QString SafeFolderName(const QString& sName) {
    QString name = sName;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QChar(0))
            c = QLatin1Char('_');
    if (name.isEmpty() || name == QLatin1String(".")) return QStringLiteral("_");
    if (name == QLatin1String("..")) return QStringLiteral("__");
    return name;
}

QString CleanExportFolder(const QString& sFolder, const QString& baseFolder) {
    if (sFolder.trimmed().isEmpty()) return {};
    QString path = sFolder;
    if (QDir::isRelativePath(path)) path = baseFolder + QLatin1Char('/') + path;
    return QDir::cleanPath(path);
}

namespace {
bool inside(const QString& path, const QString& root) {
    if (path == root) return true;
    // The closing slash keeps "/out2" from passing as part of "/out"; a root such as "/" already
    // ends in one.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix);
}
}  // namespace

std::optional<QString> ExportFolderFor(const QString& sExportFolder, const QStringList& folders, bool bSubFolders) {
    const QString root = QDir::cleanPath(sExportFolder);
    if (root.isEmpty()) return std::nullopt;
    QString path = root;
    if (bSubFolders)
        for (const QString& folder : folders) path += QLatin1Char('/') + SafeFolderName(folder);
    path = QDir::cleanPath(path);
    if (!inside(path, root)) return std::nullopt;
    return path;
}

std::optional<QString> ExportFileFor(const QString& sFolder, const QString& sName, const QString& sExtension) {
    const QString base = sName + sExtension;
    if (sName.isEmpty() || base.contains(QLatin1Char('/')) || base.contains(QChar(0)) || sName == QLatin1String(".") ||
        sName == QLatin1String(".."))
        return std::nullopt;
    const QString file = QDir::cleanPath(sFolder + QLatin1Char('/') + base);
    // inside() accepts the root itself, which is a folder and not a file, so equality is refused
    // separately.
    if (!inside(file, QDir::cleanPath(sFolder)) || file == QDir::cleanPath(sFolder)) return std::nullopt;
    return file;
}

QString ReplaceToken(const QString& sText, const QString& sToken, const QString& sCurrent) {
    QString result = sText;
    return result.replace(sToken, sCurrent, Qt::CaseSensitive);
}

}  // namespace dialogs
