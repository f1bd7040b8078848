#pragma once
// The stored properties of a template folder and their write. Folder rows carry no edit lock:
// the dialog keeps the row as it read it, and OK writes only when no other run changed it.
#include <QString>
#include <cstdint>

namespace dao {
class Recordset;
}

namespace dialogs {

struct FolderValues {
    QString name;
    QString defaultPath;
    bool forceMembers = false;
    bool operator==(const FolderValues&) const = default;
};

// The current row; Null reads as "" and False.
FolderValues ReadFolder(dao::Recordset& rs);

// Seeks the row by id, edits it in one short transaction and writes the entered values
// (ForceMembers only with a location); a row that is gone or that another run changed since
// it was read is told as deleted by another process and left alone. True when stored.
bool ApplyFolderChanges(dao::Recordset& rs, std::int32_t id, const FolderValues& asRead, const FolderValues& entered);

// Whether the folder now forces its members to a location newly set or newly moved.
bool ForceChangedToTrue(const FolderValues& before, const FolderValues& after);

}  // namespace dialogs
