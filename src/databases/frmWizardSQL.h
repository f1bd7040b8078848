#pragma once
// The SQL wizard: a statement written against one content database, with its tables, queries
// and fields listed beside a syntax-coloured editor, tried with Test (its rows in a grid, or
// the database's message) and returned for the code with Insert.
#include "databases/ContentDatabase.h"
#include "platform/ui/Form.h"

#include <QString>
#include <cstdint>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace commoncontrols {
class ImageList;
class Node;
class TreeView;
}  // namespace commoncontrols
namespace platform::grid {
class DataBoundGrid;
class DataControl;
class DataGridBinding;
}  // namespace platform::grid
namespace platform::richtext {
class RichTextBox;
}
namespace quilltext {
class CQuilltextCtrl;
}

namespace databases {

class frmWizardSQL : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmWizardSQL(QWidget* parent = nullptr);
    ~frmWizardSQL() override;

    // Shows the wizard modally: the editor's text after Insert, "" after Cancel. A keyword file
    // that cannot be read keeps the window from opening (the failure goes to the caller).
    static QString Start();

    // Opens a content database by its Id read-only (an SQLite file or an ODBC data source);
    // none when the row is gone or its file is missing (the user was told).
    std::unique_ptr<ContentDatabase> OpenContentDatabase(std::int32_t id, bool& bIsODBC);
    // One child node per field of a table or query (the fields read here unless given).
    void FillFields(commoncontrols::Node& node, const QString& tableOrQuery, const QStringList* known = nullptr);

    commoncontrols::ImageList* imlMain;
    QLabel* labTitle;
    QLabel* labText;
    QLabel* labDatabase;
    QComboBox* cmbDatabases;
    commoncontrols::TreeView* tvwDatabase;
    QLabel* labSQL;
    quilltext::CQuilltextCtrl* reSQL;
    QPushButton* butTest;
    QFrame* grpSQL;
    platform::grid::DataBoundGrid* dbSQL;
    platform::grid::DataControl* dcTable;
    platform::grid::DataGridBinding* dbSQLBinding;
    platform::richtext::RichTextBox* rtxtMessages;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;

    // True while Ctrl is held down.
    bool commaFlag() const { return m_comma; }

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* e) override;

private slots:
    void cmbDatabases_Click();
    void tvwDatabase_DblClick();
    void butTest_Click();
    void butOK_Click();
    void butCancel_Click();
    void butHelp_Click();

private:
    void showFailure(int number, const QString& description);

    QString m_result;
    std::int32_t m_databaseId = 0;
    bool m_comma = false;
    std::unique_ptr<ContentDatabase> m_listing;
};

}  // namespace databases
