#pragma once
// What the main window asks of the content databases: the table view's grid for the Delete
// key (its selected rows and the recordset of its data control), adding a content database
// and the search-and-replace-table wizard. The content-database subsystem implements it.
#include "mainwindow/ISeam.h"

#include <QString>
#include <cstdint>

namespace mainwindow {

class ITableView : public ISeam {
public:
    static const QStringList& CommandKeys() {
        static const QStringList keys = {"mnuInsertDatabase", "mnuWizardSearchReplaceTable"};
        return keys;
    }

    virtual bool HasSelectedRows() const = 0;
    virtual bool Updatable() const = 0;
    // Moves the recordset to the first selected row, deletes that record and refreshes the
    // data control.
    virtual void DeleteFirstSelectedRow() = 0;
    // 0 none, 1 editing, 2 adding a record.
    virtual int EditMode() const = 0;
    virtual void CancelUpdate() = 0;

    // The tree's selection: a pending record written before the selection moves (false:
    // refused, and the user was told), the content database let go, a table or query shown
    // (false without a table view; the tree then records the visit itself).
    virtual bool ReleaseDatabase() { return true; }
    virtual bool DatacontrolDisconnected() const { return true; }
    virtual void DisconnectDatacontrol() {}
    virtual bool ProcessTableClick(const QString& /*sKey*/) { return false; }

    // The commands, called only for keys the subsystem serves.
    virtual void AddDatabase(const QString& /*sNewName*/, bool /*bProperties*/, const QString& /*sFileName*/) {}
    virtual void ShowSearchReplaceTableWizard() {}
    // The tree's Delete of a database: lId 0 for the selected tree node; bFromList when the
    // object list's selection asked (its caller keeps the selection); bPrompt to confirm.
    virtual void RemoveDatabase(std::int32_t /*lId*/, bool /*bFromList*/, bool /*bPrompt*/) {}
    virtual bool ServesRemoveDatabase() const { return false; }
};

}  // namespace mainwindow
