/*
 * Runs a modal import dialog with three separate roads from page1: objects of another project
 * (page3, then page4), images (page2, then page8) and documents (page6, then page7). The
 * constructor builds the controls of all pages, Form_Load fills the folder trees and file lists,
 * Wizard1_NextClick picks the following page and Wizard1_FinishClick starts the import that
 * belongs to the last page of the road. The two file roads collect the user's choices into a
 * struct and hand it to a free function, which reports back through the callbacks made by
 * progress(). The objects road works through m_picker, which must have opened the source project
 * before its tree can be filled. Two flags tie the steps together: m_closed tells a running import
 * that the window has gone, and m_imported keeps a second Finish from importing the objects twice.
 */
#include "projectwizards/frmWizardImport.h"

#include "databases/WizardParts.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineProject.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/pictures/ScrollContainer.h"
#include "platform/shell/ShellCombo.h"
#include "platform/shell/ShellList.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "projectwizards/IWizardsHost.h"
#include "projectwizards/ImportFunctions.h"
#include "projectwizards/frmImportOverwrite.h"
#include "store/GlobalRoutines.h"
#include "store/ObjectContent.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"
#include "tree/TreeBuilder.h"
#include "wizardframe/Wizard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace projectwizards {

namespace {

using databases::place;
using platform::ui::Twips;

// The help topic shared by the wizard's Help button and the F1 key, since both end in
// Wizard1_HelpClick.
constexpr int kHelpContext = 70;
// Window size in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so 8295 by 6270 becomes
// 553 by 418 pixels. Wizard1 is placed with the same two numbers and so covers the whole window.
constexpr int kWidth = 8295, kHeight = 6270;

void warn(const QString& text) {
    platform::ui::MsgBox(text, platform::ui::mb::Exclamation, platform::ui::ProductTitle());
}

// Takes an exception_ptr, so that a catch (...) block can pass std::current_exception() and get a
// text without knowing the type that was thrown.
QString describe(std::exception_ptr failure) { return platform::errorFromException(failure).description(); }

// Qt makes radio buttons exclusive among those with the same parent, and most of the wizard's
// options are created directly on Wizard1. Without a group for each question, answering one would
// clear the answer to another. The group belongs to owner and is deleted with it. The three
// buttons on Frame1 need no group, because the frame is their own parent.
QButtonGroup* group(QObject* owner, std::initializer_list<QRadioButton*> buttons) {
    auto* g = new QButtonGroup(owner);
    for (QRadioButton* b : buttons) g->addButton(b);
    return g;
}

// Returns the label it was given, so the call can be nested inside place().
QLabel* wrapped(QLabel* label) {
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

// Builds the controls of every page at once, then shares them out over the pages, and connects the
// signals last. Because the presets are made before the connections, they run none of the
// handlers; whatever a handler would have done for a preset has to be done by hand at the end.
frmWizardImport::frmWizardImport(IWizardsHost& host, QWidget* parent) : Form(parent), m_host(host) {
    setObjectName(QStringLiteral("frmWizardImport"));
    setWindowTitle(QStringLiteral("Import Wizard"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    setFixedSize(Twips::toPxX(kWidth, this), Twips::toPxY(kHeight, this));
    // The object name given to this list is the one DesignWizardPages receives below, so the two
    // strings must stay the same.
    ImageList1 = databases::MakeWizardImages(*this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));

    Wizard1 = place(new wizardframe::Wizard(this), "Wizard1", 0, 0, kWidth, kHeight);
    QWidget* w = Wizard1;

    // "page1": the road.
    Label1 = place(new QLabel(QStringLiteral("Import wizard"), w), "Label1", 2400, 120, 5700, 300);
    Label2 = place(wrapped(new QLabel(QStringLiteral("This wizard helps you import foreign objects."), w)), "Label2", 2400,
                   540, 5700, 450);
    Label3 = place(new QLabel(QStringLiteral("What do you want to import?"), w), "Label3", 2400, 1140, 5700, 285);
    Frame1 = place(new QFrame(w), "Frame1", 2400, 1440, 5700, 1260);
    optProject = place(new QRadioButton(QStringLiteral("Ob&jects from another Lumivarde project"), Frame1), "optProject",
                       120, 120, 5400, 315);
    optResources = place(new QRadioButton(QStringLiteral("Images (resources)"), Frame1), "optResources", 120, 480, 5400, 315);
    optDocuments =
        place(new QRadioButton(QStringLiteral("Documents (html, asp etc.)"), Frame1), "optDocuments", 120, 840, 5400, 315);
    // setChecked emits toggled but not clicked, so this preset does not run optRoad_Click.
    optProject->setChecked(true);

    // "page3": the source project and what comes with its objects.
    Label9 = place(new QLabel(QStringLiteral("Objects from another project"), w), "Label9", 120, 120, 8000, 300);
    Label10 = place(wrapped(new QLabel(QStringLiteral("Importing from another project means selecting a project first, and "
                                                      "then one or more of its objects."),
                                       w)),
                    "Label10", 120, 480, 8000, 450);
    Label16 = place(new QLabel(QStringLiteral("Select the project"), w), "Label16", 120, 1020, 8000, 285);
    // butBrowseProject_Click writes the path here and turns Next on along with it.
    // StartImportProject reads the text when the user leaves page3.
    txtProject = place(new QLineEdit(w), "txtProject", 120, 1320, 7560, 315);
    GlobalRoutines::LockTextControl(txtProject);
    butBrowseProject = place(new QPushButton(QStringLiteral("..."), w), "butBrowseProject", 7740, 1320, 420, 315);
    Label11 = place(wrapped(new QLabel(QStringLiteral("Do you want to make a copy of imported Microsoft Access databases, "
                                                      "or do you want the references maintained?"),
                                       w)),
                    "Label11", 120, 1800, 8000, 450);
    optKeepReference =
        place(new QRadioButton(QStringLiteral("&Maintain the references"), w), "optKeepReference", 240, 2280, 7800, 285);
    optCopyIt = place(new QRadioButton(QStringLiteral("Cop&y databases to its project location."), w), "optCopyIt", 240,
                      2580, 7800, 285);
    Label22 = place(wrapped(new QLabel(QStringLiteral("Do you want to import the profiles as well? This will delete all "
                                                      "currently existing profiles!"),
                                       w)),
                    "Label22", 120, 3000, 8000, 450);
    optAddProfiles = place(new QRadioButton(QStringLiteral("Ye&s"), w), "optAddProfiles", 240, 3480, 1200, 285);
    optDoNotImportProfile = place(new QRadioButton(QStringLiteral("N&o"), w), "optDoNotImportProfile", 1560, 3480, 1200, 285);
    Label12 = place(new QLabel(QStringLiteral("Do you want to import the custom palette too?"), w), "Label12", 120, 3900,
                    8000, 285);
    optCopyPalette = place(new QRadioButton(QStringLiteral("Y&es"), w), "optCopyPalette", 240, 4200, 1200, 285);
    // This is the No answer, whatever its name suggests. importObjects reads only optCopyPalette,
    // so this button matters just by clearing the other one.
    optImportCustomPalette = place(new QRadioButton(QStringLiteral("No"), w), "optImportCustomPalette", 1560, 4200, 1200, 285);
    group(this, {optKeepReference, optCopyIt});
    group(this, {optAddProfiles, optDoNotImportProfile});
    group(this, {optCopyPalette, optImportCustomPalette});
    // The presets are the answers that bring in the least: references are kept, and neither
    // profiles nor palette are taken over. A profile import replaces the existing profiles, so it
    // has to be chosen on purpose.
    optKeepReference->setChecked(true);
    optDoNotImportProfile->setChecked(true);
    optImportCustomPalette->setChecked(true);

    // "page4": the object picker.
    Label17 = place(new QLabel(QStringLiteral("Select the objects"), w), "Label17", 2400, 120, 5700, 300);
    Label18 = place(wrapped(new QLabel(QStringLiteral("In the Project Tree below, select the objects you want to import."), w)),
                    "Label18", 2400, 420, 5700, 285);
    Label13 = place(wrapped(new QLabel(QStringLiteral("Note that selecting an object automatically includes all objects it is "
                                                      "related to."),
                                       w)),
                    "Label13", 2400, 720, 5700, 450);
    QFont bold = Label13->font();
    bold.setBold(true);
    Label13->setFont(bold);
    // The picker makes its own controls on Wizard1, and this window only gives them their places.
    // rtxtComments and picResource get the same rectangle, so only one of them can be seen at a
    // time.
    picker = ObjectPicker::MakeControls(w, PickerKind::Import);
    place(picker.tvwPredefinedProject, "tvwPredefinedProject", 2400, 1200, 3060, 3540);
    place(picker.rtxtComments, "rtxtComments", 5520, 1200, 2640, 3540);
    place(picker.picResource, "picResource", 5520, 1200, 2640, 3540);
    place(picker.chkDependent, "chkDependent", 2400, 4830, 2880, 315);
    place(picker.butSearch, "butSearch", 5520, 4800, 1140, 345);
    place(picker.butLaunchRepository, "butLaunchRepository", 6720, 4800, 1440, 345);

    // "page6": the documents.
    Label20 = place(new QLabel(QStringLiteral("Import documents"), w), "Label20", 2400, 120, 5700, 300);
    Label27 = place(new QLabel(QStringLiteral("File selection"), w), "Label27", 2400, 480, 5700, 285);
    Label21 = place(new QLabel(QStringLiteral("Select the files and folders you wish to import"), w), "Label21", 2400, 780,
                    5700, 285);
    Label30 = place(new QLabel(QStringLiteral("Look in"), w), "Label30", 2400, 1150, 700, 285);
    ptcmbFolders = place(new platform::shell::ShellCombo(w), "ptcmbFolders", 3120, 1110, 5040, 315);
    ptDocs = place(new platform::shell::ShellList(w), "ptDocs", 2400, 1500, 5760, 2760);
    Label23 = place(new QLabel(QStringLiteral("Filter"), w), "Label23", 2400, 4410, 700, 285);
    cmbDocFilter = place(new QComboBox(w), "cmbDocFilter", 3120, 4370, 5040, 315);
    cmbDocFilter->setEditable(true);
    // Each entry is a list of patterns separated by semicolons. Filling an empty combo box selects
    // its first entry, \"*.*\", so the wanted starting text has to be set after this call.
    cmbDocFilter->addItems({QStringLiteral("*.*"), QStringLiteral("*.html;*.htm;*.css"),
                            QStringLiteral("*.html;*.htm;*.asp;*.jsp;*.css"), QStringLiteral("*.txt")});
    cmbDocFilter->setEditText(QStringLiteral("*.html;*.htm;*.asp;*.jsp;*.css"));

    // "page7": where the documents go.
    Label24 = place(new QLabel(QStringLiteral("Additional import options"), w), "Label24", 2400, 120, 5700, 300);
    Label25 = place(wrapped(new QLabel(QStringLiteral("Where do the imported documents have to be stored in the Project "
                                                      "Database?"),
                                       w)),
                    "Label25", 2400, 480, 5760, 450);
    tvwTemplateFolders = place(new commoncontrols::TreeView(w), "tvwTemplateFolders", 2400, 960, 5760, 1620);
    chkDocImportFolderLayout =
        place(new QCheckBox(QStringLiteral("Import folder layout"), w), "chkDocImportFolderLayout", 2400, 2640, 5760, 285);
    chkDocImportFolderLayout->setChecked(true);
    Label28 = place(wrapped(new QLabel(QStringLiteral("Each document will be turned into a template. What should the server "
                                                      "location be (the folder where in each template will be published)?"),
                                       w)),
                    "Label28", 2400, 3000, 5760, 450);
    optDocUseFolderLocation = place(new QRadioButton(QStringLiteral("Use folder location of each file"), w),
                                    "optDocUseFolderLocation", 2520, 3480, 5640, 285);
    optDocSameServerLocation =
        place(new QRadioButton(QStringLiteral("Everything will be published to the same folder: "), w),
              "optDocSameServerLocation", 2520, 3780, 3600, 285);
    txtServerLocation = place(new QLineEdit(w), "txtServerLocation", 6120, 3760, 2040, 315);
    // Keeps the choice of server location apart from the other radio buttons on Wizard1.
    // optDocUseFolderLocation is the one that is read later; when it is off, txtServerLocation is
    // meant to apply.
    group(this, {optDocUseFolderLocation, optDocSameServerLocation});
    optDocUseFolderLocation->setChecked(true);
    chkWrap = place(new QCheckBox(QStringLiteral("&Wrap lines in the code to"), w), "chkWrap", 2400, 4230, 2640, 285);
    txtWrapChars = place(new QLineEdit(QStringLiteral("80"), w), "txtWrapChars", 5040, 4210, 600, 315);
    txtWrapChars->setAlignment(Qt::AlignRight);
    // The key presses of this box go through eventFilter first, which lets digits through and
    // holds back other printable characters.
    txtWrapChars->installEventFilter(this);
    Label14 = place(new QLabel(QStringLiteral("characters"), w), "Label14", 5700, 4240, 1500, 285);

    // "page2": the images.
    Label4 = place(new QLabel(QStringLiteral("Import images (resources)"), w), "Label4", 120, 120, 8000, 300);
    Label5 = place(new QLabel(QStringLiteral("File selection"), w), "Label5", 120, 480, 8000, 285);
    Label6 = place(new QLabel(QStringLiteral("Select the files and folders you wish to import"), w), "Label6", 120, 780,
                   8000, 285);
    Label31 = place(new QLabel(QStringLiteral("Look in"), w), "Label31", 120, 1150, 700, 285);
    ptcmbResources = place(new platform::shell::ShellCombo(w), "ptcmbResources", 840, 1110, 7320, 315);
    ptResources = place(new platform::shell::ShellList(w), "ptResources", 120, 1500, 4800, 3300);
    contResource = place(new QFrame(w), "contResource", 5040, 1500, 3120, 3300);
    contResource->setFrameShape(QFrame::StyledPanel);
    scrlResource = new platform::pictures::ScrollContainer(contResource);
    scrlResource->setObjectName(QStringLiteral("scrlResource"));
    auto* previewLayout = new QVBoxLayout(contResource);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(scrlResource);
    // The picture is a child of the scroll container's canvas and not of the container itself, so
    // that it moves with the canvas when the user scrolls.
    gifImportResource = new platform::pictures::AnimatedPicture(scrlResource->Canvas());
    gifImportResource->setObjectName(QStringLiteral("gifImportResource"));

    // "page8": where the images go and how.
    Label7 = place(new QLabel(QStringLiteral("Additional import options"), w), "Label7", 2400, 120, 5700, 300);
    Label8 = place(new QLabel(QStringLiteral("In which folder do the resources have to be stored?"), w), "Label8", 2400, 480,
                   5760, 285);
    tvwResourcesFolders = place(new commoncontrols::TreeView(w), "tvwResourcesFolders", 2400, 800, 5760, 2000);
    chkResImportFolderLayout =
        place(new QCheckBox(QStringLiteral("Import folder layout"), w), "chkResImportFolderLayout", 2400, 2880, 5760, 285);
    chkResImportFolderLayout->setChecked(true);
    Label29 = place(new QLabel(QStringLiteral("Where do you want to store each resource?"), w), "Label29", 2400, 3300, 5760,
                    285);
    optInProject = place(new QRadioButton(QStringLiteral("       &Store image in the Project Database"), w), "optInProject",
                         2520, 3600, 5640, 315);
    optLink = place(new QRadioButton(QStringLiteral("       &Maintain only the link to the image file"), w), "optLink", 2520,
                    3960, 5640, 315);
    // Image storage is a question of its own, so it gets its own group. ImportImages reads only
    // optLink; when that is off, the image goes into the project database.
    group(this, {optInProject, optLink});
    optInProject->setChecked(true);
    // Small pictures over the start of each option's caption; a click on one chooses it.
    picResource2 = place(new QLabel(w), "picResource2", 2760, 3630, 300, 255);
    picResourceLinked = place(new QLabel(w), "picResourceLinked", 2760, 3990, 300, 255);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse button release on these
    // two pictures.
    for (QLabel* pic : {picResource2, picResourceLinked}) pic->installEventFilter(this);
    // The host may have no image list, and the list may lack a picture. In both cases the label
    // just stays empty and the option beside it works as before.
    if (commoncontrols::ImageList* images = m_host.MainImages()) {
        if (images->contains(QStringLiteral("resource"))) picResource2->setPixmap(images->Picture(QStringLiteral("resource")));
        // Falls back to the ordinary resource picture when the list has none for linked images.
        const QString linked = images->contains(QStringLiteral("resourcelinked")) ? QStringLiteral("resourcelinked")
                                                                                   : QStringLiteral("resource");
        if (images->contains(linked)) picResourceLinked->setPixmap(images->Picture(linked));
    }

    // "page9": the progress of the documents and images roads.
    Label32 = place(new QLabel(QStringLiteral("Importing in progess..."), w), "Label32", 120, 120, 8000, 300);
    labImportTitle1 = place(new QLabel(QStringLiteral("Importing objects. Please wait..."), w), "labImportTitle1", 120, 600,
                            8000, 285);
    pbProgress = place(new QProgressBar(w), "pbProgress", 120, 1000, 8040, 300);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // One shot of 100 ms after the last start. Starting a running timer begins the wait anew, so
    // when the focus runs over items 3, 4 and 5 at 30 ms apart, only item 5 is read from disk and
    // shown.
    Timer1->setSingleShot(true);

    for (QLabel* heading : {Label1, Label9, Label17, Label20, Label24, Label4, Label7, Label32})
        databases::MakeHeading(heading);

    const QString none = QStringLiteral("");
    const QString wiz = QStringLiteral("wiz");
    // The page keys given here are the ones that Wizard1_NextClick, Wizard1_PageShown,
    // Wizard1_FinishClick and progress() compare or ask for, so a key must be changed in all of
    // them together. The order of the rows is not the order the user sees: page1 leads to page6,
    // page2 or page3. A control added above also has to be put into the list of its page.
    databases::DesignWizardPages(
        *Wizard1, QStringLiteral("ImageList1"),
        {{QStringLiteral("page1"), QStringLiteral("Introduction"), wiz, false, false, {Label1, Label2, Label3, Frame1}},
         {QStringLiteral("page6"), QStringLiteral("Documents"), wiz, false, false,
          {Label20, Label27, Label21, Label30, ptcmbFolders, ptDocs, Label23, cmbDocFilter}},
         {QStringLiteral("page7"), QStringLiteral("Documents2"), wiz, false, true,
          {Label24, Label25, tvwTemplateFolders, chkDocImportFolderLayout, Label28, optDocUseFolderLocation,
           optDocSameServerLocation, txtServerLocation, chkWrap, txtWrapChars, Label14}},
         {QStringLiteral("page2"), QStringLiteral("Resources1"), none, false, false,
          {Label4, Label5, Label6, Label31, ptcmbResources, ptResources, contResource}},
         {QStringLiteral("page8"), QStringLiteral("Resources2"), wiz, false, true,
          {Label7, Label8, tvwResourcesFolders, chkResImportFolderLayout, Label29, optInProject, optLink, picResource2,
           picResourceLinked}},
         {QStringLiteral("page3"), QStringLiteral("Import from project"), none, false, true,
          {Label9, Label10, Label16, txtProject, butBrowseProject, Label11, optKeepReference, optCopyIt, Label22,
           optAddProfiles, optDoNotImportProfile, Label12, optCopyPalette, optImportCustomPalette}},
         {QStringLiteral("page4"), QStringLiteral("Select objects"), wiz, true, true,
          {Label17, Label18, Label13, picker.tvwPredefinedProject, picker.rtxtComments, picker.picResource,
           picker.chkDependent, picker.butSearch, picker.butLaunchRepository}},
         {QStringLiteral("page9"), QStringLiteral("Gauge"), none, false, true, {Label32, labImportTitle1, pbProgress}}});

    // Made once the picker's controls exist, and before the NodeChecked connection below, which
    // needs the object.
    m_picker = std::make_unique<ObjectPicker>(PickerKind::Import, picker, m_host.MainImages());

    connect(Wizard1, &wizardframe::Wizard::NextClick, this, &frmWizardImport::Wizard1_NextClick);
    connect(Wizard1, &wizardframe::Wizard::PageShown, this, &frmWizardImport::Wizard1_PageShown);
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, &frmWizardImport::Wizard1_FinishClick);
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, &frmWizardImport::Wizard1_CancelClick);
    connect(Wizard1, &wizardframe::Wizard::HelpClick, this, &frmWizardImport::Wizard1_HelpClick);
    connect(butBrowseProject, &QPushButton::clicked, this, &frmWizardImport::butBrowseProject_Click);
    connect(optProject, &QRadioButton::clicked, this, &frmWizardImport::optRoad_Click);
    connect(optDocuments, &QRadioButton::clicked, this, &frmWizardImport::optRoad_Click);
    connect(optResources, &QRadioButton::clicked, this, &frmWizardImport::optRoad_Click);
    connect(cmbDocFilter, &QComboBox::editTextChanged, this, [this](const QString& text) { ptDocs->setFileFilter(text); });
    // Choosing the entry whose text is already in the box changes no text and so emits no
    // editTextChanged. This second connection applies the filter in that case too.
    connect(cmbDocFilter, qOverload<int>(&QComboBox::activated), this,
            [this](int) { ptDocs->setFileFilter(cmbDocFilter->currentText()); });
    connect(tvwTemplateFolders, &commoncontrols::TreeView::NodeClick, this, &frmWizardImport::folderNodeClick);
    connect(tvwResourcesFolders, &commoncontrols::TreeView::NodeClick, this, &frmWizardImport::folderNodeClick);
    // Only notes the item and starts the wait; Timer1_Timer does the loading. Reading each file
    // right here would make moving through the list as slow as the largest image.
    connect(ptResources, &platform::shell::ShellList::ItemFocused, this, [this](int index) {
        objPreviewItem = index;
        Timer1->start();
    });
    connect(Timer1, &QTimer::timeout, this, &frmWizardImport::Timer1_Timer);
    // Set however the dialog ends. The yield callback and ImportImages read it, because an import
    // that lets events run can find its own window closed halfway.
    connect(this, &QDialog::finished, this, [this] { m_closed = true; });
    // Finish on the object page is turned on by the first tick in the tree, as without a selection
    // there is nothing to import.
    connect(m_picker.get(), &ObjectPicker::NodeChecked, this, [this] { Wizard1->setFinishEnabled(true); });
    // F1 gives the same help as the Help button. The lambda returns true for that key alone and
    // false for the others, which it leaves untouched.
    databases::PreviewKeys(*this, [this](int keyCode, int) {
        if (keyCode != platform::ui::vbKey::F1) return false;
        Wizard1_HelpClick();
        return true;
    });
    // The starting filter was put into the combo box before its signals were connected, so the
    // list has not heard of it and is told here.
    ptDocs->setFileFilter(cmbDocFilter->currentText());
    ptDocs->setMultiSelect(true);
    ptDocs->setView(platform::shell::ShellList::ListView::Details);
    // The images page has no filter box, so these two patterns stay in force. ImportImages also
    // hands them on with the chosen paths.
    ptResources->setFileFilter(QStringLiteral("*.gif;*.jpg"));
    ptResources->setMultiSelect(true);
    ptResources->setView(platform::shell::ShellList::ListView::Details);
}

frmWizardImport::~frmWizardImport() = default;

// The dialog lives on the stack, and sResult is read after showModal has returned, while the
// object still exists. The text is filled by the objects road alone: the file roads leave it as it
// was, and Cancel clears it.
QString frmWizardImport::Start(IWizardsHost& host) {
    frmWizardImport dlg(host, platform::ui::activeOwner());
    dlg.showModal();
    return dlg.sResult;
}

// Fills what depends on the open project and the saved settings. The two trees differ in section,
// key prefix and folder source, and each is filled in a tryStep of its own.
void frmWizardImport::Form_Load() {
    platform::tryStep([&] { vellumkit::VellumUtility::PrepareForm(this); });
    // The picker may have made this control, but it has no place on any page here, so it is hidden
    // where it exists.
    if (picker.picGif) picker.picGif->setVisible(false);
    platform::tryStep([&] {
        fillFolderTree(*tvwTemplateFolders, QStringLiteral("templates"), QStringLiteral("Templates"),
                       QStringLiteral("templates"), QStringLiteral("mapt"), true);
    });
    platform::tryStep([&] {
        fillFolderTree(*tvwResourcesFolders, QStringLiteral("resources"), QStringLiteral("Resources"),
                       QStringLiteral("resources"), QStringLiteral("mapp"), false);
    });
    // Both file lists start in the folder used last, which the browse button and the two file
    // roads save. Without a settings object they are given an empty path.
    const QString folder = objApplicationSettings ? objApplicationSettings->LastFileDialogDir() : QString();
    ptDocs->setCurrentFolder(folder);
    ptResources->setCurrentFolder(folder);
    // Ties each \"Look in\" box to the file list on its own page.
    ptcmbFolders->setList(ptDocs);
    ptcmbResources->setList(ptResources);
}

// Builds one tree: a root with the key \"project\", the section node below it, and the folders
// under that with keys starting with prefix. The prefix has to be four characters long and begin
// with \"map\", because targetFolderId relies on both. A project must be open, since objProject()
// is used without a test.
void frmWizardImport::fillFolderTree(commoncontrols::TreeView& tree, const QString& section, const QString& caption,
                                     const QString& image, const QString& prefix, bool templates) {
    auto& project = *GlobalRoutines::objProject();
    tree.setImageList(m_host.MainImages());
    auto root = tree.Add(QString(), commoncontrols::tvwLast, QStringLiteral("project"), project.ProjectFile().FileName(),
                         QStringLiteral("project"));
    root->setExpanded(true);
    auto folders = templates ? project.TemplateFoldersLookup() : project.ResourceFoldersLookup();
    tree::PlaceFoldersInTree(tree, *folders, section, QStringLiteral("project"), prefix, caption, image, nullptr);
    if (commoncontrols::Node* node = tree.find(section)) node->setBold(false);
    root->setExpanded(true);
}

// Serves both trees. The root stands for the project itself and cannot take files, so Finish goes
// off there. The section node is accepted, and targetFolderId turns it into 0.
void frmWizardImport::folderNodeClick(commoncontrols::Node& node) {
    Wizard1->setFinishEnabled(node.Key() != QLatin1String("project"));
}

// Reads the folder number out of the selected node's key. \"mapt12\" starts with \"map\", mid(4)
// leaves \"12\", and the result is 12. The section key \"templates\" does not start that way and
// gives 0, and so does a tree without a selection.
std::int32_t frmWizardImport::targetFolderId(commoncontrols::TreeView& tree) {
    const commoncontrols::Node* node = tree.SelectedItem();
    if (!node || !node->Key().startsWith(QLatin1String("map"))) return 0;
    return node->Key().mid(4).toInt();
}

// Stops at the first selected item; an empty list gives false. Wizard1_NextClick uses it to hold
// the user on the file page until something is chosen.
bool frmWizardImport::ItemsSelected(platform::shell::ShellList& list) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.ItemSelected(i)) return true;
    return false;
}

