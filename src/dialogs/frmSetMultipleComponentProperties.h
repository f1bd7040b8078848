#pragma once
// Set Multiple Component Properties: the tabs-and-linefeeds flag and the default syntax of
// every ticked component, their export to component object files and back, and the bulk
// delete.
#include "dialogs/frmSetMultipleProperties.h"

class QComboBox;

class frmSetMultipleComponentProperties : public frmSetMultipleProperties {
    Q_OBJECT
public:
    explicit frmSetMultipleComponentProperties(QWidget* owner = nullptr);
    static void Show();

    commoncontrols::TreeView* tvwComponents;
    QCheckBox* chkRemoveTabsAndLinefeeds;
    QLabel* labDefaultSyntax;
    QComboBox* cmbDefaultSyntax;

protected:
    void ResetFields() override;
    dialogs::MultiValues Values() const override;
};
