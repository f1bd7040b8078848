/*
 * Edits one template's properties in a modal tabbed form. SetProperties opens it under an edit
 * lock, and Form_Load fills the controls from the template's row or, for a linked external object
 * whose file can be read and is valid, partly from that file. Type, syntax, secure flag, tab
 * removal, resources and custom properties come from that file or the row and are locked as one
 * group; name, filename, location, extension and visibility come from the row. On OK, entries()
 * gathers the controls into one value for ApplyTemplateEntries, and the form closes if that
 * succeeds. A read-only form sets m_allLocked, which stops the handlers that would enable controls
 * again.
 */
#include "dialogs/frmTemplateProperties.h"

#include "store/GlobalRoutines.h"
#include "dialogs/CustomProperties.h"
#include "dialogs/CustomPropertiesEditor.h"
#include "dialogs/ObjectEditLock.h"
#include "dialogs/frmEditAddCustomProperty.h"
#include "dialogs/frmImportTemplateProps.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/ExternalFiles.h"
#include "store/FolderPaths.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"
#include "store/ResourceGrid.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"
#include "tree/NameRule.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

namespace MIF = MiscInterfaceFunctions;
using dialogs::ExternalMode;
using platform::ui::Twips;
using namespace platform::ui;

namespace {

// Row count for building the empty resource grid; loadFromRow later fits the grid to the
// template's own list.
constexpr int kResourceRows = 100;


// This reader and the two below take a column of the current row, so the recordset has to be
// positioned on the template first.
QString field(dao::Recordset& rs, const char* name) { return rs.Fields(QString::fromLatin1(name)).AsText(); }
bool flag(dao::Recordset& rs, const char* name) { return rs.Fields(QString::fromLatin1(name)).AsBool(); }
QString memo(dao::Recordset& rs, const char* name) {
    return GlobalRoutines::ReadMemoField(rs.Fields(QString::fromLatin1(name)));
}
// Gives folder paths and stored paths one style in the location box: "a/b" becomes "a\b".
QString backslashes(QString path) { return path.replace(QLatin1Char('/'), QLatin1Char('\\')); }
// Call this inside a catch block: std::current_exception is null anywhere else.
QString describeCurrent() { return platform::errorFromException(std::current_exception()).description(); }

}  // namespace

