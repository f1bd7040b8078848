#pragma once
// Project Profiles: the project's publication profiles with their settings, the project
// identifiers with this profile's values, and the project's publish hot keys and macro keys.
// The dialog works on the project object's profile list; OK saves the project object,
// Cancel and the close box take back everything not saved.
#include "platform/ui/Form.h"
#include "publishing/HotKeyTable.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace commoncontrols {
class ImageList;
class ListItem;
class ListView;
}  // namespace commoncontrols

namespace publishing {

struct ProfileFields;

class frmProjectProfiles : public platform::ui::Form {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 23;
    enum ExitMode { ClosedByBox = 0, Cancelled = 1, Confirmed = 2, OtherDialog = 3 };
    enum Tabs { StorageTab = 0, MiscTab = 1, IdentifiersTab = 2, HotKeysTab = 3, MacrosTab = 4, FtpTab = 5 };

    explicit frmProjectProfiles(QWidget* owner = nullptr);

    // Shows a fresh dialog modally; the identifier to edit opens at once and is emptied.
    static bool Start(int& exitMode, QString& sIdentifierToEdit);

    // Stores the shown profile, then saves the project object; False when a field is refused.
    bool ProcessChanges();

    // The profile list and the shown profile.
    void FillProfiles();
    void FillProfile();
    // Writes the controls into the current profile, the hot keys and the macros; a refused
    // field is told (naming it) and nothing is written: False.
    bool StoreProfile();
    void ProfileClick(commoncontrols::ListItem& item);
    void AddProfile();
    void RemoveProfile();
    // The in-place rename of an entry; False cancels the edit.
    bool RenameProfile(commoncontrols::ListItem& item, const QString& newText);
    void SetProfileButtons();
    void EnableFirewall(bool enable);

    // The identifiers tab.
    void FillProfileIdentifiers();
    void AddIdentifier();
    void EditIdentifier();
    void RemoveIdentifier();
    void IdentifierMouseUp(double yTwips);

    // The hot-key and macro tabs.
    void FillHotKeys();
    void FillMacroHotKeys();
    void StoreHotKeys();
    void StoreMacros();
    void SelectObject(bool macros);
    void ClearKey(bool macros);

    bool changed() const { return m_changed; }

    commoncontrols::ImageList* imlMain;
    commoncontrols::ListView* lvwProfiles;
    QTabWidget* SSTab1;
    // Storage.
    QRadioButton* optPublishLocally;
    QLineEdit* txtServerDir;
    QPushButton* butBrowseServer;
    QRadioButton* optPublishFTP;
    QLineEdit* txtURLPrefix;
    QLineEdit* txtDefaultExtension;
    QLineEdit* txtDefaultServerExtension;
    QLineEdit* txtDefaultResourceLocation;
    QCheckBox* chkCopyResources;
    // Misc.
    QCheckBox* chkConfirmPublication;
    QCheckBox* chkUnixStyleLinefeeds;
    QCheckBox* chkRemoveTabsLinefeeds;
    QCheckBox* chkIgnoreDebugTag;
    QCheckBox* chkSuspendCacheWarnings;
    QCheckBox* chkVisibleInPublisher;
    QCheckBox* chkReplace;
    QLineEdit* txtDoubleLFReplacement;
    QRadioButton* optRelative;
    QRadioButton* optAbsolute;
    QRadioButton* optFullURL;
    QRadioButton* optFullLocal;
    // Identifiers.
    commoncontrols::ListView* lvwIdentifiers;
    QPushButton* butAddIdentifier;
    QPushButton* butEditIdentifier;
    QPushButton* butRemoveIdentifier;
    // Hot keys and macros.
    QTableWidget* ssHotKeys;
    QTableWidget* ssMacros;
    QPushButton* butSelectObject;
    QPushButton* butClearHotkey;
    QPushButton* butSelectComponent;
    QPushButton* butClearMacro;
    // FTP.
    QLineEdit* txtFTPServerAddress;
    QLineEdit* txtFTPPort;
    QLineEdit* txtFTPRoot;
    QLineEdit* txtFTPUsername;
    QLineEdit* txtFTPPassword;
    QCheckBox* chkFTPDirectoryError;
    QCheckBox* chkPassiveConnection;
    QComboBox* cmbFirewallType;
    QLineEdit* txtFTPFirewallHost;
    QLineEdit* txtFTPFirewallPort;
    QLineEdit* txtFTPFirewallUsername;
    QLineEdit* txtFTPFirewallPassword;
    // Below.
    QPushButton* butAddProfile;
    QPushButton* butRemoveProfile;
    QPushButton* butGeneralSettings;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTabWidget* buildTabs();
    ProfileFields fields() const;
    void showFields(const ProfileFields& f);
    void setLocationState(bool ftp);
    void markChanged();
    void reloadSaved();
    void choose(commoncontrols::ListItem* item);
    void butOK_Click();
    void butCancel_Click();
    void butGeneralSettings_Click();
    void openIdentifierToEdit();
    static HotKeyTable::Rows rowsOf(const QTableWidget& grid);
    static void showRows(QTableWidget& grid, const HotKeyTable::Rows& rows);

    bool m_result = false;
    int m_exitMode = ClosedByBox;
    QString m_profileAtLoad;
    QString m_identifierToEdit;
    bool m_changed = false;
    bool m_loading = false;
    bool m_closing = false;
};

}  // namespace publishing