// Collects the paths in the order of the list, not in the order of selection. Folders can be among
// them, so the import functions also get the current folder and the filter.
QStringList frmWizardImport::selectedPaths(platform::shell::ShellList& list) {
    QStringList paths;
    for (int i = 0; i < list.Count(); ++i)
        if (list.ItemSelected(i)) paths << list.ItemPath(i);
    return paths;
}

// Watches the wrap length box and the two option pictures. Returning true swallows an event, and
// whatever is not decided here goes on to the base class.
bool frmWizardImport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtWrapChars && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Digits and backspace only; keys that type nothing (arrows, Delete) move as ever.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
        // Control keys carry no text or an unprintable character, so they pass before the digit
        // test below, which would otherwise swallow them. Enter had to be dealt with earlier,
        // because its text is unprintable as well and it would have gone on to the dialog.
        if (key->key() == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint()) return false;
        // The value is true for keys to swallow: \"7\" gives false and reaches the box, \"a\"
        // gives true and is dropped.
        return !(text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9');
    }
    // The release is not swallowed but goes on to the base class below. Checking one option clears
    // the other through their button group.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == picResource2) optInProject->setChecked(true);
        if (watched == picResourceLinked) optLink->setChecked(true);
    }
    return Form::eventFilter(watched, event);
}

