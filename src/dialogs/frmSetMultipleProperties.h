#pragma once
// What the three Set Multiple Properties windows share: the section as a tree with check
// boxes (ticking the root, the section or a folder ticks everything below it), the
// three-state boxes with their click counter, the export settings, OK's walk and the bulk
// delete. Each kind's window adds its own fields.
#include "dialogs/MultiObjectWalk.h"
#include "dialogs/PropertyForm.h"

#include <QString>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TransPicOCX;

namespace commoncontrols {
class ImageList;
class Node;
class TreeView;
}  // namespace commoncontrols

class frmSetMultipleProperties : public dialogs::PropertyForm {
    Q_OBJECT
public:
    commoncontrols::TreeView* tvwObjects;  // tvwTemplates, tvwComponents or tvwResources
    QMenu* mnuPropertiesPopup;
    QAction* mnuProperties;
    QPushButton* butDeselect;
    QPushButton* butSelect;
    QPushButton* butReset;
    QPushButton* butDeleteObjects;
    QCheckBox* chkIsExternal;
    TransPicOCX* picExternal;
    QLabel* labFolder;
    QLineEdit* txtExternalSource;
    QPushButton* butBrowse;
    QCheckBox* chkSubFolders;
    QLabel* labNote;
    commoncontrols::ImageList* imlMain;

    dialogs::MultiKind kind() const { return m_kind; }
    // True when the object's node is ticked; folders receives the folder names above it.
    bool IsSelected(std::int32_t lId, QStringList& folders) const;
    // The folder path of a node's full path ("" for an object directly in the section).
    static QString GetFolderPath(const QString& sPath);
    // One click of a three-state box: the click counter decides the state shown.
    void SetCheckBoxState(QCheckBox* box);
    // Ticks every descendant of the node, depth first.
    static void CheckChildren(commoncontrols::Node& node);
    // The state a three-state box applies: no value for grey.
    static std::optional<bool> TriState(const QCheckBox* box);

    // The handlers, also for tests.
    void tvwObjects_NodeCheck(commoncontrols::Node& node);
    void tvwObjects_MouseDown(int button, double x, double y);
    void butSelect_Click();
    void butDeselect_Click();
    void butReset_Click();
    void butBrowse_Click();
    void butOK_Click();
    void butDeleteObjects_Click();
    void chkIsExternal_Click();

protected:
    // name and caption are the window's; widthTwips its fixed width.
    frmSetMultipleProperties(QWidget* owner, dialogs::MultiKind kind, const char* name, const QString& caption,
                             int widthTwips, const QString& sTreeName, const QString& sExternalCaption,
                             const QString& sNote);

    // A three-state box that starts grey and goes through the click counter.
    QCheckBox* addCounterBox(QWidget* parent, const QString& name, const QString& caption);
    // A property box that leaves grey at its first click and then toggles.
    QCheckBox* addLeavingGreyBox(QWidget* parent, const QString& name, const QString& caption);
    static void setGrey(QCheckBox* box);
    // Places Reset under the fields at resetLeft (twips).
    void placeReset(int resetLeft);
    // Places the export settings, their top-left corner given in twips.
    void placeExportSettings(QWidget* parent, int left, int top);

    void Form_Load() override;

    // The kind's own part.
    virtual void PrepareFields() {}
    virtual void ResetFields() {}
    // The kind's checks before the export folder's; false stops OK.
    virtual bool CheckFields() { return true; }
    virtual dialogs::MultiValues Values() const;
    // After a complete walk, before the window closes.
    virtual void AfterWalk(const QString& report) { (void)report; }

private:
    void FillTree();
    void mnuProperties_Click();
    void lockExportControls(bool locked);

    dialogs::MultiKind m_kind;
    bool m_settingState = false;  // the dialog itself sets a box
    commoncontrols::Node* m_contextNode = nullptr;
};
