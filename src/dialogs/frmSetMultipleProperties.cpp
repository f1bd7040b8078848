/*
 * Builds the common window for changing many project objects at once and handles its clicks. The
 * constructor creates the widgets, derived constructors then move the export settings into place,
 * and Form_Load fills the tree and calls PrepareFields. Ticks are kept in the tree nodes alone;
 * IsSelected reads them back when the walk or the bulk delete asks about an id. OK runs
 * CheckFields, Values, CheckExportFolder, the walk, AfterWalk and finish in that order and stops
 * at the first refusal. The external box decides whether the folder controls can be used.
 */
#include "dialogs/frmSetMultipleProperties.h"

#include "dialogs/MultiObjectRules.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/TransPicOCX.h"
#include "mainwindow/frmGetPath.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/GlobalRoutines.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"
#include "tree/IPropertyDialogs.h"
#include "tree/TreeBuilder.h"
#include "tree/TreeHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using platform::ui::Twips;
using namespace platform::ui;
using dialogs::MultiKind;

namespace {

// Returns the widget it was given, so that creating, naming and storing it fit in one expression.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
// Call it only inside a catch block: elsewhere std::current_exception() holds no exception to
// describe.
QString describeCurrent() { return platform::errorFromException(std::current_exception()).description(); }
const QString kTag = QStringLiteral("Tag");

}  // namespace

