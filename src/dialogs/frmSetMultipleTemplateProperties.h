#pragma once
// Set Multiple Template Properties: the publication and syntax properties and the custom
// properties of every ticked template at once, their export to template object files and
// back, and the bulk delete. Templates whose folder forces their location are reported.
#include "dialogs/frmSetMultipleProperties.h"
#include "platform/engine/EngineParameterList.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QTabWidget;

namespace commoncontrols {
class ListView;
}
namespace dialogs {
class CustomPropertiesEditor;
}

class frmSetMultipleTemplateProperties : public frmSetMultipleProperties {
    Q_OBJECT
public:
    explicit frmSetMultipleTemplateProperties(QWidget* owner = nullptr);
    static void Show();

    commoncontrols::TreeView* tvwTemplates;
    QTabWidget* tabProperties;
    QGroupBox* fraType;
    QRadioButton* optTypeNormal;  // optType(0)
    QRadioButton* optTypeServer;  // optType(1)
    TransPicOCX* Picture1;
    TransPicOCX* Picture2;
    QCheckBox* chkIsSecure;
    QGroupBox* fraStorage;
    QLabel* labServerPrefix;
    QComboBox* cmbServerLocation;
    QLineEdit* txtFilename;
    QGroupBox* fraExtension;
    QRadioButton* optExtensionDefault;  // optExtension(0)
    QRadioButton* optExtensionOther;    // optExtension(1)
    QLineEdit* txtExtension;
    QCheckBox* chkAddParameters;
    QCheckBox* chkTabs;
    QCheckBox* chkExpose;
    QComboBox* cmbDefaultSyntax;
    commoncontrols::ListView* lvwIdentifiers;
    QPushButton* butAdd;
    QPushButton* butEdit;
    QPushButton* butDelete;
    QPushButton* butImport;
    QCheckBox* chkRemoveExisting;

    lvengine::EngineParameterList& customProperties() { return m_customProperties; }
    void FillLocations();
    void FillCustomProperties();
    void LockExtension();
    void UnlockExtension();
    void SetExternalPicture();
    void optType_Click();

protected:
    void PrepareFields() override;
    void ResetFields() override;
    bool CheckFields() override;
    dialogs::MultiValues Values() const override;
    void AfterWalk(const QString& report) override;

private:
    static void clearOptions(QButtonGroup* group);

    QButtonGroup* m_typeGroup;
    QButtonGroup* m_extensionGroup;
    lvengine::EngineParameterList m_customProperties;
    dialogs::CustomPropertiesEditor* m_customEditor;
};
