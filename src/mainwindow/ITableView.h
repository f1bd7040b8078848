#pragma once
// What the main window asks of the content databases: the table view's grid for the Delete
// key (its selected rows and the recordset of its data control), adding a content database
// and the search-and-replace-table wizard. The content-database subsystem implements it.
#include "mainwindow/ISeam.h"

#include <QString>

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

    // The commands, called only for keys the subsystem serves.
    virtual void AddDatabase(const QString& /*sNewName*/, bool /*bProperties*/, const QString& /*sFileName*/) {}
    virtual void ShowSearchReplaceTableWizard() {}
};

}  // namespace mainwindow
