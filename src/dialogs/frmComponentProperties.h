#pragma once
// The properties of one component: its name, text options, default syntax, resources and its
// external object file. SetProperties opens a fresh window on the row and answers the applied
// name.
#include "dialogs/ComponentChanges.h"
#include "dialogs/PropertyForm.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TransPicOCX;

namespace commoncontrols {
class ImageList;
}
namespace dao {
class Recordset;
}
namespace platform::grid {
class SpreadGrid;
}

class frmComponentProperties : public dialogs::PropertyForm {
    Q_OBJECT
public:
    explicit frmComponentProperties(QWidget* owner = nullptr);
    // A window on the row of that id (objRecordset stands on it), loaded from it when first
    // shown; SetProperties runs one modally under this run's edit lock.
    frmComponentProperties(std::int32_t lCompId, dao::Recordset& objRecordset, bool bReadOnly, QWidget* owner = nullptr);
    ~frmComponentProperties() override;

    // The name applied on OK; "" after Cancel, the close box, or when the row is missing.
    static QString SetProperties(std::int32_t lCompId, dao::Recordset& objRecordset, bool bReadOnly);

    static constexpr int kHelpContext = 135;

    QTabWidget* tabProperties;
    QLineEdit* txtComponentName;
    QComboBox* cmbDefaultSyntax;
    QCheckBox* chkRemoveTabsAndLinefeeds;
    QCheckBox* chkVisibleInDebug;
    platform::grid::SpreadGrid* ssResources;
    QPushButton* butAddResources;
    QPushButton* butRemoveRow;
    QCheckBox* chkIsExternal;
    TransPicOCX* picExternal;
    QLineEdit* txtExternalSource;
    QPushButton* butBrowse;
    QLabel* labAccessRights;
    commoncontrols::ImageList* imlMain;

    dialogs::ExternalMode externalMode() const { return m_link.mode; }
    const QString& externalFullPath() const { return m_link.fullPath; }

    void FillLocations(platform::grid::SpreadGrid* grid);
    void SetLockedState();
    void LockReadOnlyFields();
    void UnlockReadOnlyFields();
    void LockAll();
    void LockExternal();
    void UnLockExternal();
    void AddResources(const QString& sNewList);
    void RemoveResource();

protected:
    void Form_Load() override;

private:
    void loadFromRow();
    void chkIsExternal_Click();
    void butBrowse_Click();
    void takeFromFileRecord();
    void butOK_Click();
    dialogs::ComponentEntries entries() const;

    std::int32_t m_id = 0;
    dao::Recordset* m_rs = nullptr;
    bool m_readOnly = false;
    bool m_locked = false;
    QString m_nameAtLoad;
    QString m_externalAtLoad;
    dialogs::ExternalLink m_link;
    int m_accessState = 6;
    bool m_allLocked = false;
};
