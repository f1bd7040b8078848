#pragma once
// Adding a content database to the project and sending one to the recycle bin, keeping the
// Databases section of the main tree, the syntax keywords of the databases and the selection
// in step with the Databases row.
#include "databases/DatabaseTree.h"

#include <QString>
#include <cstdint>

namespace dao {
class Recordset;
}

namespace databases {

// What the commands need of the main window and its subsystems.
class IDatabaseCommandsHost {
public:
    virtual ~IDatabaseCommandsHost() = default;

    virtual TreeView& MainTree() = 0;
    virtual DatabaseTreeContext TreeContext() = 0;
    // The object in use in the editing panes, released with saving; false when it stays.
    virtual bool ObjectInUse() const = 0;
    virtual bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) = 0;
    // Opens the node of the key as a click does; "" reopens the current selection.
    virtual void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) = 0;
    // The section's children sorted as the tree sorts siblings.
    virtual void SortChildren(Node& section) = 0;
    // The object list instead of the object panes and the table view.
    virtual void ShowDatabaseSection() = 0;
    virtual void AddDatabaseKeyword(const QString& sName, bool bODBC, std::int32_t lId) = 0;
    virtual void RemoveDatabaseKeyword(const QString& sName) = 0;
    // The properties dialog of a database row: its name after OK, "" after Cancel.
    virtual bool PropertiesServed() const = 0;
    virtual QString SetDatabaseProperties(std::int32_t lId, bool bAddNew) = 0;
    // The delete confirmation of the selected node; true when confirmed.
    virtual bool ConfirmDelete() = 0;
    // The recycle bin: the node's path below the root, and the move of the source's
    // current row (true when moved).
    virtual bool RecycleBinServed() const = 0;
    virtual QString GetFullPath(Node& node) = 0;
    virtual bool MoveToRecycleBin(dao::Recordset& source, dao::Recordset& bin, const QString& sPath) = 0;
};

// The first of sBase, sBase + "1", sBase + "2", ... that no row of the cursor carries
// (sought on its "IndexName", which ignores case).
QString GetUniqueDatabaseName(dao::Recordset& rs, const QString& sBase);

class DatabaseCommands {
public:
    explicit DatabaseCommands(IDatabaseCommandsHost& host) : m_host(host) {}

    // sNewName holds the final name afterwards. The row is committed before the properties
    // dialog opens and deleted again when the dialog is cancelled, so no transaction stays
    // open while the user decides.
    void AddDatabase(QString& sNewName, bool bProperties, const QString& sFileName);
    // lId 0: the database of the selected tree node. bFromList: the caller keeps the
    // selection. bPrompt: ask before.
    void RemoveDatabase(std::int32_t lId, bool bFromList, bool bPrompt);

private:
    IDatabaseCommandsHost& m_host;
};

}  // namespace databases
