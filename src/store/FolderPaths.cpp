/*
 * Normalises server folder paths and looks up the default path of a template folder. A template is
 * first traced to its folder through FolderId, then shares the folder lookup with
 * GetFolderDefaultPath. Both public lookups catch platform errors and end in the same message.
 */
#include "store/FolderPaths.h"

#include "platform/dao/Recordset.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

namespace GlobalRoutines {
namespace {

QString folderDefaultPath(int folderId, bool* forceMembers) {
    const auto rs = projectObject().TemplateFolders();
    rs->setIndex(QStringLiteral("IndexId"));
    rs->Seek(QStringLiteral("="), {folderId});
    // Both fields are read before the caller's flag is written, so a failed read leaves
    // *forceMembers as it was.
    const bool force = rs->Fields(QStringLiteral("ForceMembers")).AsBool();
    const QString path = rs->Fields(QStringLiteral("DefaultPath")).AsText();
    if (forceMembers) *forceMembers = force;
    return path;
}

QString reported(const platform::Error& e) {
    modShared::ShowOperationError(QStringLiteral("An error occurred while determining the default path."), e.description());
    return QString();
}

}  // namespace

QString NormalizeFolderPath(const QString& path) {
    if (path.isEmpty()) return QStringLiteral("\\");
    QString out = path;
    out.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!out.startsWith(QLatin1Char('\\')) && !out.contains(QLatin1Char(':'))) out.prepend(QLatin1Char('\\'));
    if (!out.endsWith(QLatin1Char('\\'))) out += QLatin1Char('\\');
    return out;
}

QString GetTemplateDefaultPath(int templateId, bool* forceMembers) {
    try {
        const auto rs = projectObject().TemplatesScan();
        rs->setIndex(QStringLiteral("IndexId"));
        rs->Seek(QStringLiteral("="), {templateId});
        // This return and the one for folder 0 leave *forceMembers untouched, so the caller must
        // initialise it.
        if (rs->NoMatch()) return QString();
        const int folderId = rs->Fields(QStringLiteral("FolderId")).AsLong();
        if (folderId == 0) return QString();
        return folderDefaultPath(folderId, forceMembers);
    } catch (const platform::Error& e) {
        return reported(e);
    }
}

QString GetFolderDefaultPath(int folderId, bool* forceMembers) {
    try {
        return folderDefaultPath(folderId, forceMembers);
    } catch (const platform::Error& e) {
        return reported(e);
    }
}

}  // namespace GlobalRoutines