// Builds and wires the controls but reads no template data, which waits for Form_Load. Positions
// are given in twips and converted by Twips.
frmTemplateProperties::frmTemplateProperties(QWidget* owner)
    : PropertyForm("frmTemplateProperties", QStringLiteral("Template Properties"), kHelpContext, 7680, 7560, owner) {
    // The image list has to be filled before the type pictures and the property list's icons below
    // use it.
    imlMain = new commoncontrols::ImageList(this);
    imlMain->setObjectName(QStringLiteral("imlMain"));
    mainwindow::MainImages::Fill(*imlMain);

    tabProperties = named(new QTabWidget(this), "tabProperties");
    Twips::setGeometryTwips(tabProperties, 120, 120, 7440, 5520);
    auto* general = new QWidget;
    auto* resources = new QWidget;
    auto* custom = new QWidget;
    tabProperties->addTab(general, QStringLiteral("&General"));
    tabProperties->addTab(resources, QStringLiteral("Re&sources"));
    tabProperties->addTab(custom, QStringLiteral("Custom Properties"));

    // General
    auto* labName = named(new QLabel(QStringLiteral("Name"), general), "labName");
    Twips::setGeometryTwips(labName, 120, 180, 1200, 255);
    txtName = named(new QLineEdit(general), "txtName");
    setNameBox(txtName);
    Twips::setGeometryTwips(txtName, 1440, 150, 5760, 315);
    platform::ui::RefuseCharacters(txtName, tree::NameCharacterList());

    fraType = named(new QGroupBox(QStringLiteral("Type"), general), "fraType");
    Twips::setGeometryTwips(fraType, 120, 600, 3480, 1080);
    // The leading spaces in both type captions leave room for the picture laid over the button.
    optTypeNormal = named(new QRadioButton(QStringLiteral("      &Normal"), fraType), "optType0");
    Twips::setGeometryTwips(optTypeNormal, 120, 300, 2400, 255);
    optTypeServer = named(new QRadioButton(QStringLiteral("      Se&rver script"), fraType), "optType1");
    Twips::setGeometryTwips(optTypeServer, 120, 660, 2400, 255);
    // Normal is the starting choice. It stays selected when the loaded type is neither 0 nor 2,
    // because the load then leaves both buttons alone.
    optTypeNormal->setChecked(true);
    Picture1 = named(new TransPicOCX(fraType), "Picture1");
    Twips::setGeometryTwips(Picture1, 360, 300, 240, 240);
    Picture1->setTransPicture(imlMain->Picture(QStringLiteral("template")).toImage());
    Picture2 = named(new TransPicOCX(fraType), "Picture2");
    Twips::setGeometryTwips(Picture2, 360, 660, 240, 240);
    Picture2->setTransPicture(imlMain->Picture(QStringLiteral("templateserverscript")).toImage());
    chkIsSecure = named(new QCheckBox(QStringLiteral("Secure (https)"), general), "chkIsSecure");
    Twips::setGeometryTwips(chkIsSecure, 3720, 720, 3000, 255);

    fraStorage = named(new QGroupBox(QStringLiteral("Storage"), general), "fraStorage");
    Twips::setGeometryTwips(fraStorage, 120, 1800, 7080, 1920);
    auto* labLocation = named(new QLabel(QStringLiteral("&Location at server (path only)"), fraStorage), "labLocation");
    Twips::setGeometryTwips(labLocation, 120, 300, 4000, 255);
    labServerPrefix = named(new QLabel(fraStorage), "labServerPrefix");
    Twips::setGeometryTwips(labServerPrefix, 120, 600, 2400, 255);
    cmbServerLocation = named(new QComboBox(fraStorage), "cmbServerLocation");
    cmbServerLocation->setEditable(true);
    // Without NoInsert, pressing Enter in this editable box would add the typed path to the list.
    cmbServerLocation->setInsertPolicy(QComboBox::NoInsert);
    Twips::setGeometryTwips(cmbServerLocation, 2580, 570, 2880, 315);
    // Slashes are accepted here because this is a path; the filename box below refuses them as
    // well.
    platform::ui::RefuseCharacters(cmbServerLocation->lineEdit(), QStringLiteral("<>:\"|"));
    labLocation->setBuddy(cmbServerLocation);
    // Has no geometry yet: loadFromRow places it beside the location box and shows it when the
    // folder forces the location.
    labLocked = named(new QLabel(QStringLiteral("(locked by folder)"), fraStorage), "labLocked");
    labLocked->setVisible(false);
    auto* labFilename = named(new QLabel(QStringLiteral("Filename"), fraStorage), "labFilename");
    Twips::setGeometryTwips(labFilename, 120, 1020, 1200, 255);
    txtFilename = named(new QLineEdit(fraStorage), "txtFilename");
    Twips::setGeometryTwips(txtFilename, 1440, 990, 2520, 315);
    platform::ui::RefuseCharacters(txtFilename, QStringLiteral("<>:\"|/\\"));
    chkAddParameters = named(new QCheckBox(QStringLiteral("A&dd parameters automatically"), fraStorage), "chkAddParameters");
    Twips::setGeometryTwips(chkAddParameters, 120, 1440, 3600, 255);
    fraExtension = named(new QGroupBox(QStringLiteral("Extension"), fraStorage), "fraExtension");
    Twips::setGeometryTwips(fraExtension, 4080, 900, 2880, 900);
    optExtensionDefault = named(new QRadioButton(QStringLiteral("&Use default"), fraExtension), "optExtension0");
    Twips::setGeometryTwips(optExtensionDefault, 120, 240, 2700, 255);
    optExtensionOther = named(new QRadioButton(QStringLiteral("&Other"), fraExtension), "optExtension1");
    Twips::setGeometryTwips(optExtensionOther, 120, 540, 900, 255);
    txtExtension = named(new QLineEdit(fraExtension), "txtExtension");
    Twips::setGeometryTwips(txtExtension, 1080, 510, 1680, 315);

    chkRemoveTabsAndLinefeeds =
        named(new QCheckBox(QStringLiteral("Re&move tabs and linefeeds"), general), "chkRemoveTabsAndLinefeeds");
    Twips::setGeometryTwips(chkRemoveTabsAndLinefeeds, 120, 3840, 3600, 255);
    chkExpose = named(new QCheckBox(QStringLiteral("&Visible in Lumivarde Publisher"), general), "chkExpose");
    Twips::setGeometryTwips(chkExpose, 120, 4140, 3600, 255);
    auto* labSyntax = named(new QLabel(QStringLiteral("Default syntax"), general), "labDefaultSyntax");
    Twips::setGeometryTwips(labSyntax, 3840, 3840, 1400, 255);
    cmbDefaultSyntax = named(new QComboBox(general), "cmbDefaultSyntax");
    Twips::setGeometryTwips(cmbDefaultSyntax, 5280, 3810, 1920, 315);
    dialogs::FillSyntaxList(cmbDefaultSyntax);

    // Resources
    const dialogs::ResourcesPage page = dialogs::CreateResourcesPage(resources, 3960, kResourceRows);
    ssResources = page.ssResources;
    butAddResources = page.butAddResources;
    butRemoveRow = page.butRemoveRow;

    // Custom properties
    const auto customControls = dialogs::CreateCustomPropertiesControls(custom);
    lvwIdentifiers = customControls.lvwIdentifiers;
    lvwIdentifiers->setSmallIcons(imlMain);
    butAdd = customControls.butAdd;
    butEdit = customControls.butEdit;
    butDelete = customControls.butDelete;
    butImport = customControls.butImport;
    auto* labCustomNote = named(new QLabel(QStringLiteral("Custom properties can be accessed in Lumivarde Script like any "
                                                          "other identifier and can be addressed like: "
                                                          "&(Template.<property name>)"),
                                           custom),
                                "labCustomNote");
    // Plain text keeps the angle brackets in the note visible instead of letting Qt take them for
    // markup.
    labCustomNote->setTextFormat(Qt::PlainText);
    labCustomNote->setWordWrap(true);
    Twips::setGeometryTwips(labCustomNote, 120, 4440, 7080, 480);

    // The external object row
    const dialogs::ExternalRow row = dialogs::CreateExternalRow(this, 5760);
    chkIsExternal = row.chkIsExternal;
    picExternal = row.picExternal;
    txtExternalSource = row.txtExternalSource;
    dialogs::NormalizeExternalSourceOnFocusOut(txtExternalSource);
    butBrowse = row.butBrowse;
    labAccessRights = row.labAccessRights;

    createButtons(3480, 7020, 1260, 120);

    // clicked fires on user action but not on setChecked, so code that selects a type has to call
    // optType_Click itself, as the picture handlers and the load do.
    connect(optTypeNormal, &QRadioButton::clicked, this, [this] { optType_Click(); });
    connect(optTypeServer, &QRadioButton::clicked, this, [this] { optType_Click(); });
    connect(Picture1, &TransPicOCX::Click, this, [this] {
        // The picture is a widget of its own, and LockReadOnlyFields disables the radio buttons
        // but not the pictures. This test keeps a click on the picture from changing a locked
        // type.
        if (!optTypeNormal->isEnabled()) return;
        optTypeNormal->setChecked(true);
        optType_Click();
    });
    connect(Picture2, &TransPicOCX::Click, this, [this] {
        if (!optTypeServer->isEnabled()) return;
        optTypeServer->setChecked(true);
        optType_Click();
    });
    connect(optExtensionDefault, &QRadioButton::clicked, this, [this] { LockExtension(); });
    connect(optExtensionOther, &QRadioButton::clicked, this, [this] { UnlockExtension(); });
    connect(chkIsExternal, &QCheckBox::clicked, this, [this] { chkIsExternal_Click(); });
    connect(picExternal, &TransPicOCX::Click, this, [this] {
        if (!chkIsExternal->isEnabled()) return;
        // toggle() changes the box without emitting clicked, so the handler is called by hand.
        chkIsExternal->toggle();
        chkIsExternal_Click();
    });
    connect(butAddResources, &QPushButton::clicked, this, [this] { butAddResources_Click(); });
    connect(butRemoveRow, &QPushButton::clicked, this, [this] { RemoveResource(); });
    connect(butBrowse, &QPushButton::clicked, this, [this] { butBrowse_Click(); });
    // The predicate reads both lock flags at the time it is called, so property editing is refused
    // while either the whole form or the file-backed group is locked.
    m_customEditor = new dialogs::CustomPropertiesEditor(lvwIdentifiers, butAdd, butEdit, butDelete, butImport,
                                                         m_customProperties,
                                                         [this] { return !m_allLocked && !m_fileFieldsLocked; });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
}

