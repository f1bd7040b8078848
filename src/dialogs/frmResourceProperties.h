#pragma once
// The properties of one resource: its name, tooltip, picture (stored in the project database
// or only linked as a file) and its external resource file. SetProperties opens a fresh window
// on the row and answers whether nothing was applied.
#include "dialogs/ResourceChanges.h"
#include "dialogs/PropertyForm.h"
#include "store/ResourceFileRecord.h"

#include <QByteArray>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TransPicOCX;

namespace commoncontrols {
class ImageList;
}
namespace dao {
class Recordset;
}
namespace platform::pictures {
class AnimatedPicture;
class ScrollContainer;
}  // namespace platform::pictures
namespace vellumkit {
class VellumFileName;
}

class frmResourceProperties : public dialogs::PropertyForm {
    Q_OBJECT
public:
    explicit frmResourceProperties(QWidget* owner = nullptr);
    // A window on the row of that id, loaded from it when first shown; SetProperties runs one
    // modally under this run's edit lock.
    frmResourceProperties(std::int32_t lId, dao::Recordset& objRecordset, bool bReadOnly, bool bNew,
                          QWidget* owner = nullptr);
    ~frmResourceProperties() override;

    // True when nothing was applied (Cancel, the close box, or no row of that id, which opens
    // no window); false when OK stored the changes, the cursor still on the row. bNew tells a
    // row just made for this dialog: its name then follows the first picture chosen.
    static bool SetProperties(std::int32_t lId, dao::Recordset& objRecordset, bool bReadOnly, bool bNew);

    static constexpr int kHelpContext = 250;

    QTabWidget* tabGeneral;
    QLineEdit* txtName;
    QLineEdit* txtTooltip;
    QGroupBox* fraImage;
    QRadioButton* optInProject;
    TransPicOCX* picResource;
    QPushButton* butSetImage;
    QRadioButton* optLink;
    TransPicOCX* picResourceLinked;
    QLineEdit* txtLink;
    QPushButton* butBrowseLink;
    QFrame* contResource;
    platform::pictures::ScrollContainer* scResource;
    platform::pictures::AnimatedPicture* picGif;
    QCheckBox* chkIsExternal;
    TransPicOCX* picExternal;
    QLineEdit* txtExternalSource;
    QPushButton* butBrowse;
    QLabel* labAccessRights;
    commoncontrols::ImageList* imlMain;

    // The kept texts and picture data.
    const QString& typeText() const { return m_type; }
    const QString& locationText() const { return m_location; }
    const QByteArray& storedData() const { return m_stored; }
    const QByteArray& linkedData() const { return m_linked; }

    void SetLockedState();
    void LockReadOnlyFields();
    void UnlockReadOnlyFields();
    void LockAll();
    bool SetExternalObjectInfo(const ResourceFileRecord& eExternalObject, const QString& sExternalFile, bool bUpdateName);
    void SetImageLocation(bool bImageIsExternal);
    QByteArray GetLinkImage(const vellumkit::VellumFileName& objFile);
    void ShowPreview();
    void SetOKButton();

protected:
    void Form_Load() override;

private:
    void loadFromRow();
    void chkIsExternal_Click();
    void butSetImage_Click();
    void butBrowseLink_Click();
    void followName(const QString& file);
    void butBrowse_Click();
    void butOK_Click();
    dialogs::ResourceEntries entries() const;

    std::int32_t m_id = 0;
    dao::Recordset* m_rs = nullptr;
    bool m_readOnly = false;
    bool m_locked = false;
    bool m_new = false;
    bool m_applied = false;
    bool m_allLocked = false;
    bool m_fileFieldsLocked = false;
    QString m_nameAtLoad;
    QString m_externalAtLoad;
    QByteArray m_stored;
    QByteArray m_linked;
    QString m_type;
    QString m_location;
    QString m_comment;
    QString m_commentRTF;
    ResourceFileRecord m_record;
    QString m_fullPath;
    int m_accessState = 6;
    dialogs::ExternalMode m_mode = dialogs::ExternalMode::None;
};
