#pragma once
// The search-and-replace table wizard: a table of text pairs for the SearchReplace tag, made in
// one of the project's content databases or in a new SQLite database that then joins the
// project, and filled on request with special characters and their HTML entities.
#include "databases/ContentDatabase.h"
#include "platform/ui/Form.h"

#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace commoncontrols {
class ImageList;
}
namespace platform::grid {
class SpreadGrid;
}
namespace wizardframe {
class Wizard;
struct NextClickArgs;
struct PageShownArgs;
}  // namespace wizardframe

namespace databases {

// What the wizard asks of the main window once a table is made.
struct SearchReplaceWizardHost {
    // The new file becomes a content database of the project, with its node in the tree.
    std::function<void(const QString& name, const QString& path)> addDatabase;
    // The database's node lists its tables again and is selected.
    std::function<void(const DatabaseRow& row)> showDatabase;
};

class frmWizardSearchReplaceTable : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmWizardSearchReplaceTable(SearchReplaceWizardHost host, QWidget* parent = nullptr);
    ~frmWizardSearchReplaceTable() override;

    // Shows the wizard modally.
    static void Start(SearchReplaceWizardHost host);

    wizardframe::Wizard* Wizard1;
    commoncontrols::ImageList* ImageList2;
    QLabel* labTitle1;
    QLabel* labIntro1;
    QLabel* labIntro2;
    QLabel* labStorage;
    QRadioButton* optExisting;
    QComboBox* cmbExistingDatabases;
    QRadioButton* optNew;
    QLabel* labFilename;
    QLineEdit* txtNewDatabaseName;
    QPushButton* butBrowseDatabase;
    QLabel* labName;
    QLineEdit* txtName;
    QLabel* labKind;
    QLabel* labTitle2;
    QLabel* labTableName;
    QLineEdit* txtTableName;
    QLabel* labFill;
    QRadioButton* optSpecialCharacters;
    QRadioButton* Option1;
    QLabel* labTitle5;
    QLabel* labSelect;
    platform::grid::SpreadGrid* ssCharacters;
    QLabel* labNote;

protected:
    void Form_Load() override;

private slots:
    void optStorage_Click();
    void optFill_Click();
    void butBrowseDatabase_Click();
    void Wizard1_NextClick(wizardframe::NextClickArgs& args);
    void Wizard1_PageShown(wizardframe::PageShownArgs& args);
    void Wizard1_FinishClick();
    void Wizard1_CancelClick();
    void Wizard1_HelpClick();

private:
    // The chosen content database opened for writing; none (its message shown) when it is
    // gone, missing, the project file itself or cannot be opened.
    std::unique_ptr<ContentDatabase> GetDatabase();
    // True when the chosen database holds a table of that name (ignoring case); false also
    // when it cannot be opened (its message shown), with *failed set.
    bool TableExistsInDatabase(bool* failed = nullptr);
    // The reason the new database's path cannot be used, "" when it can.
    QString NewPathRefused() const;
    bool MakeTable(ContentDatabase& db, QString& description);
    void FillTable(ContentDatabase& db);
    bool Complete();
    bool CompleteInNewDatabase();

    SearchReplaceWizardHost m_host;
    // The path the save dialog confirmed replacing.
    QString m_confirmedPath;
};

}  // namespace databases