// Loads the preview for the item noted last. The index is tested again because the list may have
// moved to another folder, with fewer items, during the wait.
void frmWizardImport::Timer1_Timer() {
    Timer1->stop();
    if (objPreviewItem < 0 || objPreviewItem >= ptResources->Count()) return;
    const QString path = ptResources->ItemPath(objPreviewItem);
    // Stays empty for a folder or a file that cannot be opened. The picture is then hidden further
    // down, so that no earlier image remains on view beside the wrong item.
    QByteArray data;
    platform::tryStep([&] {
        if (QFileInfo(path).isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) data = file.readAll();
        }
    });
    MiscInterfaceFunctions::ShowResource(nullptr, *gifImportResource, scrlResource, data, QString());
    gifImportResource->setVisible(!data.isEmpty());
}

// clicked also comes from a button that is already chosen, so clicking the preset optProject turns
// Next on as well.
void frmWizardImport::optRoad_Click() { Wizard1->setNextEnabled(true); }

// HowToStart writes the chosen path into file. With any result other than 1 the earlier path and
// the state of Next stay as they were. The project is not opened here but when the user presses
// Next.
void frmWizardImport::butBrowseProject_Click() {
    QString file;
    if (m_host.HowToStart(file, false) != 1) return;
    const vellumkit::VellumFileName chosen(file);
    if (objApplicationSettings) objApplicationSettings->setLastFileDialogDir(chosen.Folder());
    txtProject->setText(chosen.FullPath());
    Wizard1->setNextEnabled(true);
}

