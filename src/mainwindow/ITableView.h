#pragma once
// What the main window's Delete key asks of the table view: its grid's selected rows and the
// recordset of its data control. The content-database subsystem implements it.
namespace mainwindow {

class ITableView {
public:
    virtual ~ITableView() = default;

    virtual bool HasSelectedRows() const = 0;
    virtual bool Updatable() const = 0;
    // Moves the recordset to the first selected row, deletes that record and refreshes the
    // data control.
    virtual void DeleteFirstSelectedRow() = 0;
    // 0 none, 1 editing, 2 adding a record.
    virtual int EditMode() const = 0;
    virtual void CancelUpdate() = 0;
};

}  // namespace mainwindow
