#pragma once
// The modal "Application Settings" dialog: edits the per-user settings, plays the chosen
// sound, opens the project's backup folder and tests the connection to the update server.
#include "platform/ui/Form.h"

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class ucUpdateInfo;

namespace lvengine {
class EngineProject;
}
namespace mainwindow {
class ISyntaxModule;
}

class frmApplicationSettings : public platform::ui::Form {
    Q_OBJECT
public:
    // What the dialog needs of its host: the open project (null when none), the main
    // window's reload of its document view after the settings were stored, and the syntax
    // module that shows the system identifiers in its pop-ups (null when none).
    struct Host {
        lvengine::EngineProject* project = nullptr;
        std::function<void()> UpdateDocumentContent;
        mainwindow::ISyntaxModule* syntax = nullptr;
    };

    explicit frmApplicationSettings(QWidget* parent = nullptr);
    ~frmApplicationSettings() override;

    // The dispatcher's command: shows the dialog modally over objApplicationSettings.
    static void ShowSettings(const Host& host);

    QTabWidget* tabSettings;
    QLineEdit* txtUserName;
    QCheckBox* chkOpenLastProject;
    QCheckBox* chkBackupStartup;
    QCheckBox* chkBackupExit;
    QPushButton* butBrowseBackup;
    // optUnlock(0) "&Any key", optUnlock(1) "&Only Enter key".
    std::array<QRadioButton*, 2> optUnlock;
    QCheckBox* chkSelectCodeTab;
    QRadioButton* optAlwaysUpdate;
    QRadioButton* optPromptToUpdate;
    QRadioButton* optNeverUpdate;
    QCheckBox* chkShowSystemIdentifiers;
    QCheckBox* chkBreakAtTextCodeElements;
    QCheckBox* chkBreakAtWarnings;
    QLineEdit* txtNumberOfLogs;
    QSpinBox* udNumberOfLogs;
    QRadioButton* optPerDocument;
    QRadioButton* optAfterPublication;
    QCheckBox* chkBreakOnXMLErrors;
    QCheckBox* chkClearMessages;
    QLineEdit* txtNumMaxMessages;
    QCheckBox* chkOpenInfoPane;
    QCheckBox* chkFTPMessages;
    QCheckBox* chkCheckHyperlinks;
    QLineEdit* txtSoundfile;
    QToolButton* butPlaySound;
    QPushButton* butBrowseSound;
    QCheckBox* chkMessageBox;
    QLabel* labUpdate;
    QCheckBox* chkCheckForUpdate;
    QComboBox* cmbFirewallType;
    QLineEdit* txtFTPFirewallHost;
    QLineEdit* txtFTPFirewallPort;
    QLineEdit* txtFTPFirewallUsername;
    QLineEdit* txtFTPFirewallPassword;
    QPushButton* butTestFTP;
    QFrame* fraInfoTest;
    QLabel* labTestInfo;
    ucUpdateInfo* ucUpdateInfo1;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void butOK_Click();
    void butCancel_Click();
    void butHelp_Click();
    void butBrowseBackup_Click();
    void butBrowseSound_Click();
    void butPlaySound_Click();
    void butTestFTP_Click();
    void cmbFirewallType_Click();
    void ucUpdateInfo1_InfoReady();
    void ucUpdateInfo1_Error(const QString& sError);

private:
    void buildGeneralTab();
    void buildEditingTab();
    void buildPublicationTab();
    void buildUpdateTab();
    void EnableFirewall();
    void DisableFirewall();
    void showTestInfo(const QString& text);

    Host m_host;
};