// Keeps a pointer to the recordset, so the caller's object must outlive the form. m_locked is the
// reverse of bReadOnly and travels through entries() to the save.
frmTemplateProperties::frmTemplateProperties(std::int32_t lTemplateId, dao::Recordset& objRecordset, bool bReadOnly,
                                             QWidget* owner)
    : frmTemplateProperties(owner) {
    m_id = lTemplateId;
    m_rs = &objRecordset;
    m_readOnly = bReadOnly;
    m_locked = !bReadOnly;
}

frmTemplateProperties::~frmTemplateProperties() = default;

// The callback's readOnly value, not the caller's bReadOnly, decides how the form opens, since
// OpenUnderEditLock supplies it. The dialog is created, shown and destroyed inside the callback.
// OK finishes with the template's name, a failed load with an empty string.
QString frmTemplateProperties::SetProperties(std::int32_t lTemplateId, dao::Recordset& objRecordset, bool bReadOnly) {
    return dialogs::OpenUnderEditLock(objRecordset, lTemplateId, bReadOnly, [&](bool readOnly) {
        frmTemplateProperties dialog(lTemplateId, objRecordset, readOnly, activeOwner());
        dialog.showModal();
        return dialog.result();
    });
}

// Any standard exception from the load, such as a row that no longer exists, is shown to the user
// and ends the form with an empty result, so a half-filled form isn't left open for editing.
void frmTemplateProperties::Form_Load() {
    try {
        loadFromRow();
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
        finish(QString());
    }
}

