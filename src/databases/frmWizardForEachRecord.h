#pragma once
// The Database Table wizard: the layout (one column, a plain list or several columns), a
// content database and a table or query, then the fields in a grid, each written out or kept
// in an identifier; Finish returns the record loop for the code.
#include "databases/ContentDatabase.h"
#include "platform/ui/Form.h"

#include <QString>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace commoncontrols {
class ImageList;
class UpDown;
}  // namespace commoncontrols
namespace platform::grid {
class SpreadGrid;
}
namespace wizardframe {
class Wizard;
struct PageShownArgs;
}  // namespace wizardframe

namespace databases {

class frmWizardForEachRecord : public platform::ui::Form {
    Q_OBJECT
public:
    // Rows of the fields grid: how many fields one loop can hold.
    static constexpr int kFieldRows = 20;

    explicit frmWizardForEachRecord(QWidget* parent = nullptr);
    ~frmWizardForEachRecord() override;

    // Shows the wizard modally, the database and table preselected when both are given: the
    // loop after Finish, "" after Cancel or when the window could not load.
    static QString Start(const QString& sDatabase, const QString& sTable);

    // The loop of the current choices.
    QString ConstructCode() const;
    // Offers the fields of a table (eType 0) or query (1) of the open database in every row;
    // the rows' field choices are emptied, their identifier marks kept.
    void FillFields(const QString& sTable, int eType);
    // At least one row has a field.
    bool FieldsSelected() const;

    wizardframe::Wizard* Wizard1;
    commoncontrols::ImageList* ImageList1;
    QLabel* labTitle2;
    QLabel* labIntro;
    QLabel* labColumns;
    QRadioButton* optColumn[2];
    QCheckBox* chkSimpleList;
    commoncontrols::UpDown* UpDown2;
    QLineEdit* txtColumns;
    QLabel* labColumnsUnit;
    QLabel* labTitle3;
    QLabel* labSource;
    QLabel* labDatabase;
    QComboBox* cmbDatabase;
    QLabel* labTable;
    QComboBox* cmbTable;
    QLabel* labTitle4;
    QLabel* labFields;
    platform::grid::SpreadGrid* ssFields;

protected:
    void Form_Load() override;

private slots:
    void cmbDatabase_Click();
    void cmbTable_Click();
    void optColumn_Click();
    void ssFields_Edited();
    void ssFields_KeyDown(int* keyCode, int shift);
    void Wizard1_PageShown(wizardframe::PageShownArgs& args);
    void Wizard1_FinishClick();
    void Wizard1_CancelClick();
    void Wizard1_HelpClick();

private:
    QButtonGroup* m_options;
    QString m_result;
    bool m_preset = false;
    QString m_presetDatabase, m_presetTable;
    bool m_loadFailed = false;
    std::unique_ptr<ContentDatabase> m_database;
    DatabaseRow m_row;
};

}  // namespace databases
