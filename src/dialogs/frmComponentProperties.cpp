/*
 * Builds the property window for one component row, fills it, and hands the entries to
 * ApplyComponentEntries on OK. SetProperties opens the window modally inside OpenUnderEditLock.
 * Form_Load then reads the row through loadFromRow, which takes the text options, syntax and
 * resources from the external object file when that file can be read, and from the row otherwise.
 * m_link holds the external file's path, mode and record, and m_accessState its access, which
 * together with the check box decide which fields are locked. A read-only opening ends in LockAll,
 * after which the unlocking paths do nothing. The recordset is a shared cursor, so the code seeks
 * the row by id before it reads fields.
 */
#include "dialogs/frmComponentProperties.h"

#include "store/GlobalRoutines.h"
#include "dialogs/ObjectEditLock.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/ExternalFiles.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"
#include "store/ResourceGrid.h"
#include "store/modShared.h"
#include "tree/NameRule.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

namespace MIF = MiscInterfaceFunctions;
using dialogs::ExternalMode;
using platform::ui::Twips;
using namespace platform::ui;

namespace {

// Row count the resources page is created with; loading later calls FitResourceRows with the
// number needed for the text at hand.
constexpr int kResourceRows = 500;

// These helpers read whatever row the cursor stands on, so a successful seek has to come first.
QString field(dao::Recordset& rs, const char* name) { return rs.Fields(QString::fromLatin1(name)).AsText(); }
bool flag(dao::Recordset& rs, const char* name) { return rs.Fields(QString::fromLatin1(name)).AsBool(); }
// Works only inside a catch block, because std::current_exception is null elsewhere.
QString describeCurrent() { return platform::errorFromException(std::current_exception()).description(); }

}  // namespace

