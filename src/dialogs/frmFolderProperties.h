#pragma once
// The name of a template folder and the server location its templates are published to,
// optionally forced on every template directly in it.
#include "dialogs/FolderChanges.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmFolderProperties : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmFolderProperties(QWidget* owner = nullptr);
    // On the folder's row as it was read.
    frmFolderProperties(std::int32_t lFolderId, const dialogs::FolderValues& asRead, QWidget* owner = nullptr);

    // The folder's Name after the dialog ("" when the folder is gone). bForceChangedToTrue is
    // true only after OK made the folder force a new or moved location; sDefaultPath is the
    // DefaultPath after the dialog.
    static QString SetProperties(std::int32_t lFolderId, bool& bForceChangedToTrue, QString& sDefaultPath);

    static constexpr int kHelpContext = 166;

    QLineEdit* txtName;
    QComboBox* cmbDefaultLocation;
    QCheckBox* chkForce;
    QLabel* labForce;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;

signals:
    void helpRequested(int context);

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void butOK_Click();
    void butHelp_Click();
    void finish(QDialog::DialogCode code);

    std::int32_t m_id = 0;
    dialogs::FolderValues m_asRead;
    bool m_applied = false;
    bool m_loadFailed = false;
};