// The order matters: row fields first, then the file or row group, then what depends on the filled
// controls, and last the read-only lock and the change handlers.
void frmTemplateProperties::loadFromRow() {
    dao::Recordset& rs = *m_rs;
    const auto& project = *GlobalRoutines::objProject();
    vellumkit::VellumUtility::PrepareForm(this);                                       // 1
    // The call also sets m_forced, which decides in step 4 whether the folder's path replaces the
    // template's own.
    m_folderPath = backslashes(GlobalRoutines::GetTemplateDefaultPath(m_id, &m_forced));  // 2
    // The field reads below need a current row, so a failed seek stops the load here with error
    // 3021, which Form_Load reports.
    if (!MIF::SeekExistingRecord(rs, m_id, false)) throw platform::Error(3021, QString(), QStringLiteral("No current record."));
    txtName->setText(field(rs, "Name"));  // 3
    txtFilename->setText(field(rs, "Filename"));
    // A forced location shows the folder's path instead of the row's Path, in a disabled box.
    // entries() reads the same box, so the folder's path is also what gets handed to the save.
    if (m_forced) {  // 4
        cmbServerLocation->setEnabled(false);
        cmbServerLocation->setEditText(m_folderPath);
        labLocked->setVisible(true);
    } else {
        cmbServerLocation->setEnabled(true);
        cmbServerLocation->setEditText(backslashes(field(rs, "Path")));
        labLocked->setVisible(false);
    }
    // The stored extension is loaded in both cases. With the default in use it is merely locked,
    // so choosing Other brings the old value back for editing.
    if (flag(rs, "UseDefaultExtension")) {  // 5
        optExtensionDefault->setChecked(true);
        txtExtension->setText(field(rs, "Extension"));
        LockExtension();
    } else {
        optExtensionOther->setChecked(true);
        txtExtension->setText(field(rs, "Extension"));
        UnlockExtension();
    }
    m_customProperties = lvengine::EngineParameterList();  // 6
    QString resourcesText;
    bool fromRow = true;
    // m_externalPath is resolved in place for file access, while the text box shows the path
    // exactly as stored in the row.
    if (flag(rs, "IsExternal")) {  // 7
        m_externalPath = field(rs, "ExternalFilename");
        MIF::ResolveProjectPath(&project, nullptr, m_externalPath);
        QString path = m_externalPath;
        bool isResource = false;
        m_accessState = GlobalRoutines::GetExternalAccessState(nullptr, path, isResource);
        chkIsExternal->setChecked(true);
        txtExternalSource->setText(field(rs, "ExternalFilename"));
        // Must follow the two assignments above: it runs SetLockedState, which works from
        // m_externalPath and m_accessState.
        chkIsExternal_Click();
        // If the file can't be accessed or its record isn't valid, fromRow stays true and step 8
        // fills the same controls from the row.
        if (m_accessState == eaRead || m_accessState == eaReadWrite) {
            m_fileRecord = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(m_externalPath), false);
            if (m_fileRecord.bValid) {
                fromRow = false;
                chkRemoveTabsAndLinefeeds->setChecked(m_fileRecord.RemoveTabCrLf);
                if (m_fileRecord.Type == 0 || m_fileRecord.Type == 2) {
                    (m_fileRecord.Type == 2 ? optTypeServer : optTypeNormal)->setChecked(true);
                    optType_Click();
                }
                resourcesText = m_fileRecord.Resources;
                m_customProperties.setText(m_fileRecord.CustomProperties);
                // Keeps the stored index inside the list: with four entries, 7 selects index 3 and
                // -1 selects index 0.
                cmbDefaultSyntax->setCurrentIndex(std::clamp(m_fileRecord.DefaultSyntax, 0, cmbDefaultSyntax->count() - 1));
                chkIsSecure->setChecked(m_fileRecord.IsSecure);
            }
        }
        butBrowse->setEnabled(true);
    } else {
        butBrowse->setEnabled(false);
    }
    // Reached for templates that aren't external and for external ones whose file gave no valid
    // record.
    if (fromRow) {  // 8
        chkRemoveTabsAndLinefeeds->setChecked(flag(rs, "RemoveTabCrLf"));
        const int type = rs.Fields(QStringLiteral("Type")).AsLong();
        if (type == 0 || type == 2) {
            (type == 2 ? optTypeServer : optTypeNormal)->setChecked(true);
            optType_Click();
        }
        resourcesText = memo(rs, "Resources");
        m_customProperties.setText(memo(rs, "CustomProperties"));
        cmbDefaultSyntax->setCurrentIndex(std::clamp(rs.Fields(QStringLiteral("DefaultSyntax")).AsLong(), 0,
                                                     int(cmbDefaultSyntax->count() - 1)));
        chkIsSecure->setChecked(flag(rs, "IsSecure"));
    }
    // These two flags come from the row even when the object file supplied the rest.
    chkAddParameters->setChecked(flag(rs, "AddParametersToFilename"));  // 9
    chkExpose->setChecked(flag(rs, "ExposeInExternalEngine"));
    // Entries are separated by semicolons, so "a;b;c" has two separators and needs three rows; an
    // empty text still gets one. The grid is sized before it is filled.
    fitResourceRows(int(resourcesText.count(QLatin1Char(';'))) + 1);  // 10
    GlobalRoutines::FillResourceGrid(*ssResources, resourcesText);
    FillCustomProperties();
    setLocationHeader();                       // 11
    // The name and external source as loaded are kept for later: the name goes into entries(), the
    // source to the file browser.
    m_nameAtLoad = txtName->text();            // 12
    m_externalAtLoad = txtExternalSource->text();
    QString server = project.ServerLocation();  // 13
    // Drops one trailing backslash from the prefix, so "C:\web\" is shown as "C:\web".
    if (server.endsWith(QLatin1Char('\\'))) server.chop(1);
    labServerPrefix->setText(server);
    const QRect combo = cmbServerLocation->geometry();
    // QRect::right() is the last pixel inside the box, hence the + 1 before the 90 twip gap.
    labLocked->setGeometry(combo.right() + 1 + Twips::toPxX(90, this), combo.top(), Twips::toPxX(1500, this),
                           combo.height());
    // Runs after the location text is set, because it refills the combo box and puts back whatever
    // text it finds there.
    FillLocations(ssResources);  // 14
    SetExternalPicture();
    chkExpose->setEnabled(true);
    // Comes after the steps above that enable controls, which would otherwise undo parts of the
    // lock.
    if (m_readOnly) LockAll();  // 15

    // Connected last so that filling the boxes above doesn't count as typing and change
    // m_followName.
    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    connect(txtFilename, &QLineEdit::textChanged, this, [this] { txtFilename_Change(); });
}

