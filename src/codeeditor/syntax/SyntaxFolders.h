#pragma once
// The two syntax folders: the shipped one under the program folder (never written) and the
// user's under the per-user data folder. A file of the user's folder wins over the shipped
// file of the same name; file names match ignoring letter case; writes go to the user's
// folder. A folder that is neither of the two is used as it is.
#include <QString>
#include <QStringList>

namespace SyntaxFolders {

// Both end with "/".
QString Shipped();
QString User();

// The file to read for folder + fileName: the user's copy, then the shipped one, each found
// ignoring case; for another folder the file there (ignoring case). "" when there is none.
QString Locate(const QString& folder, const QString& fileName);
// Locate for a full path.
QString LocatePath(const QString& path);
// Where a file of one of the two syntax folders is written: the user's folder (created on
// the way); any other path as it is.
QString WritePath(const QString& path);
// The full paths of the files of the folder matching a pattern such as "*.grp"; for the
// syntax folders the union by name ignoring case, the user's file winning; sorted by name.
QStringList List(const QString& folder, const QString& pattern);

}  // namespace SyntaxFolders