// The help context is looked up with the kind parameter, because the base class is built before
// m_kind has its value. Virtual hooks such as PrepareFields are not called from here, since the
// derived part does not exist yet; Form_Load calls that one.
frmSetMultipleProperties::frmSetMultipleProperties(QWidget* owner, MultiKind kind, const char* name,
                                                   const QString& caption, int widthTwips, const QString& sTreeName,
                                                   const QString& sExternalCaption, const QString& sNote)
    : PropertyForm(name, caption, dialogs::KindInfo(kind).helpContext, widthTwips, 6240, owner), m_kind(kind) {
    imlMain = named(new commoncontrols::ImageList(this), "imlMain");
    // The list must be filled here, because derived constructors fetch their pictures from it
    // right after this constructor returns.
    mainwindow::MainImages::Fill(*imlMain);

    tvwObjects = new commoncontrols::TreeView(this);
    tvwObjects->setObjectName(sTreeName);
    tvwObjects->setCheckboxes(true);
    tvwObjects->setPathSeparator(QStringLiteral("\\"));
    Twips::setGeometryTwips(tvwObjects, 120, 120, 3495, 5055);
    mnuPropertiesPopup = named(new QMenu(QStringLiteral("PropertiesPopup"), this), "mnuPropertiesPopup");
    mnuProperties = named(mnuPropertiesPopup->addAction(QStringLiteral("Properties")), "mnuProperties");

    butDeselect = named(new QPushButton(QStringLiteral("&Deselect All Children"), this), "butDeselect");
    Twips::setGeometryTwips(butDeselect, 120, 5280, 2175, 375);
    butSelect = named(new QPushButton(QStringLiteral("Select All &Children"), this), "butSelect");
    // The button stays hidden, but its handler is still in use: tvwObjects_NodeCheck calls it to
    // tick a whole branch.
    butSelect->setVisible(false);
    butReset = named(new QPushButton(QStringLiteral("Reset &Fields"), this), "butReset");
    butReset->setToolTip(QStringLiteral("Reset all the fields on this window"));
    butDeleteObjects = named(new QPushButton(QStringLiteral("Delete objetcs"), this), "butDeleteObjects");
    // Hidden until Form_Load has looked at the application settings.
    butDeleteObjects->setVisible(false);

    // Its own Click runs the counter first.
    chkIsExternal = named(new QCheckBox(sExternalCaption, this), "chkIsExternal");
    setGrey(chkIsExternal);
    picExternal = named(new TransPicOCX(this), "picExternal");
    labFolder = named(new QLabel(QStringLiteral("Folder"), this), "labFolder");
    txtExternalSource = named(new QLineEdit(this), "txtExternalSource");
    butBrowse = named(new QPushButton(QStringLiteral("..."), this), "butBrowse");
    chkSubFolders =
        named(new QCheckBox(QStringLiteral("&Create sub folder for folders in Project Tree"), this), "chkSubFolders");
    chkSubFolders->setChecked(true);
    labNote = named(new QLabel(sNote, this), "labNote");
    labNote->setVisible(false);
    // Matches the grey starting state of the external box. It touches the folder field, the browse
    // button, the sub folder box and the note, so it has to come after their creation.
    lockExportControls(true);

    Twips::setGeometryTwips(butDeleteObjects, 120, 5760, 2175, 375);
    // Leaves room for three buttons of 1245 twips, two gaps of 120 and a right margin of 135. With
    // a width of 8880 the row starts at 8880 - 3735 - 240 - 135 = 4770.
    createButtons(widthTwips - 3 * 1245 - 2 * 120 - 135, 5760, 1245, 120);

    connect(tvwObjects, &commoncontrols::TreeView::NodeCheck, this,
            [this](commoncontrols::Node& node) { tvwObjects_NodeCheck(node); });
    connect(tvwObjects, &commoncontrols::TreeView::MouseDown, this,
            [this](int button, int, double x, double y) { tvwObjects_MouseDown(button, x, y); });
    connect(mnuProperties, &QAction::triggered, this, [this] { mnuProperties_Click(); });
    connect(butDeselect, &QPushButton::clicked, this, [this] { butDeselect_Click(); });
    connect(butSelect, &QPushButton::clicked, this, [this] { butSelect_Click(); });
    connect(butReset, &QPushButton::clicked, this, [this] { butReset_Click(); });
    connect(butDeleteObjects, &QPushButton::clicked, this, [this] { butDeleteObjects_Click(); });
    connect(chkIsExternal, &QCheckBox::clicked, this, [this] { chkIsExternal_Click(); });
    connect(butBrowse, &QPushButton::clicked, this, [this] { butBrowse_Click(); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
}

// The new box has no Tag yet, which SetCheckBoxState reads as a count of 0 at the first click.
QCheckBox* frmSetMultipleProperties::addCounterBox(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
    // Listens to clicked, which setCheckState does not emit, so setting the state from code does
    // not advance the counter.
    connect(box, &QCheckBox::clicked, this, [this, box] { SetCheckBoxState(box); });
    return box;
}

QCheckBox* frmSetMultipleProperties::addLeavingGreyBox(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    setGrey(box);
    // The box's own toggle leaves grey for ticked; from then on it toggles in two states.
    connect(box, &QCheckBox::clicked, this, [box] { box->setTristate(false); });
    return box;
}

// Switching the third state on again matters for boxes from addLeavingGreyBox, whose click handler
// turns it off. After this call such a box behaves as new: its next click leaves grey once more.
void frmSetMultipleProperties::setGrey(QCheckBox* box) {
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
}

std::optional<bool> frmSetMultipleProperties::TriState(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked: return true;
    case Qt::Unchecked: return false;
    default: return std::nullopt;
    }
}

// Derived windows call this from their constructors to move the export controls to a page or keep
// them on the window itself. Positions are relative to the given parent, and the block reaches
// down to top + 1635, where the note ends.
void frmSetMultipleProperties::placeExportSettings(QWidget* parent, int left, int top) {
    for (QWidget* w : std::initializer_list<QWidget*>{chkIsExternal, picExternal, labFolder, txtExternalSource,
                                                      butBrowse, chkSubFolders, labNote})
        w->setParent(parent);
    Twips::setGeometryTwips(chkIsExternal, left, top, 4455, 255);
    // The picture covers the strip from left + 240 to left + 480 inside the check box; the leading
    // spaces in the caption keep the text clear of it.
    Twips::setGeometryTwips(picExternal, left + 240, top, 240, 240);
    Twips::setGeometryTwips(labFolder, left + 240, top + 360, 1200, 255);
    Twips::setGeometryTwips(txtExternalSource, left + 240, top + 600, 3735, 315);
    Twips::setGeometryTwips(butBrowse, left + 4035, top + 600, 375, 315);
    Twips::setGeometryTwips(chkSubFolders, left + 240, top + 1020, 4215, 255);
    Twips::setGeometryTwips(labNote, left + 240, top + 1380, 4455, 255);
    // Keeps the picture on top of the check box it overlaps.
    picExternal->raise();
}

void frmSetMultipleProperties::placeReset(int resetLeft) {
    Twips::setGeometryTwips(butReset, resetLeft, 5280, 1600, 375);
}

// The tree is filled before PrepareFields, so a derived window finds it in place. FillTree reports
// its own exceptions, so the window still opens when filling fails.
void frmSetMultipleProperties::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    // Without application settings the delete button stays hidden.
    butDeleteObjects->setVisible(objApplicationSettings && objApplicationSettings->bShowDeleteButton);
    FillTree();
    // The menu entry is usable only if a property dialog is served for this kind;
    // mnuProperties_Click asks again before it opens one.
    mnuProperties->setEnabled(
        tree::servesPropertyDialog(m_kind == MultiKind::Templates    ? tree::IPropertyDialogs::Entry::Template
                                   : m_kind == MultiKind::Components ? tree::IPropertyDialogs::Entry::Component
                                                                     : tree::IPropertyDialogs::Entry::Resource));
    PrepareFields();
}