// Decides where Next leads by writing NextPageKey, or keeps the user on the page by setting
// Cancel. Pages without a branch here leave args unchanged.
void frmWizardImport::Wizard1_NextClick(wizardframe::NextClickArgs& args) {
    if (args.CurrentPage == QLatin1String("page1")) {
        if (optProject->isChecked()) args.NextPageKey = QStringLiteral("page3");
        else if (optResources->isChecked()) args.NextPageKey = QStringLiteral("page2");
        else if (optDocuments->isChecked()) args.NextPageKey = QStringLiteral("page6");
        return;
    }
    // The two file pages follow the same rule and differ only in their list and in the page that
    // comes next.
    if (args.CurrentPage == QLatin1String("page6") || args.CurrentPage == QLatin1String("page2")) {
        const bool documents = args.CurrentPage == QLatin1String("page6");
        if (!ItemsSelected(documents ? *ptDocs : *ptResources)) {
            platform::ui::MsgBox(QStringLiteral("Select one or more files and/or folders first"),
                                 platform::ui::mb::Information, platform::ui::ProductTitle());
            args.Cancel = true;
            return;
        }
        args.NextPageKey = documents ? QStringLiteral("page7") : QStringLiteral("page8");
        return;
    }
    if (args.CurrentPage == QLatin1String("page3")) {
        // Opening the source comes first, since the tree and the relations of the picker are
        // filled from it. If it fails, the user stays on page3 and can choose another project.
        if (!m_picker->StartImportProject(txtProject->text())) {
            args.Cancel = true;
            return;
        }
        m_picker->FillRepository();
        m_picker->InitRelationships();
        args.NextPageKey = QStringLiteral("page4");
    }
}