// Creates and wires the controls without reading a row. m_rs stays null here, and loadFromRow
// dereferences it, so a window meant to be shown on a component goes through the constructor that
// takes the recordset.
frmComponentProperties::frmComponentProperties(QWidget* owner)
    : PropertyForm("frmComponentProperties", QStringLiteral("Component Properties"), kHelpContext, 7680, 6600, owner) {
    imlMain = new commoncontrols::ImageList(this);
    imlMain->setObjectName(QStringLiteral("imlMain"));
    // The list must be filled before a picture is asked for by key, as happens for
    // componentexternal further down.
    mainwindow::MainImages::Fill(*imlMain);

    tabProperties = named(new QTabWidget(this), "tabProperties");
    Twips::setGeometryTwips(tabProperties, 120, 120, 7440, 4560);
    auto* general = new QWidget;
    auto* resources = new QWidget;
    tabProperties->addTab(general, QStringLiteral("&General"));
    tabProperties->addTab(resources, QStringLiteral("Re&sources"));

    auto* labName = named(new QLabel(QStringLiteral("Name"), general), "labName");
    Twips::setGeometryTwips(labName, 120, 240, 1200, 255);
    txtComponentName = named(new QLineEdit(general), "txtComponentName");
    setNameBox(txtComponentName);
    Twips::setGeometryTwips(txtComponentName, 1440, 210, 5760, 315);
    platform::ui::RefuseCharacters(txtComponentName, tree::NameCharacterList());
    auto* labSyntax = named(new QLabel(QStringLiteral("Default syntax"), general), "labDefaultSyntax");
    Twips::setGeometryTwips(labSyntax, 120, 720, 1300, 255);
    cmbDefaultSyntax = named(new QComboBox(general), "cmbDefaultSyntax");
    Twips::setGeometryTwips(cmbDefaultSyntax, 1440, 690, 2400, 315);
    dialogs::FillSyntaxList(cmbDefaultSyntax);
    chkRemoveTabsAndLinefeeds =
        named(new QCheckBox(QStringLiteral("&Remove tabs and linefeeds"), general), "chkRemoveTabsAndLinefeeds");
    Twips::setGeometryTwips(chkRemoveTabsAndLinefeeds, 120, 1200, 3600, 255);
    chkVisibleInDebug = named(new QCheckBox(QStringLiteral("&Include in debug information"), general), "chkVisibleInDebug");
    Twips::setGeometryTwips(chkVisibleInDebug, 120, 1560, 3600, 255);
    // Hidden, yet still loaded from the row and returned by entries(), so the stored flag goes
    // back unchanged on OK.
    chkVisibleInDebug->setVisible(false);

    const dialogs::ResourcesPage page = dialogs::CreateResourcesPage(resources, 3000, kResourceRows);
    ssResources = page.ssResources;
    butAddResources = page.butAddResources;
    butRemoveRow = page.butRemoveRow;

    // Given the window and not a page as its parent, so the external file controls don't belong to
    // either tab.
    const dialogs::ExternalRow row = dialogs::CreateExternalRow(this, 4800);
    chkIsExternal = row.chkIsExternal;
    picExternal = row.picExternal;
    txtExternalSource = row.txtExternalSource;
    butBrowse = row.butBrowse;
    labAccessRights = row.labAccessRights;
    picExternal->setTransPicture(imlMain->Picture(QStringLiteral("componentexternal")).toImage());

    createButtons(3480, 6060, 1260, 120);

    // The signal is clicked, not toggled, so setChecked in code doesn't run the handler. Code that
    // changes the box must call chkIsExternal_Click itself.
    connect(chkIsExternal, &QCheckBox::clicked, this, [this] { chkIsExternal_Click(); });
    connect(picExternal, &TransPicOCX::Click, this, [this] {
        // The picture acts as a second place to click the check box. A disabled box therefore has
        // to block it too, and since toggle() emits no clicked signal, the handler is called by
        // hand.
        if (!chkIsExternal->isEnabled()) return;
        chkIsExternal->toggle();
        chkIsExternal_Click();
    });
    connect(butAddResources, &QPushButton::clicked, this, [this] { dialogs::PickResources(this, ssResources); });
    connect(butRemoveRow, &QPushButton::clicked, this, [this] { RemoveResource(); });
    connect(butBrowse, &QPushButton::clicked, this, [this] { butBrowse_Click(); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
}

// Keeps a pointer to the caller's recordset, which must outlive the window. The name and external
// file are noted now as the state before editing: entries() passes on the name, and
// butBrowse_Click the file. If the row is missing both stay empty, and loadFromRow raises the
// error when the window loads.
frmComponentProperties::frmComponentProperties(std::int32_t lCompId, dao::Recordset& objRecordset, bool bReadOnly,
                                               QWidget* owner)
    : frmComponentProperties(owner) {
    m_id = lCompId;
    m_rs = &objRecordset;
    m_readOnly = bReadOnly;
    // Reaches ApplyComponentEntries through entries(); a window opened for writing reports itself
    // as locked.
    m_locked = !bReadOnly;
    if (!MIF::SeekExistingRecord(objRecordset, lCompId, false)) return;
    m_nameAtLoad = field(objRecordset, "Name");
    m_externalAtLoad = field(objRecordset, "ExternalFilename");
}

frmComponentProperties::~frmComponentProperties() = default;

QString frmComponentProperties::SetProperties(std::int32_t lCompId, dao::Recordset& objRecordset, bool bReadOnly) {
    // The window follows the readOnly value given to the callback, not bReadOnly directly, so the
    // lock helper has the last word. The result is returned by value before the window is
    // destroyed.
    return dialogs::OpenUnderEditLock(objRecordset, lCompId, bReadOnly, [&](bool readOnly) {
        frmComponentProperties dialog(lCompId, objRecordset, readOnly, activeOwner());
        dialog.showModal();
        return dialog.result();
    });
}

void frmComponentProperties::Form_Load() {
    try {
        loadFromRow();
    } catch (const std::exception&) {
        // The dialog opens with what was loaded until then.
        modShared::ShowErrorBox(describeCurrent());
    }
}

// The numbered steps depend on their order: the access state precedes the locking, the grid is
// sized before it is filled, and the full lock comes last.
void frmComponentProperties::loadFromRow() {
    dao::Recordset& rs = *m_rs;
    const auto& project = *GlobalRoutines::objProject();
    vellumkit::VellumUtility::PrepareForm(this);  // 1
    // The cursor may have moved since the constructor ran, so the row is sought again before any
    // field is read.
    if (!MIF::SeekExistingRecord(rs, m_id, false)) throw platform::Error(3021, QString(), QStringLiteral("No current record."));
    txtComponentName->setText(field(rs, "Name"));  // 2
    chkVisibleInDebug->setChecked(flag(rs, "IsVisibleInDebug"));
    QString resourcesText;
    // Cleared only once a valid file record has supplied the values. An external component whose
    // file can't be read, or whose record is invalid, thus falls back to the values in the row.
    bool fromRow = true;
    if (flag(rs, "IsExternal")) {  // 3
        m_link.fullPath = field(rs, "ExternalFilename");
        MIF::ResolveProjectPath(&project, nullptr, m_link.fullPath);
        // A copy goes into the access check, so m_link.fullPath stays as resolved whatever the
        // call does with its argument.
        QString path = m_link.fullPath;
        bool isResource = false;
        m_accessState = GlobalRoutines::GetExternalAccessState(nullptr, path, isResource);
        // The box shows the path as stored in the row, while m_link.fullPath holds the resolved
        // one.
        txtExternalSource->setText(field(rs, "ExternalFilename"));
        chkIsExternal->setChecked(true);
        // setChecked emits no clicked signal, so the handler is called here. It needs
        // m_accessState and m_link.fullPath set first, because SetLockedState passes both on.
        chkIsExternal_Click();
        if (m_accessState == eaRead || m_accessState == eaReadWrite) {
            m_link.record = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(m_link.fullPath), true);
            if (m_link.record.bValid) {
                fromRow = false;
                chkRemoveTabsAndLinefeeds->setChecked(m_link.record.RemoveTabCrLf);
                // Keeps a stored number within the list: with three entries, 7 selects index 2 and
                // -1 selects index 0. The list must hold at least one entry, since std::clamp
                // needs an upper bound no lower than the lower one; the constructor fills it.
                cmbDefaultSyntax->setCurrentIndex(std::clamp(m_link.record.DefaultSyntax, 0, cmbDefaultSyntax->count() - 1));
                resourcesText = m_link.record.Resources;
            }
        }
    } else {  // 4
        chkIsExternal->setChecked(false);
        LockExternal();
    }
    if (fromRow) {  // 5
        chkRemoveTabsAndLinefeeds->setChecked(flag(rs, "RemoveTabCrLf"));
        cmbDefaultSyntax->setCurrentIndex(std::clamp(rs.Fields(QStringLiteral("DefaultSyntax")).AsLong(), 0,
                                                     int(cmbDefaultSyntax->count() - 1)));
        resourcesText = GlobalRoutines::ReadMemoField(rs.Fields(QStringLiteral("Resources")));
    }
    dialogs::SetResourceLocationHeader(ssResources, this);  // 6
    // Entries are separated by semicolons, so the rows needed are one more than the separators:
    // two semicolons give three rows, and an empty text gives one.
    dialogs::FitResourceRows(ssResources, int(resourcesText.count(QLatin1Char(';'))) + 1);  // 7
    GlobalRoutines::FillResourceGrid(*ssResources, resourcesText);
    FillLocations(ssResources);  // 8
    // Has to stay last. It sets m_allLocked, which would make the chkIsExternal_Click call above
    // return at once and leave the lock state unapplied.
    if (m_readOnly) LockAll();   // 9
}

void frmComponentProperties::chkIsExternal_Click() {
    // In a read-only window the handler must not turn Browse back on.
    if (m_allLocked) return;
    if (chkIsExternal->isChecked())
        UnLockExternal();
    else
        LockExternal();
    SetLockedState();
}

void frmComponentProperties::LockExternal() { butBrowse->setEnabled(false); }
void frmComponentProperties::UnLockExternal() { butBrowse->setEnabled(true); }

// ApplyExternalLock decides between the two callbacks from the check box, the path and the last
// known access state. Its answer replaces m_accessState, so the next call starts from it.
void frmComponentProperties::SetLockedState() {
    m_accessState = dialogs::ApplyExternalLock(chkIsExternal, labAccessRights, m_link.fullPath, false, m_accessState,
                                               [this] { LockReadOnlyFields(); }, [this] { UnlockReadOnlyFields(); });
}

// Covers the fields an external file can supply through its record, apart from the name. The name
// box and the debug flag are left alone here.
void frmComponentProperties::LockReadOnlyFields() {
    for (QWidget* w : std::initializer_list<QWidget*>{cmbDefaultSyntax, chkRemoveTabsAndLinefeeds, butAddResources, butRemoveRow})
        w->setEnabled(false);
    dialogs::LockResourceGrid(ssResources, true);
}

void frmComponentProperties::UnlockReadOnlyFields() {
    // ApplyExternalLock may ask for unlocking, but a window locked as a whole stays locked.
    if (m_allLocked) return;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbDefaultSyntax, chkRemoveTabsAndLinefeeds, butAddResources, butRemoveRow})
        w->setEnabled(true);
    dialogs::LockResourceGrid(ssResources, false);
}

