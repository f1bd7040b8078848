#pragma once
// Folder paths at the server ("\" separators) and the default publication path of a
// template folder.
#include <QString>

namespace GlobalRoutines {

// "" gives "\"; "/" becomes "\"; a leading "\" is added unless the path holds ":", a
// trailing one always: pages/news becomes \pages\news\.
QString NormalizeFolderPath(const QString& path);
// The DefaultPath of the template's folder, with *forceMembers set to its ForceMembers;
// "" for a template that is missing or lies directly in the section. On an error the
// user is told and the result is "".
QString GetTemplateDefaultPath(int templateId, bool* forceMembers);
QString GetFolderDefaultPath(int folderId, bool* forceMembers);

}  // namespace GlobalRoutines
