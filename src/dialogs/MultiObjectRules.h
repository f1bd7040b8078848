#pragma once
// The window-free rules of the Set Multiple Properties dialogs: the click counter of their
// three-state boxes, the folder path of a tree node, where an exported object's file goes and
// how its row names it, and the token replacements of the template fields.
#include <QString>
#include <QStringList>
#include <optional>

namespace dialogs {

// The counter after one click of a three-state box (an empty counter counts as 0): 1, 2, 3, 1...
int NextClickCounter(int counter);
// The state a counter shows: 0 cleared (1), 1 ticked (2), 2 grey (3).
int StateOfClickCounter(int counter);

// The folder path of a node from its full path (root, section, folders, object; "\"-joined):
// the folders alone, "" for an object directly in its section or a path too short.
QString FolderPathOfFullPath(const QString& sFullPath);

// A folder name as one component of a local path: "/", "\" and ":" become "_", and names
// that would leave or stay in the folder ("", ".", "..") are renamed.
QString SafeFolderName(const QString& sName);
// The export folder as a local path: "/"-separated and cleaned; a relative folder lies in
// baseFolder. "" for an empty text.
QString CleanExportFolder(const QString& sFolder, const QString& baseFolder);
// The folder an object's file is exported to: the cleaned export folder, followed, when
// bSubFolders, by the object's folder names, one safe component each. No value when the
// result would lie outside the export folder.
std::optional<QString> ExportFolderFor(const QString& sExportFolder, const QStringList& folders, bool bSubFolders);
// The file of an exported object in its folder; no value when the name would take it
// elsewhere.
std::optional<QString> ExportFileFor(const QString& sFolder, const QString& sName, const QString& sExtension);

// sText with every sToken (case counts) replaced by sCurrent.
QString ReplaceToken(const QString& sText, const QString& sToken, const QString& sCurrent);

}  // namespace dialogs