// One-way: m_allLocked is not reset afterwards. OK is disabled along with the fields, while Cancel
// is not in the list and so still closes the window.
void frmComponentProperties::LockAll() {
    m_allLocked = true;
    GlobalRoutines::SetTextControlLocked(txtComponentName, true);
    GlobalRoutines::SetTextControlLocked(txtExternalSource, true);
    for (QWidget* w : std::initializer_list<QWidget*>{chkVisibleInDebug, chkRemoveTabsAndLinefeeds, chkIsExternal, picExternal,
                                                      butBrowse, cmbDefaultSyntax, butOK, butAddResources, butRemoveRow})
        w->setEnabled(false);
    dialogs::LockResourceGrid(ssResources, true);
}

void frmComponentProperties::FillLocations(platform::grid::SpreadGrid* grid) { dialogs::FillResourceLocations(grid); }
void frmComponentProperties::AddResources(const QString& sNewList) { dialogs::AddResourcesToGrid(ssResources, sNewList); }
void frmComponentProperties::RemoveResource() { dialogs::RemoveResourceRows(ssResources); }

// Runs as the callback of BrowseObjectFile and copies m_link.record into the controls, so the
// record must be filled by then. The name is replaced only after a Yes, and the question comes up
// only when the box already holds a name.
void frmComponentProperties::takeFromFileRecord() {
    chkRemoveTabsAndLinefeeds->setChecked(m_link.record.RemoveTabCrLf);
    cmbDefaultSyntax->setCurrentIndex(std::clamp(m_link.record.DefaultSyntax, 0, cmbDefaultSyntax->count() - 1));
    dialogs::FitResourceRows(ssResources, int(m_link.record.Resources.count(QLatin1Char(';'))) + 1);
    GlobalRoutines::FillResourceGrid(*ssResources, m_link.record.Resources);
    if (!txtComponentName->text().isEmpty() &&
        MsgBox(QStringLiteral("Overwrite the name with the name stored in the external component?"),
               mb::YesNo | mb::Question, ProductTitle()) == Yes)
        txtComponentName->setText(m_link.record.Name);
}