void frmTemplateProperties::fitResourceRows(int entries) { dialogs::FitResourceRows(ssResources, entries); }

// Updates what depends on the type: the external picture and the extension named in the default
// option. The dot is added here, so a project extension of "htm" reads "(.htm)".
void frmTemplateProperties::optType_Click() {
    SetExternalPicture();
    const auto& project = *GlobalRoutines::objProject();
    const QString extension = optTypeServer->isChecked() ? project.ServerScriptExtension() : project.DefaultExtension();
    optExtensionDefault->setText(QStringLiteral("&Use Default   (.") + extension + QStringLiteral(")"));
}

// Serves both user clicks and the load. During a read-only load m_allLocked is still false, so the
// access state is worked out before LockAll takes over.
void frmTemplateProperties::chkIsExternal_Click() {
    if (m_allLocked) return;
    butBrowse->setEnabled(chkIsExternal->isChecked());
    SetLockedState();
}

// Makes the filename follow the name while it is still a placeholder. With "noname" in the box,
// typing "H" turns following on and sets "H"; typing "Ho" then sets "Ho", although the box no
// longer holds the placeholder.
void frmTemplateProperties::txtName_Change() {
    if (!m_followName && (txtFilename->text().isEmpty() || txtFilename->text() == QLatin1String("noname")))
        m_followName = true;
    if (!m_followName) return;
    // setText triggers txtFilename_Change at once. Without this flag that handler would take the
    // copy for user input and stop following after the first change.
    m_settingFilename = true;
    txtFilename->setText(txtName->text());
    m_settingFilename = false;
}

