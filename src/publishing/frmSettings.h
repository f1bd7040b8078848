#pragma once
// General Project Settings: the project-wide settings that no profile holds, read when the
// window opens and written back, all checked first, with one save on OK.
#include "platform/ui/Form.h"
#include "publishing/SettingsFields.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace publishing {

class frmSettings : public platform::ui::Form {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 23;
    enum ExitMode { ClosedByBox = 0, Cancelled = 1, Confirmed = 2, OtherDialog = 3 };

    explicit frmSettings(QWidget* owner = nullptr);

    // Shows a fresh window modally; True when the settings were written.
    static bool Start(int& exitMode);

    // Writes every control to the project object and saves; a refusal names its field and
    // leaves everything as it was.
    bool ProcessChanges();

    QGroupBox* fraDelimiters;
    QComboBox* cmbStartDelimiter;
    QComboBox* cmbEndDelimiter;
    QCheckBox* chkCompact;
    QCheckBox* chkURLPrepare;
    QCheckBox* chkDefaultMatchCase;
    QLineEdit* txtParameterSeparator;
    QLineEdit* txtProjectName;
    QLineEdit* txtBackupDir;
    QPushButton* butBrowse;
    QLineEdit* txtAmount;
    QRadioButton* optSynchronizeNever;
    QRadioButton* optSynchronizeAllways;
    QRadioButton* optSynchronizePrompt;
    QPushButton* butProfiles;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;

    bool changed() const { return m_changed; }

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SettingsFields fields() const;
    void butOK_Click();
    void butProfiles_Click();
    void butBrowse_Click();

    bool m_result = false;
    int m_exitMode = ClosedByBox;
    bool m_changed = false;
    bool m_loading = false;
};

}  // namespace publishing