void frmComponentProperties::butBrowse_Click() {
    dialogs::BrowseObjectFile(
        this, txtExternalSource, m_externalAtLoad, txtComponentName->text() + QStringLiteral(".lmvc"),
        QStringLiteral("Components (*.lmvc)|*.lmvc|Templates (*.lmvt)|*.lmvt|Lumivarde objects (*.lmvt;*lmvc.)|*.lmvt;*lmvc"),
        true, m_link, [this] { takeFromFileRecord(); });
    // Browsing can change m_link, so the locks are worked out again for the file it now names.
    SetLockedState();
}

// Takes a snapshot by value, so ApplyComponentEntries works on data separate from the controls.
// Both the current name and the name at opening are included.
dialogs::ComponentEntries frmComponentProperties::entries() const {
    dialogs::ComponentEntries e;
    e.id = m_id;
    e.name = txtComponentName->text();
    e.nameAtLoad = m_nameAtLoad;
    e.visibleInDebug = chkVisibleInDebug->isChecked();
    e.removeTabs = chkRemoveTabsAndLinefeeds->isChecked();
    e.resources = GlobalRoutines::GetResourceGridText(*ssResources);
    e.isExternal = chkIsExternal->isChecked();
    e.externalFile = txtExternalSource->text();
    // The list index itself is the stored value, as in loading, so reordering the syntax list
    // would change the meaning of existing rows.
    e.defaultSyntax = cmbDefaultSyntax->currentIndex();
    e.mode = m_link.mode;
    e.fileRecord = m_link.record;
    e.locked = m_locked;
    return e;
}

void frmComponentProperties::butOK_Click() {
    // Kept as the fallback result in case the row can't be found again after the changes are
    // applied.
    const QString name = txtComponentName->text();
    // A false answer leaves the window open with the entries untouched.
    if (!dialogs::ApplyComponentEntries(entries(), *m_rs, *GlobalRoutines::objProject()->ComponentsScan())) return;
    // The name as stored, read again from the cursor.
    finish(MIF::SeekExistingRecord(*m_rs, m_id, false) ? field(*m_rs, "Name") : name);
}

