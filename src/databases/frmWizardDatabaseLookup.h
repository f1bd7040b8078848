#pragma once
// The Database Lookup wizard: the kind of tag, then a content database, a table or query and,
// in a grid of its rows, the record and the field; the finished tag can still be edited and
// is returned for the code.
#include "databases/ContentDatabase.h"
#include "platform/ui/Form.h"

#include <QString>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace commoncontrols {
class ImageList;
}
namespace platform::grid {
class DataBoundGrid;
class DataControl;
class DataGridBinding;
}  // namespace platform::grid
namespace wizardframe {
class Wizard;
struct NextClickArgs;
struct PageShownArgs;
}  // namespace wizardframe

namespace databases {

class frmWizardDatabaseLookup : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmWizardDatabaseLookup(QWidget* parent = nullptr);
    ~frmWizardDatabaseLookup() override;

    // Shows the wizard modally: the tag after Finish (perhaps edited), "" after Cancel.
    static QString ConstructCode();

    // The tag of the current choices; "" when it cannot be built. Its warnings are shown.
    QString MakeTag();
    // The key field of a table: its primary key's first field, else its first field when
    // asked; "" for a query or on a failure.
    QString GetPrimaryKey(const QString& sTable, bool bFirstFieldIfNone);
    // Binds the grid to a table or query of the open database (read-only).
    void SetTable(const QString& sTable);

    wizardframe::Wizard* Wizard1;
    commoncontrols::ImageList* ImageList1;
    QLabel* labTitle1;
    QLabel* labIntro;
    QLabel* labQuestion;
    QRadioButton* optGetField;
    QFrame* Frame1;
    QRadioButton* optSet;
    QRadioButton* optSetFirst;
    QRadioButton* optSetPrevious;
    QRadioButton* optSetNext;
    QRadioButton* optSetLast;
    QLabel* labVarName;
    QLineEdit* txtVarName;
    QCheckBox* chkGlobal;
    QRadioButton* optIf;
    QComboBox* cmbCompare;
    QLabel* labTitle2;
    QLabel* labDatabase;
    QComboBox* cmbDatabase;
    QLabel* labTable;
    QComboBox* cmbTable;
    QLabel* labSelect;
    platform::grid::DataBoundGrid* dbTable;
    platform::grid::DataControl* datTable;
    platform::grid::DataGridBinding* dbTableBinding;
    QLabel* labTitle3;
    QLabel* labFinished;
    QLabel* labAsInserted;
    QPlainTextEdit* txtCode;

protected:
    void Form_Load() override;

private slots:
    void cmbDatabase_Click();
    void cmbTable_Click();
    void Wizard1_NextClick(wizardframe::NextClickArgs& args);
    void Wizard1_PageShown(wizardframe::PageShownArgs& args);
    void Wizard1_FinishClick();
    void Wizard1_CancelClick();
    void Wizard1_HelpClick();

private:
    bool withoutKey() const;
    void clearTable();

    QButtonGroup* m_options;
    QString m_result;
    std::unique_ptr<ContentDatabase> m_database;
    DatabaseRow m_row;
};

}  // namespace databases