void frmWizardImport::Wizard1_PageShown(wizardframe::PageShownArgs& args) {
    // The project page offers Next only once a project was chosen on this showing: Back from
    // the picker finds it off again, as on its first showing.
    if (args.CurrentPage == QLatin1String("page4") || args.CurrentPage == QLatin1String("page3"))
        Wizard1->setNextEnabled(false);
    // These pages end their road, so Next is off and Finish depends on the tree. A selection made
    // earlier is still there when the user comes back, and is judged again by the same rule as in
    // folderNodeClick. With nothing selected, Finish is left as it is.
    if (args.CurrentPage == QLatin1String("page7") || args.CurrentPage == QLatin1String("page8")) {
        Wizard1->setNextEnabled(false);
        commoncontrols::TreeView* tree =
            args.CurrentPage == QLatin1String("page7") ? tvwTemplateFolders : tvwResourcesFolders;
        if (const commoncontrols::Node* node = tree->SelectedItem())
            Wizard1->setFinishEnabled(node->Key() != QLatin1String("project"));
    }
}

// Only the last page of each road has an import behind it; for other pages nothing happens.
void frmWizardImport::Wizard1_FinishClick(const QString& currentPage) {
    if (currentPage == QLatin1String("page4")) importObjects();
    else if (currentPage == QLatin1String("page7")) ImportDocuments();
    else if (currentPage == QLatin1String("page8")) ImportImages();
}

