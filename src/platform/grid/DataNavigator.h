#pragma once
// The record navigator of the form view: the record actions by the kit's numbers, and the
// question it would ask before deleting, handed to its host first.
#include <QObject>

namespace platform::grid {

class DataControl;

class DataNavigator : public QObject {
    Q_OBJECT
public:
    enum Actions {
        ActionFirst = 0, ActionLast = 1, ActionNext = 2, ActionPrevious = 3, ActionAddNew = 6, ActionDelete = 7,
        ActionUpdate = 8, ActionCancel = 10
    };
    enum Dialogs { DialogDelete = 1 };

    explicit DataNavigator(DataControl& data, QObject* parent = nullptr);

    // Failures of the data control (a refused write, nothing to delete) reach the caller.
    void DoAction(int nAction);

signals:
    // Before one of its own dialogs: the host may answer in its place (bDisplayDialog false)
    // and cancel the action.
    void BeforeDisplayDialog(int nDialogType, bool* bDisplayDialog, bool* bCancel);

private:
    DataControl& m_data;
};

}  // namespace platform::grid