// A filename edited by hand ends the following. If the user empties the box, the next name change
// starts it again.
void frmTemplateProperties::txtFilename_Change() {
    if (!m_settingFilename) m_followName = false;
}

// Hands over the current access state and stores the one returned. The two callbacks let the
// shared routine lock or unlock this form's file-backed controls.
void frmTemplateProperties::SetLockedState() {
    m_accessState = dialogs::ApplyExternalLock(chkIsExternal, labAccessRights, m_externalPath, false, m_accessState,
                                               [this] { LockReadOnlyFields(); }, [this] { UnlockReadOnlyFields(); });
}

namespace {
// Paints a locked list in the button colour. Unlocking takes the colour from the application
// palette, so no earlier colour has to be remembered.
void lockList(commoncontrols::ListView* list, bool locked) {
    list->setEnabled(!locked);
    QPalette p = list->palette();
    p.setColor(QPalette::Base, locked ? p.color(QPalette::Button) : QApplication::palette().color(QPalette::Base));
    list->setPalette(p);
}
}  // namespace

// Locks the group that an external object file supplies; name, filename, location and extension
// stay as they are. Setting m_fileFieldsLocked also makes the property editor's predicate refuse
// changes.
void frmTemplateProperties::LockReadOnlyFields() {
    for (QWidget* w : std::initializer_list<QWidget*>{optTypeNormal, optTypeServer, chkRemoveTabsAndLinefeeds, cmbDefaultSyntax,
                                                      chkIsSecure, butAddResources, butRemoveRow, butAdd, butDelete,
                                                      butEdit, butImport})
        w->setEnabled(false);
    dialogs::LockResourceGrid(ssResources, true);
    lockList(lvwIdentifiers, true);
    m_fileFieldsLocked = true;
}

