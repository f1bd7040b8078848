#pragma once
// The properties of one template: name, kind, where and under which file name it is
// published, its text options, default syntax, resources, custom properties and its external
// object file. SetProperties opens a fresh window on the row and answers the applied name.
#include "dialogs/TemplateChanges.h"
#include "platform/engine/EngineParameterList.h"
#include "dialogs/PropertyForm.h"

#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TransPicOCX;

namespace commoncontrols {
class ImageList;
class ListView;
}  // namespace commoncontrols
namespace dao {
class Recordset;
}
namespace dialogs {
class CustomPropertiesEditor;
}
namespace platform::grid {
class SpreadGrid;
}

class frmTemplateProperties : public dialogs::PropertyForm {
    Q_OBJECT
public:
    explicit frmTemplateProperties(QWidget* owner = nullptr);
    // A window on the row of that id, loaded from it when first shown; SetProperties runs one
    // modally under this run's edit lock.
    frmTemplateProperties(std::int32_t lTemplateId, dao::Recordset& objRecordset, bool bReadOnly,
                          QWidget* owner = nullptr);
    ~frmTemplateProperties() override;

    // The name applied on OK; "" after Cancel, the close box, or when the row is missing.
    static QString SetProperties(std::int32_t lTemplateId, dao::Recordset& objRecordset, bool bReadOnly);

    static constexpr int kHelpContext = 44;

    QTabWidget* tabProperties;
    QLineEdit* txtName;
    QGroupBox* fraType;
    QRadioButton* optTypeNormal;   // optType(0)
    QRadioButton* optTypeServer;   // optType(1)
    TransPicOCX* Picture1;
    TransPicOCX* Picture2;
    QCheckBox* chkIsSecure;
    QGroupBox* fraStorage;
    QLabel* labServerPrefix;
    QComboBox* cmbServerLocation;
    QLabel* labLocked;
    QLineEdit* txtFilename;
    QGroupBox* fraExtension;
    QRadioButton* optExtensionDefault;  // optExtension(0)
    QRadioButton* optExtensionOther;    // optExtension(1)
    QLineEdit* txtExtension;
    QCheckBox* chkAddParameters;
    QCheckBox* chkRemoveTabsAndLinefeeds;
    QCheckBox* chkExpose;
    QComboBox* cmbDefaultSyntax;
    platform::grid::SpreadGrid* ssResources;
    QPushButton* butAddResources;
    QPushButton* butRemoveRow;
    commoncontrols::ListView* lvwIdentifiers;
    QPushButton* butAdd;
    QPushButton* butEdit;
    QPushButton* butDelete;
    QPushButton* butImport;
    QCheckBox* chkIsExternal;
    TransPicOCX* picExternal;
    QLineEdit* txtExternalSource;
    QPushButton* butBrowse;
    QLabel* labAccessRights;
    commoncontrols::ImageList* imlMain;

    // The state the window keeps.
    dialogs::ExternalMode externalMode() const { return m_mode; }
    const QString& externalFullPath() const { return m_externalPath; }
    lvengine::EngineParameterList& customProperties() { return m_customProperties; }

    void FillLocations(platform::grid::SpreadGrid* grid);
    void SetLockedState();
    void LockReadOnlyFields();
    void UnlockReadOnlyFields();
    void LockAll();
    void LockExtension();
    void UnlockExtension();
    void AddResources(const QString& sNewList);
    void RemoveResource();
    void SetExternalPicture();
    void FillCustomProperties();
    bool ProcessChanges();

protected:
    void Form_Load() override;

private:
    void loadFromRow();
    void optType_Click();
    void chkIsExternal_Click();
    void txtName_Change();
    void txtFilename_Change();
    void butAddResources_Click();
    void butBrowse_Click();
    void butOK_Click();
    void takeFromFileRecord();
    void updatePropertyButtons();
    void setLocationHeader();
    void fitResourceRows(int entries);
    dialogs::TemplateEntries entries() const;

    std::int32_t m_id = 0;
    dao::Recordset* m_rs = nullptr;
    bool m_readOnly = false;
    bool m_locked = false;
    QString m_nameAtLoad;
    QString m_externalAtLoad;
    QString m_folderPath;
    bool m_forced = false;
    lvengine::EngineParameterList m_customProperties;
    ObjectFileRecord m_fileRecord;
    QString m_externalPath;
    int m_accessState = 6;
    dialogs::ExternalMode m_mode = dialogs::ExternalMode::None;
    bool m_followName = false;
    bool m_settingFilename = false;
    bool m_allLocked = false;
    // The file-held fields are locked (the custom-property buttons with them).
    bool m_fileFieldsLocked = false;
    dialogs::CustomPropertiesEditor* m_customEditor = nullptr;
};