// Makes the callbacks through which the free import functions drive this window. They capture
// this, so they must not be used after the dialog is gone.
FileRoadProgress frmWizardImport::progress() {
    FileRoadProgress p;
    // Called with the number of steps before the work starts. It shows the gauge page and turns
    // off Cancel, Back and Finish, so that none of them can be pressed while an import is running.
    p.begin = [this](int maximum) {
        Wizard1->ShowPage(QStringLiteral("page9"));
        Wizard1->setCancelEnabled(false);
        Wizard1->setBackEnabled(false);
        Wizard1->setFinishEnabled(false);
        pbProgress->setRange(0, maximum);
        pbProgress->setValue(0);
    };
    // Held at the maximum: with a range of 10, the tenth step gives 10 and an eleventh leaves it
    // there.
    p.step = [this] { pbProgress->setValue(std::min(pbProgress->value() + 1, pbProgress->maximum())); };
    // Lets the window repaint and react between two items. The answer is false once the dialog has
    // been closed, which asks the import to stop.
    p.yield = [this] {
        QApplication::processEvents();
        return !m_closed;
    };
    return p;
}

// Collects the choices of page6 and page7 and starts the document import. The free function has
// the same name, so it is called with its namespace; a plain ImportDocuments would find this
// member instead.
void frmWizardImport::ImportDocuments() {
    DocumentChoices choices;
    choices.files = {selectedPaths(*ptDocs), ptDocs->CurrentFolder(), ptDocs->FileFilter()};
    choices.targetFolderId = targetFolderId(*tvwTemplateFolders);
    choices.mirrorFolders = chkDocImportFolderLayout->isChecked();
    choices.useFolderLocation = optDocUseFolderLocation->isChecked();
    choices.serverLocation = txtServerLocation->text();
    choices.wrap = chkWrap->isChecked();
    // The wrap length is passed as a pair of functions and not as a value, so the import reads the
    // box at the moment it needs the number and can also write a text back into it.
    choices.wrapChars = [this] { return txtWrapChars->text(); };
    choices.setWrapChars = [this](const QString& text) { txtWrapChars->setText(text); };
    FileRoadProgress p = progress();
    // Documents are written without a pause.
    p.yield = nullptr;
    // On false the window stays open and the folder is not saved. No events are let through
    // between documents, so m_closed needs no test here, unlike in ImportImages.
    if (!projectwizards::ImportDocuments(*GlobalRoutines::objProject(), m_files, objDocuments, choices, p)) return;
    if (objApplicationSettings) objApplicationSettings->setLastFileDialogDir(ptDocs->CurrentFolder());
    unload(QDialog::Accepted);
}