void frmTemplateProperties::UnlockReadOnlyFields() {
    for (QWidget* w : std::initializer_list<QWidget*>{optTypeNormal, optTypeServer, chkRemoveTabsAndLinefeeds, cmbDefaultSyntax,
                                                      chkIsSecure, butAddResources, butRemoveRow})
        w->setEnabled(true);
    dialogs::LockResourceGrid(ssResources, false);
    lockList(lvwIdentifiers, false);
    // Cleared before updatePropertyButtons, because the editor's predicate reads this flag. Edit
    // and Delete aren't enabled directly here but left to that update.
    m_fileFieldsLocked = false;
    butAdd->setEnabled(true);
    butImport->setEnabled(true);
    updatePropertyButtons();
}

void frmTemplateProperties::updatePropertyButtons() { m_customEditor->UpdateButtons(); }

// Locks the form for read-only use. m_allLocked makes chkIsExternal_Click, LockExtension and
// UnlockExtension return early, and it also turns off the property editor's predicate.
void frmTemplateProperties::LockAll() {
    m_allLocked = true;
    GlobalRoutines::SetTextControlLocked(txtName, true);
    GlobalRoutines::SetTextControlLocked(txtFilename, true);
    GlobalRoutines::SetTextControlLocked(txtExtension, true);
    for (QWidget* w : std::initializer_list<QWidget*>{
             optTypeNormal, optTypeServer, Picture1, Picture2, cmbServerLocation, optExtensionDefault, optExtensionOther,
             chkRemoveTabsAndLinefeeds, chkExpose, butBrowse, chkAddParameters, butAddResources, butRemoveRow, butOK,
             chkIsExternal, picExternal, butAdd, butEdit, butDelete, butImport, cmbDefaultSyntax, chkIsSecure})
        w->setEnabled(false);
    lvwIdentifiers->setEnabled(false);
    dialogs::LockResourceGrid(ssResources, true);
}

// Locks the box but keeps its text, so entries() still passes the extension along with the
// use-default flag.
void frmTemplateProperties::LockExtension() {
    if (m_allLocked) return;
    GlobalRoutines::SetTextControlLocked(txtExtension, true);
}

void frmTemplateProperties::UnlockExtension() {
    if (m_allLocked) return;
    GlobalRoutines::SetTextControlLocked(txtExtension, false);
}

void frmTemplateProperties::setLocationHeader() { dialogs::SetResourceLocationHeader(ssResources, this); }

// Fills the grid's location choices and the form's location box from one list. The sorting, which
// ignores case, is done on the returned copy for the box.
void frmTemplateProperties::FillLocations(platform::grid::SpreadGrid* grid) {
    QStringList sorted = dialogs::FillResourceLocations(grid);
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Clearing and refilling an editable combo box changes its text, so the shown location is
    // saved first and restored afterwards, even if it isn't in the list.
    const QString shown = cmbServerLocation->currentText();
    cmbServerLocation->clear();
    cmbServerLocation->addItems(sorted);
    cmbServerLocation->setEditText(shown);
}

void frmTemplateProperties::SetExternalPicture() {
    const QString key = optTypeServer->isChecked() ? QStringLiteral("templateserverscriptexternal")
                                                   : QStringLiteral("templateexternal");
    picExternal->setTransPicture(imlMain->Picture(key).toImage());
    // Records which picture is shown, since the image itself doesn't carry its key.
    picExternal->setProperty("imageKey", key);
}

void frmTemplateProperties::FillCustomProperties() { m_customEditor->Fill(); }

void frmTemplateProperties::butAddResources_Click() { dialogs::PickResources(this, ssResources); }

void frmTemplateProperties::AddResources(const QString& sNewList) { dialogs::AddResourcesToGrid(ssResources, sNewList); }

void frmTemplateProperties::RemoveResource() { dialogs::RemoveResourceRows(ssResources); }