// Drawing is switched off while nodes are added and switched on again on both the normal and the
// failing path; otherwise the tree would stay frozen after an error. Nodes added before a failure
// are not removed.
void frmSetMultipleProperties::FillTree() {
    const dialogs::MultiKindInfo& info = dialogs::KindInfo(m_kind);
    try {
        tvwObjects->setImageList(imlMain);
        tree::SetRedraw(tvwObjects, false);
        tree::ClearTree(*tvwObjects, false);
        auto& project = GlobalRoutines::projectObject();
        // The key "project" is what tvwObjects_NodeCheck compares with to recognise the root.
        auto root = tvwObjects->Add(QString(), commoncontrols::tvwLast, QStringLiteral("project"),
                                    project.ProjectFile().FileName(), QStringLiteral("project"));
        root->setBold(true);
        tree::FillOptions options;
        options.bCalledElsewhere = true;
        std::int32_t gauge = 0;
        switch (m_kind) {
        case MultiKind::Templates: tree::FillTemplates(*tvwObjects, project, options, gauge, false, nullptr); break;
        case MultiKind::Components: tree::FillComponents(*tvwObjects, true, project, options, gauge, nullptr); break;
        case MultiKind::Resources: tree::FillResources(*tvwObjects, project, options, gauge, nullptr); break;
        }
        // A missing section node is no error; the selection is then simply not set here.
        if (auto* section = tvwObjects->find(info.sectionKey)) tvwObjects->setSelectedItem(section);
        tree::SortTree(*tvwObjects, false);
        tree::CollapseProjectTree(*tvwObjects);
        tree::SetRedraw(tvwObjects, true);
    } catch (const std::exception&) {
        tree::SetRedraw(tvwObjects, true);
        modShared::ShowOperationError(QStringLiteral("An error occurred while filling the Project Tree."),
                                      describeCurrent());
    }
}

