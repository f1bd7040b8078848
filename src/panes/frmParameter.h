#pragma once
// "Parameter properties": one parameter of a template, publication script or component, its
// name, description, optional default and possible values (typed, or one predefined list).
// The window edits a working copy; the caller's definition changes only on OK.
#include "platform/engine/ParameterDefinition.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform::grid {
class SpreadGrid;
}

class frmParameter : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmParameter(QWidget* owner = nullptr);

    // bCancel receives True unless the dialog ended by OK (the close box counts as Cancel).
    static void EditParameter(lvengine::ParameterDefinition& objParam, bool& bCancel, const QString& sFullList, bool bNew);

    QLabel* labName;
    QLineEdit* txtParameter;
    QLabel* labDescription;
    QLineEdit* txtDescription;
    QCheckBox* chkOptional;
    QLineEdit* txtDefault;
    QGroupBox* fraValues;
    QRadioButton* optUserDefined;
    platform::grid::SpreadGrid* ssValues;
    QRadioButton* optPredefined;
    QComboBox* cmbSublistType;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;

    lvengine::ParameterDefinition objWorking;
    bool bCancel = true;
    QString sFullList;
    QString sOldName;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void SetSublist();
    void FillValues();
    void GetValues();
    void chkOptional_Click();
    void optPredefined_Click();
    void optUserDefined_Click();
    void butOK_Click();
    void butCancel_Click();

    bool bLoaded = false;
    bool bLoading = false;
};