// Replaces the file-backed controls with the contents of m_fileRecord, which must be set
// beforehand. Name, filename, location, extension and visibility are left untouched.
void frmTemplateProperties::takeFromFileRecord() {
    chkRemoveTabsAndLinefeeds->setChecked(m_fileRecord.RemoveTabCrLf);
    cmbDefaultSyntax->setCurrentIndex(std::clamp(m_fileRecord.DefaultSyntax, 0, cmbDefaultSyntax->count() - 1));
    chkIsSecure->setChecked(m_fileRecord.IsSecure);
    if (m_fileRecord.Type == 0 || m_fileRecord.Type == 2) {
        (m_fileRecord.Type == 2 ? optTypeServer : optTypeNormal)->setChecked(true);
        optType_Click();
    }
    // Starts from an empty list so the file's properties replace the current ones; the list view
    // is then refilled to match.
    m_customProperties = lvengine::EngineParameterList();
    m_customProperties.setText(m_fileRecord.CustomProperties);
    FillCustomProperties();
    fitResourceRows(int(m_fileRecord.Resources.count(QLatin1Char(';'))) + 1);
    GlobalRoutines::FillResourceGrid(*ssResources, m_fileRecord.Resources);
}

// link carries copies of mode, path and record into the browser, which may change them; the
// members are updated from it afterwards. The text passed with the filter is the template name
// plus the extension, such as "Home.lmvt".
void frmTemplateProperties::butBrowse_Click() {
    dialogs::ExternalLink link{m_mode, m_externalPath, m_fileRecord};
    dialogs::BrowseObjectFile(
        this, txtExternalSource, m_externalAtLoad, txtName->text() + QStringLiteral(".lmvt"),
        QStringLiteral("Templates (*.lmvt)|*.lmvt|Components (*.lmvc)|*.lmvc|Lumivarde objects (*.lmvt;*lmvc.)|*.lmvt;*lmvc"),
        false, link, [&] {
            // Copied here already because takeFromFileRecord reads the member, and the assignments
            // below run only after the browser returns.
            m_fileRecord = link.record;
            takeFromFileRecord();
        });
    m_mode = link.mode;
    m_externalPath = link.fullPath;
    m_fileRecord = link.record;
    // Needs the new m_externalPath, since the lock depends on the file that is now linked.
    SetLockedState();
}

// Takes a snapshot of the controls and load-time state, so the save works on plain values rather
// than on widgets.
dialogs::TemplateEntries frmTemplateProperties::entries() const {
    dialogs::TemplateEntries e;
    e.id = m_id;
    e.name = txtName->text();
    e.nameAtLoad = m_nameAtLoad;
    // The stored type is 0 or 2, not the radio button's index: Server script is optType1 but is
    // saved as 2.
    e.type = optTypeServer->isChecked() ? 2 : 0;
    e.filename = txtFilename->text();
    e.path = cmbServerLocation->currentText();
    e.addParameters = chkAddParameters->isChecked();
    e.removeTabs = chkRemoveTabsAndLinefeeds->isChecked();
    e.useDefaultExtension = optExtensionDefault->isChecked();
    e.extension = txtExtension->text();
    e.expose = chkExpose->isChecked();
    e.customProperties = m_customProperties.Text();
    e.resources = GlobalRoutines::GetResourceGridText(*ssResources);
    e.isExternal = chkIsExternal->isChecked();
    e.externalFile = txtExternalSource->text();
    e.defaultSyntax = cmbDefaultSyntax->currentIndex();
    e.isSecure = chkIsSecure->isChecked();
    e.mode = m_mode;
    e.fileRecord = m_fileRecord;
    e.locked = m_locked;
    return e;
}

// Passes the edited recordset and the project's template scan as separate arguments. The result
// tells butOK_Click whether the form may close.
bool frmTemplateProperties::ProcessChanges() {
    dao::Recordset& scan = *GlobalRoutines::objProject()->TemplatesScan();
    return dialogs::ApplyTemplateEntries(entries(), *m_rs, scan);
}

// A save that returns false leaves the form open with the entries intact. The name is read before
// saving, so the result is what the box held when OK was clicked.
void frmTemplateProperties::butOK_Click() {
    const QString name = txtName->text();
    if (!ProcessChanges()) return;
    finish(name);
}