// Only the object's own tick counts; the folders above are named whether or not they are ticked
// themselves. An unknown id, an unticked node and an exception all give false.
bool frmSetMultipleProperties::IsSelected(std::int32_t lId, QStringList& folders) const {
    // Cleared first, so that a list reused for several ids does not carry names over from the
    // previous one.
    folders.clear();
    try {
        const dialogs::MultiKindInfo& info = dialogs::KindInfo(m_kind);
        const commoncontrols::Node* node = tvwObjects->find(info.objectPrefix + QString::number(lId));
        if (!node || !node->Checked()) return false;
        // The folder nodes above it, one name each (a name may hold the path separator).
        for (const commoncontrols::Node* up = node->Parent(); up && up->Key().startsWith(info.folderPrefix);
             up = up->Parent())
            folders.prepend(up->Text());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A failure gives the same empty string as an object without a folder, so callers can't tell the
// two apart.
QString frmSetMultipleProperties::GetFolderPath(const QString& sPath) {
    try {
        return dialogs::FolderPathOfFullPath(sPath);
    } catch (const std::exception&) {
        return {};
    }
}

// Qt has already toggled the box when clicked arrives. The count kept in the Tag property
// therefore decides, not the state on screen, and the result overwrites what Qt chose.
void frmSetMultipleProperties::SetCheckBoxState(QCheckBox* box) {
    if (m_settingState) return;
    m_settingState = true;
    // A missing or non-numeric Tag converts to 0.
    const int counter = dialogs::NextClickCounter(box->property("Tag").toString().toInt());
    box->setProperty("Tag", QString::number(counter));
    switch (dialogs::StateOfClickCounter(counter)) {
    case 0: box->setCheckState(Qt::Unchecked); break;
    case 1: box->setCheckState(Qt::Checked); break;
    default: box->setCheckState(Qt::PartiallyChecked); break;
    }
    m_settingState = false;
}

// Leaves the node itself alone; butSelect_Click ticks that one.
void frmSetMultipleProperties::CheckChildren(commoncontrols::Node& node) {
    for (commoncontrols::Node* child : node.childNodes()) {
        child->setChecked(true);
        CheckChildren(*child);
    }
}

// Only ticking spreads downwards. Unticking a folder returns at once and leaves its children as
// they are; butDeselect_Click is the way to clear a branch.
void frmSetMultipleProperties::tvwObjects_NodeCheck(commoncontrols::Node& node) {
    if (!node.Checked()) return;
    const QString& key = node.Key();
    if (key == QLatin1String("project") || key == dialogs::KindInfo(m_kind).sectionKey ||
        key.startsWith(QLatin1String("map"))) {
        // butSelect_Click works on the selected node, so the ticked one has to be selected first.
        tvwObjects->setSelectedItem(&node);
        butSelect_Click();
    }
}

// Works on the selection and does nothing without one. An exception is swallowed, and nodes ticked
// before it stay ticked.
void frmSetMultipleProperties::butSelect_Click() {
    try {
        commoncontrols::Node* node = tvwObjects->SelectedItem();
        if (!node) return;
        node->setChecked(true);
        CheckChildren(*node);
        node->EnsureVisible();
    } catch (const std::exception&) {
    }
}

void frmSetMultipleProperties::butDeselect_Click() {
    try {
        commoncontrols::Node* node = tvwObjects->SelectedItem();
        if (!node) return;
        // Clears below the selected node first and then the node itself, so the branch does not
        // keep a ticked parent.
        tree::SetChildrenChecked(*node, false);
        node->setChecked(false);
    } catch (const std::exception&) {
    }
}

// Opens the menu only for button value 2 over an object node; the root, section and folders have
// no properties here.
void frmSetMultipleProperties::tvwObjects_MouseDown(int button, double x, double y) {
    commoncontrols::Node* node = tvwObjects->HitTest(x, y);
    if (button != 2 || !node || !node->Key().startsWith(dialogs::KindInfo(m_kind).objectPrefix)) return;
    // Stored before the menu opens, because mnuProperties_Click has no other way to know which
    // node was meant.
    m_contextNode = node;
    tvwObjects->setSelectedItem(node);
    PopupMenu(*mnuPropertiesPopup);
}

void frmSetMultipleProperties::mnuProperties_Click() {
    if (!m_contextNode) return;
    auto* dialogs = tree::propertyDialogs();
    // Skips the first four characters of the key, so it relies on object prefixes of exactly that
    // length: four characters followed by 27 give 27.
    const std::int32_t id = m_contextNode->Key().mid(4).toInt();
    try {
        auto& project = GlobalRoutines::projectObject();
        using Entry = tree::IPropertyDialogs::Entry;
        switch (m_kind) {
        case MultiKind::Templates:
            // The dialogs pointer is used only after this check has confirmed that the entry is
            // served.
            if (tree::servesPropertyDialog(Entry::Template))
                dialogs->SetTemplateProperties(id, *project.TemplatesLookup(), true);
            break;
        case MultiKind::Components:
            if (tree::servesPropertyDialog(Entry::Component))
                dialogs->SetComponentProperties(id, *project.ComponentsLookup(), true);
            break;
        case MultiKind::Resources:
            if (tree::servesPropertyDialog(Entry::Resource))
                dialogs->SetResourceProperties(id, *project.ResourcesLookup(), true, false);
            break;
        }
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
    }
}

// The note about objects that are already external is shown only while exporting is possible. The
// external box itself is never locked here.
void frmSetMultipleProperties::lockExportControls(bool locked) {
    if (locked)
        GlobalRoutines::LockTextControl(txtExternalSource);
    else
        GlobalRoutines::UnlockTextControl(txtExternalSource);
    butBrowse->setEnabled(!locked);
    chkSubFolders->setEnabled(!locked);
    labNote->setVisible(!locked);
}

void frmSetMultipleProperties::chkIsExternal_Click() {
    // The counter must run first: the lock below depends on the state it settles on. Only ticked
    // unlocks the folder controls; unticked and grey both lock them.
    SetCheckBoxState(chkIsExternal);
    lockExportControls(chkIsExternal->checkState() != Qt::Checked);
}

void frmSetMultipleProperties::butBrowse_Click() {
    vellumkit::VellumUtility::HourglassOn();
    const QString start =
        txtExternalSource->text().isEmpty() ? objApplicationSettings->LastFileDialogDir() : txtExternalSource->text();
    const QString chosen = frmGetPath::GetPath(start);
    vellumkit::VellumUtility::HourglassOff();
    // An empty path leaves the old folder in the field.
    if (chosen.isEmpty()) return;
    // Set before the folder is remembered in the settings, so a failure to store it does not lose
    // the choice.
    txtExternalSource->setText(chosen);
    try {
        objApplicationSettings->setLastFileDialogDir(chosen);
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
    }
}

// Goes through the click handler instead of setting the box directly, so that Tag, shown state and
// locks change together. The kind's own fields follow in ResetFields.
void frmSetMultipleProperties::butReset_Click() {
    chkIsExternal->setProperty("Tag", QStringLiteral("2"));
    chkIsExternal_Click();
    ResetFields();
}

// Derived windows call this first and add their own fields to the result. A grey external box
// gives no value, and the folder text is passed on even while its field is locked.
dialogs::MultiValues frmSetMultipleProperties::Values() const {
    dialogs::MultiValues values;
    values.external = TriState(chkIsExternal);
    values.exportFolder = txtExternalSource->text();
    values.subFolders = chkSubFolders->isChecked();
    return values;
}

// The values are read once, before the walk, so the whole walk uses the same set. An incomplete
// walk leaves the window open with its ticks and fields for another try.
void frmSetMultipleProperties::butOK_Click() {
    if (!CheckFields()) return;
    const dialogs::MultiValues values = Values();
    if (!dialogs::CheckExportFolder(values)) return;
    // Blocks input while the walk runs, since IsSelected reads the ticks live from the tree.
    setEnabled(false);
    QString report;
    const bool completed = dialogs::ApplyMultipleProperties(
        m_kind, values, [this](std::int32_t id, QStringList& folders) { return IsSelected(id, folders); }, report);
    // Enabled again before the result is tested, otherwise a window that stays open could not be
    // used.
    setEnabled(true);
    if (!completed) return;
    AfterWalk(report);
    finish(QStringLiteral("OK"));
}

// Uses the same ticks as OK but skips the field checks, so what is typed in the fields has no
// influence. The window stays open when the deletion reports false.
void frmSetMultipleProperties::butDeleteObjects_Click() {
    if (!dialogs::DeleteMultipleObjects(
            m_kind, [this](std::int32_t id, QStringList& folders) { return IsSelected(id, folders); }))
        return;
    finish(QStringLiteral("OK"));
}