// The same pattern for page2 and page8, but with the yield callback kept, so the user can close
// the window while images are coming in.
void frmWizardImport::ImportImages() {
    ImageChoices choices;
    choices.files = {selectedPaths(*ptResources), ptResources->CurrentFolder(), ptResources->FileFilter()};
    choices.targetFolderId = targetFolderId(*tvwResourcesFolders);
    choices.mirrorFolders = chkResImportFolderLayout->isChecked();
    choices.link = optLink->isChecked();
    const bool done = projectwizards::ImportImages(*GlobalRoutines::objProject(), m_files, objImages, choices, progress());
    // Even a finished import may have seen its window close during the last yield. unload must
    // then not be called for a dialog that has already ended.
    if (!done || m_closed) return;
    if (objApplicationSettings) objApplicationSettings->setLastFileDialogDir(ptResources->CurrentFolder());
    unload(QDialog::Accepted);
}

// Works in two layers. The inner try covers the import itself, and an error there still leads on
// to the refresh. The outer one covers the preparation and the refresh, and m_imported tells the
// two apart: before it is set, an error leaves the window open for another attempt.
void frmWizardImport::importObjects() {
    try {
        if (!m_imported) {
            // Without a source the throw goes to the outer catch, which shows the message and
            // returns, as m_imported is still false.
            lvengine::EngineProject* source = m_picker->SourceProject();
            if (!source) throw platform::Error(platform::err::Internal, QStringLiteral("frmWizardImport"),
                                               QStringLiteral("No project to import from is open."));
            const classImportSelection selection = m_picker->GetSelectedItems();
            // Declared before import, which is built on it, so it is also destroyed after it.
            WindowImportQuestion question;
            ImportFunctions import(question);
            // From here on the objects are in the project: whatever follows, this window
            // closes with their list, and a second Finish never imports them again.
            m_imported = true;
            try {
                // Each question is passed on as the state of its Yes or copy button; the opposite
                // buttons are not read. The returned text becomes the result of Start.
                sResult = import.ImportObjects(*source, *GlobalRoutines::objProject(), selection, optCopyIt->isChecked(),
                                               optCopyPalette->isChecked(), optAddProfiles->isChecked(), true);
            } catch (...) {
                // What came in before the error stays, with the list of the names it was given.
                sResult = import.RenamedObjects();
                warn(QStringLiteral("The import was ended by an error: ") + describe(std::current_exception()));
            }
        }
        // Noted after the import but before EditRefresh, so that the same profile can be chosen
        // again once the refresh is done.
        const QString profile = GlobalRoutines::objProject()->CurrentProfile();
        m_host.EditRefresh();
        auto& project = *GlobalRoutines::objProject();
        // A profile import may have taken the old current profile away: the imported one stays.
        if (project.IsOpen() && project.Profiles().ProfileExists(profile)) project.setCurrentProfile(profile);
        // Comes after the current profile has been put back, so that the host fills its list with
        // the final state.
        m_host.FillProfiles();
    } catch (...) {
        warn(QStringLiteral("An error occurred.\r\n") + describe(std::current_exception()));
        // If EditRefresh fails after a successful import, the user sees the message, but the
        // window still closes as accepted and Start returns the list in sResult.
        if (!m_imported) return;
    }
    unload(QDialog::Accepted);
}

// Clears the result first, so Start returns an empty text after a cancel.
void frmWizardImport::Wizard1_CancelClick() {
    sResult.clear();
    unload(QDialog::Rejected);
}

void frmWizardImport::Wizard1_HelpClick() { modShared::ShowHelp(kHelpContext, this); }

}  // namespace projectwizards
