#pragma once
// The properties of one content database: its name, a database file or an ODBC data source,
// the login and a comment. The password box shows one "*" a character.
#include "dialogs/DatabaseChanges.h"
#include "dialogs/PropertyForm.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TransPicOCX;

namespace commoncontrols {
class ImageList;
}

class frmDatabaseProperties : public dialogs::PropertyForm {
    Q_OBJECT
public:
    explicit frmDatabaseProperties(QWidget* owner = nullptr);
    // A window on the database of that id, loaded from its row when first shown.
    explicit frmDatabaseProperties(std::int32_t lDatabaseId, QWidget* owner = nullptr);
    ~frmDatabaseProperties() override;

    // Opens the dialog on the database with that id (the project's Databases cursor is left on
    // it) and answers the name stored by OK; "" after Cancel, the close box, a failed load or
    // when the row is missing. bAddNew tells a database just added for this dialog.
    static QString SetProperties(std::int32_t lDatabaseId, bool bAddNew);

    static constexpr int kHelpContext = 54;

    QTabWidget* tabDatabase;
    QLineEdit* txtDatabaseName;
    QRadioButton* optDatabaseTypeAccess;  // optDatabaseType(0)
    QRadioButton* optDatabaseTypeODBC;    // optDatabaseType(1)
    TransPicOCX* picJet;
    TransPicOCX* picODBC;
    QFrame* fraDatabase;
    QLabel* labType;
    QLineEdit* txtDatabase;
    QLineEdit* txtDSN;
    QPushButton* butBrowse;
    QLineEdit* txtUID;
    QLineEdit* txtPassword;
    QPlainTextEdit* txtComments;
    commoncontrols::ImageList* imlMain;

    void SetPanel(int eType);
    bool ProcessChanges();

protected:
    void Form_Load() override;

private:
    void chooseODBC();
    void butBrowse_Click();
    dialogs::DatabaseValues entered() const;

    std::int32_t m_id = 0;
    dialogs::DatabaseValues m_asRead;
    QString m_storedName;
};
