#pragma once
// "Import Wizard": brings into the open project the objects of another project (chosen in
// the object picker), documents from disk as templates, or images from disk as resources.
// Its first page chooses the road; the window closes after a finished import and on Cancel,
// and every start shows fresh pages.
#include "platform/ui/Form.h"
#include "projectwizards/FileImports.h"
#include "projectwizards/ObjectPicker.h"

#include <QString>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace commoncontrols {
class ImageList;
class Node;
class TreeView;
}  // namespace commoncontrols
namespace platform::pictures {
class AnimatedPicture;
class ScrollContainer;
}  // namespace platform::pictures
namespace platform::shell {
class ShellCombo;
class ShellList;
}  // namespace platform::shell
namespace wizardframe {
class Wizard;
struct NextClickArgs;
struct PageShownArgs;
}  // namespace wizardframe

namespace projectwizards {

class IWizardsHost;

class frmWizardImport : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmWizardImport(IWizardsHost& host, QWidget* parent = nullptr);
    ~frmWizardImport() override;

    // Shows the wizard modally: the renamed-objects list of an import of objects, "" when the
    // wizard was cancelled or nothing was renamed.
    static QString Start(IWizardsHost& host);

    wizardframe::Wizard* Wizard1;
    commoncontrols::ImageList* ImageList1;
    // "page1"
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QFrame* Frame1;
    QRadioButton* optProject;
    QRadioButton* optResources;
    QRadioButton* optDocuments;
    // "page3"
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label16;
    QLineEdit* txtProject;
    QPushButton* butBrowseProject;
    QLabel* Label11;
    QRadioButton* optKeepReference;
    QRadioButton* optCopyIt;
    QLabel* Label22;
    QRadioButton* optAddProfiles;
    QRadioButton* optDoNotImportProfile;
    QLabel* Label12;
    QRadioButton* optCopyPalette;
    QRadioButton* optImportCustomPalette;
    // "page4"
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label13;
    PickerControls picker;
    // "page6"
    QLabel* Label20;
    QLabel* Label27;
    QLabel* Label21;
    QLabel* Label30;
    platform::shell::ShellCombo* ptcmbFolders;
    platform::shell::ShellList* ptDocs;
    QLabel* Label23;
    QComboBox* cmbDocFilter;
    // "page7"
    QLabel* Label24;
    QLabel* Label25;
    commoncontrols::TreeView* tvwTemplateFolders;
    QCheckBox* chkDocImportFolderLayout;
    QLabel* Label28;
    QRadioButton* optDocUseFolderLocation;
    QRadioButton* optDocSameServerLocation;
    QLineEdit* txtServerLocation;
    QCheckBox* chkWrap;
    QLineEdit* txtWrapChars;
    QLabel* Label14;
    // "page2"
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label31;
    platform::shell::ShellCombo* ptcmbResources;
    platform::shell::ShellList* ptResources;
    QFrame* contResource;
    platform::pictures::ScrollContainer* scrlResource;
    platform::pictures::AnimatedPicture* gifImportResource;
    // "page8"
    QLabel* Label7;
    QLabel* Label8;
    commoncontrols::TreeView* tvwResourcesFolders;
    QCheckBox* chkResImportFolderLayout;
    QLabel* Label29;
    QRadioButton* optInProject;
    QRadioButton* optLink;
    QLabel* picResource2;
    QLabel* picResourceLinked;
    // "page9"
    QLabel* Label32;
    QLabel* labImportTitle1;
    QProgressBar* pbProgress;
    QTimer* Timer1;

    ObjectPicker& Picker() { return *m_picker; }
    const QString& Result() const { return sResult; }

protected:
    void Form_Load() override;

private slots:
    void Wizard1_NextClick(wizardframe::NextClickArgs& args);
    void Wizard1_PageShown(wizardframe::PageShownArgs& args);
    void Wizard1_FinishClick(const QString& currentPage);
    void Wizard1_CancelClick();
    void Wizard1_HelpClick();
    void butBrowseProject_Click();
    void optRoad_Click();
    void Timer1_Timer();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void importObjects();
    void ImportDocuments();
    void ImportImages();
    // The folder tree of a road: the root, the section and the project's folders.
    void fillFolderTree(commoncontrols::TreeView& tree, const QString& section, const QString& caption,
                        const QString& image, const QString& prefix, bool templates);
    void folderNodeClick(commoncontrols::Node& node);
    static std::int32_t targetFolderId(commoncontrols::TreeView& tree);
    static bool ItemsSelected(platform::shell::ShellList& list);
    static QStringList selectedPaths(platform::shell::ShellList& list);
    FileRoadProgress progress();

    IWizardsHost& m_host;
    std::unique_ptr<ObjectPicker> m_picker;
    QString sResult;
    // The import of objects ran: a second Finish only closes the window.
    bool m_imported = false;
    // The window was closed while a road let events through: no further row is written.
    bool m_closed = false;
    FileCollection m_files;
    ImportEntries objDocuments;
    ImportEntries objImages;
    int objPreviewItem = -1;
};

}  // namespace projectwizards
