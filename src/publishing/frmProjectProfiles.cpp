/*
 * Edits the publication profiles of the open project in one tabbed dialog. The controls show one
 * profile at a time, the project's current one: StoreProfile moves them into the project and
 * FillProfile brings the project's values back, so a store has to come before anything that
 * switches the current profile. Edits gather in the project object while the dialog is open; OK
 * writes them with SaveSettings, and Cancel or the close box drops them through reloadSaved.
 * m_loading keeps the filling of controls from counting as a user change, which m_changed records.
 */
#include "publishing/frmProjectProfiles.h"

#include "mainwindow/MainImages.h"
#include "mainwindow/frmGetPath.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/vellumkit/VellumUtility.h"
#include "publishing/DialogParts.h"
#include "publishing/ProfileFields.h"
#include "publishing/Title.h"
#include "publishing/frmProfileIdentifier.h"
#include "publishing/frmProfileName.h"
#include "publishing/frmSelectObject.h"
#include "store/GlobalRoutines.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"
#include "tree/NameRule.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>

namespace publishing {

using commoncontrols::ListItem;
using DialogParts::make;
using platform::ui::Twips;
namespace mb = platform::ui::mb;

namespace {

// The project is dereferenced without a test, so the dialog needs an open project for its whole
// life.
lvengine::EngineProject& project() { return *GlobalRoutines::objProject(); }
lvengine::ProjectProfileList& profiles() { return project().Profiles(); }

// Call this from inside a catch block: the text comes from the exception being handled, and
// std::current_exception gives a null pointer when there is none.
void showError() { modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description()); }

// Builds the ten-row table that the Hot Keys and Macros pages share. Column 0 shows the key,
// column 1 the object's name, and hidden column 2 carries the stored key of that object, so name
// and stored key stay together in one row. The macros flag just picks the captions.
QTableWidget* keyGrid(QWidget* parent, const char* name, const QString& header, bool macros) {
    auto* grid = make<QTableWidget>(parent, name, 120, 900, 6600, 3000);
    grid->setRowCount(10);
    grid->setColumnCount(3);
    grid->setHorizontalHeaderLabels({QStringLiteral("Hot Key"), header, QString()});
    grid->setColumnHidden(2, true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->setColumnWidth(1, Twips::toPxX(4800, grid));
    // Each cell gets an item, because rowsOf, showRows, SelectObject and ClearKey use item()
    // without a null test. Keys count from 1 and rows from 0: row 0 is key 1 and row 9 is key 10.
    // The table owns the items.
    for (int r = 0; r < 10; ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(HotKeyTable::KeyCaption(r + 1, macros)));
        grid->setItem(r, 1, new QTableWidgetItem);
        grid->setItem(r, 2, new QTableWidgetItem);
    }
    // A row is current from the start, so the select and clear buttons have a target before the
    // user clicks in the table.
    grid->setCurrentCell(0, 1);
    return grid;
}

}  // namespace

frmProjectProfiles::frmProjectProfiles(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmProjectProfiles"));
    setWindowTitle(QStringLiteral("Project Profiles"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPxX(10200, this), Twips::toPxY(6600, this));
    // The image list has to exist before buildTabs runs, which hands it to the identifier list.
    imlMain = new commoncontrols::ImageList(this);
    mainwindow::MainImages::Fill(*imlMain);

    lvwProfiles = make<commoncontrols::ListView>(this, "lvwProfiles", 120, 120, 2400, 5640);
    lvwProfiles->AddColumnHeader(QStringLiteral("Profiles"), 2300);
    lvwProfiles->setLabelEdit(true);
    SSTab1 = buildTabs();

    butAddProfile = make<QPushButton>(this, "butAddProfile", 120, 6000, 1140, 375, QStringLiteral("&Add..."));
    butRemoveProfile = make<QPushButton>(this, "butRemoveProfile", 1380, 6000, 1140, 375, QStringLiteral("D&elete..."));
    butGeneralSettings = make<QPushButton>(this, "butGeneralSettings", 2760, 6000, 1800, 375, QStringLiteral("General Settings..."));
    butOK = make<QPushButton>(this, "butOK", 5880, 6000, 1245, 375, QStringLiteral("OK"));
    butOK->setDefault(true);
    butCancel = make<QPushButton>(this, "butCancel", 7245, 6000, 1245, 375, QStringLiteral("Cancel"));
    butHelp = make<QPushButton>(this, "butHelp", 8610, 6000, 1245, 375, QStringLiteral("&Help"));

    connect(lvwProfiles, &commoncontrols::ListView::ItemClick, this, [this](ListItem& item) { ProfileClick(item); });
    // Runs after a profile name was edited in the list, but also on other changes to a row, such
    // as to its flags. The Tag keeps the name the project knows, so a text equal to it means there
    // is nothing to rename.
    connect(lvwProfiles, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* changedItem, int) {
        auto* item = static_cast<ListItem*>(changedItem);
        const QString old = item->Tag().toString();
        if (m_loading || item->Text() == old) return;
        const QString typed = item->Text();
        // The old name goes back into the row first, because RenameProfile reads it from there;
        // the typed one returns only after a successful rename. With "Main" edited to "Live", the
        // row reads Main during the checks, then Live, or stays Main when refused. Without the
        // blocker each setText would raise itemChanged and enter this handler again.
        QSignalBlocker block(lvwProfiles);
        item->setText(old);
        if (RenameProfile(*item, typed)) item->setText(typed);
    });
    connect(butAddProfile, &QPushButton::clicked, this, [this] { AddProfile(); });
    connect(butRemoveProfile, &QPushButton::clicked, this, [this] { RemoveProfile(); });
    connect(butGeneralSettings, &QPushButton::clicked, this, [this] { butGeneralSettings_Click(); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { butCancel_Click(); });
    connect(butHelp, &QPushButton::clicked, this, [this] { modShared::ShowHelp(kHelpContext, this); });
}

// Creates the pages with their controls and connects the signals; the profile's values arrive
// later, through Form_Load. The order of the pages matters, since openIdentifierToEdit picks its
// page by index.
QTabWidget* frmProjectProfiles::buildTabs() {
    auto* tabs = make<QTabWidget>(this, "SSTab1", 2640, 120, 7440, 5640);
    auto page = [tabs](const QString& caption) {
        auto* w = new QWidget;
        tabs->addTab(w, caption);
        return w;
    };
    auto label = [](QWidget* parent, int x, int y, int w, const QString& text) { make<QLabel>(parent, nullptr, x, y, w, 255, text); };

    QWidget* storage = page(QStringLiteral("&Storage"));
    auto* server = make<QGroupBox>(storage, nullptr, 120, 120, 7080, 2100, QStringLiteral("Server"));
    // Radio buttons with the same parent exclude one another, so this pair and the four link
    // buttons on the Misc page need separate group boxes. On one shared parent, choosing a link
    // style would clear the publishing choice.
    optPublishLocally = make<QRadioButton>(server, "optPublishLocally", 120, 300, 3000, 255, QStringLiteral("Publish locally"));
    label(server, 360, 600, 1800, QStringLiteral("Server location"));
    txtServerDir = make<QLineEdit>(server, "txtServerDir", 2160, 570, 4320, 315);
    platform::ui::RefuseCharacters(txtServerDir, ProfileFields::kServerDirRefused);
    butBrowseServer = make<QPushButton>(server, "butBrowseServer", 6540, 570, 420, 315, QStringLiteral("..."));
    optPublishFTP = make<QRadioButton>(server, "optPublishFTP", 120, 1020, 5000, 255, QStringLiteral("Publish using FTP (see FTP tab)"));
    label(server, 120, 1440, 3600, QStringLiteral("URL prefix when viewed in browser"));
    txtURLPrefix = make<QLineEdit>(server, "txtURLPrefix", 120, 1680, 6840, 315);
    auto* templates = make<QGroupBox>(storage, nullptr, 120, 2340, 7080, 1080, QStringLiteral("Templates"));
    label(templates, 120, 330, 2400, QStringLiteral("Default extension"));
    txtDefaultExtension = make<QLineEdit>(templates, "txtDefaultExtension", 3600, 300, 1200, 315);
    label(templates, 120, 690, 3400, QStringLiteral("Default server script extension"));
    txtDefaultServerExtension = make<QLineEdit>(templates, "txtDefaultServerExtension", 3600, 660, 1200, 315);
    auto* resources = make<QGroupBox>(storage, nullptr, 120, 3540, 7080, 1560, QStringLiteral("Resources"));
    label(resources, 120, 300, 6000, QStringLiteral("Default resource location (relative to the server)"));
    txtDefaultResourceLocation = make<QLineEdit>(resources, "txtDefaultResourceLocation", 120, 570, 6840, 315);
    label(resources, 120, 900, 6000, QStringLiteral("Leave blank to use template location"));
    chkCopyResources = make<QCheckBox>(resources, "chkCopyResources", 120, 1200, 6840, 255,
                                       QStringLiteral("Copy Resources to the server during the publication"));

    QWidget* misc = page(QStringLiteral("&Misc"));
    chkConfirmPublication = make<QCheckBox>(misc, "chkConfirmPublication", 120, 120, 7000, 255, QStringLiteral("Confirm before publication starts"));
    chkUnixStyleLinefeeds = make<QCheckBox>(misc, "chkUnixStyleLinefeeds", 120, 420, 7000, 255, QStringLiteral("Unix style linefeeds"));
    chkRemoveTabsLinefeeds = make<QCheckBox>(misc, "chkRemoveTabsLinefeeds", 120, 720, 7000, 255, QStringLiteral("&Default remove tabs and linefeeds"));
    chkIgnoreDebugTag = make<QCheckBox>(misc, "chkIgnoreDebugTag", 120, 1020, 7000, 255, QStringLiteral("Ignore Lumivarde {{Debug .. }} tags"));
    chkSuspendCacheWarnings = make<QCheckBox>(misc, "chkSuspendCacheWarnings", 120, 1320, 7000, 255,
                                              QStringLiteral("Suspend warnings about missing external objects during publication"));
    chkVisibleInPublisher = make<QCheckBox>(misc, "chkVisibleInPublisher", 120, 1620, 7000, 255,
                                            QStringLiteral("This profile is visible in Lumivarde Publisher"));
    auto* text = make<QGroupBox>(misc, nullptr, 120, 1980, 7080, 720, QStringLiteral("Text retrieved from databases"));
    chkReplace = make<QCheckBox>(text, "chkReplace", 120, 330, 3600, 255, QStringLiteral("Replace double linefeeds with"));
    txtDoubleLFReplacement = make<QLineEdit>(text, "txtDoubleLFReplacement", 3840, 300, 3000, 315);
    auto* links = make<QGroupBox>(misc, nullptr, 120, 2820, 7080, 1560, QStringLiteral("Hyperlinking"));
    optRelative = make<QRadioButton>(links, "optRelative", 120, 300, 2400, 255, QStringLiteral("Relative links "));
    optAbsolute = make<QRadioButton>(links, "optAbsolute", 120, 600, 2400, 255, QStringLiteral("Absolute links "));
    optFullURL = make<QRadioButton>(links, "optFullURL", 120, 900, 2400, 255, QStringLiteral("Full URL "));
    optFullLocal = make<QRadioButton>(links, "optFullLocal", 120, 1200, 2400, 255, QStringLiteral("Full local"));
    label(links, 2640, 300, 4300, QStringLiteral("../../Folder/doc.html"));
    label(links, 2640, 600, 4300, QStringLiteral("/Folder/doc.html"));
    label(links, 2640, 900, 4300, QStringLiteral("http://server/Folder/doc.html"));
    label(links, 2640, 1200, 4300, QStringLiteral("c:\\webshare\\wwwroot\\Folder\\doc.html"));

    QWidget* identifiers = page(QStringLiteral("&Project Identifiers"));
    lvwIdentifiers = make<commoncontrols::ListView>(identifiers, "lvwIdentifiers", 120, 120, 7080, 4320);
    lvwIdentifiers->setSmallIcons(imlMain);
    lvwIdentifiers->AddColumnHeader(QStringLiteral("Identifier"), 2000);
    lvwIdentifiers->AddColumnHeader(QStringLiteral("Value"), 2400);
    lvwIdentifiers->AddColumnHeader(QStringLiteral("Description"), 2600);
    butAddIdentifier = make<QPushButton>(identifiers, "butAddIdentifier", 120, 4620, 2200, 375, QStringLiteral("Add &Identifier..."));
    butEditIdentifier = make<QPushButton>(identifiers, "butEditIdentifier", 2440, 4620, 2200, 375, QStringLiteral("Edi&t Identifier..."));
    butRemoveIdentifier = make<QPushButton>(identifiers, "butRemoveIdentifier", 4760, 4620, 2200, 375, QStringLiteral("De&lete Identifier..."));

    QWidget* hotKeys = page(QStringLiteral("&Hot Keys"));
    auto* hotNote = make<QLabel>(hotKeys, nullptr, 120, 120, 7080, 720,
                                 QStringLiteral("Assign a publication script or template to one or more hot keys. By pressing a hot key, "
                                                "Lumivarde publishes the associated template or publication script."));
    hotNote->setWordWrap(true);
    ssHotKeys = keyGrid(hotKeys, "ssHotKeys", QStringLiteral("Object To Be Published"), false);
    butSelectObject = make<QPushButton>(hotKeys, "butSelectObject", 120, 4080, 2000, 375, QStringLiteral("&Select Object..."));
    butClearHotkey = make<QPushButton>(hotKeys, "butClearHotkey", 2240, 4080, 1245, 375, QStringLiteral("Clea&r"));
    QWidget* macros = page(QStringLiteral("Macros"));
    auto* macroNote = make<QLabel>(
        macros, nullptr, 120, 120, 7080, 720,
        QStringLiteral("Assign a component to one or more hot keys. By pressing the hot key, Lumivarde will insert the code from this "
                       "component into your code at the current cursor location. In this way, the component can act as a macro or code "
                       "snippet. "));
    macroNote->setWordWrap(true);
    ssMacros = keyGrid(macros, "ssMacros", QStringLiteral("Component to act as a macro"), true);
    butSelectComponent = make<QPushButton>(macros, "butSelectComponent", 120, 4080, 2000, 375, QStringLiteral("&Select Component..."));
    butClearMacro = make<QPushButton>(macros, "butClearMacro", 2240, 4080, 1245, 375, QStringLiteral("Clear"));

    QWidget* ftp = page(QStringLiteral("&FTP"));
    auto* general = make<QGroupBox>(ftp, nullptr, 120, 120, 7080, 2760, QStringLiteral("General"));
    label(general, 120, 330, 1800, QStringLiteral("Server address"));
    txtFTPServerAddress = make<QLineEdit>(general, "txtFTPServerAddress", 1920, 300, 3000, 315);
    label(general, 5040, 330, 600, QStringLiteral("Port"));
    txtFTPPort = make<QLineEdit>(general, "txtFTPPort", 5640, 300, 1200, 315);
    // Takes digits only as the user types, and the empty text as well. A validator does not filter
    // setText, so a stored port is shown as it is.
    txtFTPPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtFTPPort));
    label(general, 120, 690, 1800, QStringLiteral("Root directory"));
    txtFTPRoot = make<QLineEdit>(general, "txtFTPRoot", 1920, 660, 4920, 315);
    label(general, 120, 1050, 1800, QStringLiteral("Username"));
    txtFTPUsername = make<QLineEdit>(general, "txtFTPUsername", 1920, 1020, 2400, 315);
    label(general, 120, 1410, 1800, QStringLiteral("Password"));
    txtFTPPassword = make<QLineEdit>(general, "txtFTPPassword", 1920, 1380, 2400, 315);
    txtFTPPassword->setEchoMode(QLineEdit::Password);
    chkFTPDirectoryError = make<QCheckBox>(general, "chkFTPDirectoryError", 120, 1800, 6840, 255,
                                           QStringLiteral("Server generates an error when accessing non-existing directories"));
    label(general, 360, 2070, 6600,
          QStringLiteral("(Lumivarde uses this error to check if a directory already exists. Without this generated error the "
                         "publication process is much slower.)"));
    chkPassiveConnection = make<QCheckBox>(general, "chkPassiveConnection", 120, 2400, 6840, 255, QStringLiteral("Use passive connections"));
    auto* firewall = make<QGroupBox>(ftp, nullptr, 120, 3000, 7080, 2160, QStringLiteral("Firewall"));
    label(firewall, 120, 330, 1800, QStringLiteral("Firewall type"));
    cmbFirewallType = make<QComboBox>(firewall, "cmbFirewallType", 1920, 300, 3000, 315);
    // The item data equals the index, which lets showFields select by index while fields and the
    // handler below read currentData. Type 0 is the one that leaves the firewall boxes locked.
    for (int i = 0; i < 8; ++i) cmbFirewallType->addItem(ProfileFields::kFirewallTypes[i], i);
    label(firewall, 120, 690, 1800, QStringLiteral("Firewall host"));
    txtFTPFirewallHost = make<QLineEdit>(firewall, "txtFTPFirewallHost", 1920, 660, 3000, 315);
    label(firewall, 5040, 690, 600, QStringLiteral("Port"));
    txtFTPFirewallPort = make<QLineEdit>(firewall, "txtFTPFirewallPort", 5640, 660, 1200, 315);
    label(firewall, 120, 1050, 1800, QStringLiteral("Username"));
    txtFTPFirewallUsername = make<QLineEdit>(firewall, "txtFTPFirewallUsername", 1920, 1020, 2400, 315);
    label(firewall, 120, 1410, 1800, QStringLiteral("Password"));
    txtFTPFirewallPassword = make<QLineEdit>(firewall, "txtFTPFirewallPassword", 1920, 1380, 2400, 315);
    txtFTPFirewallPassword->setEchoMode(QLineEdit::Password);

    // Every change once loading has ended marks the dialog changed.
    for (QCheckBox* c : {chkConfirmPublication, chkCopyResources, chkFTPDirectoryError, chkIgnoreDebugTag, chkPassiveConnection,
                         chkRemoveTabsLinefeeds, chkSuspendCacheWarnings, chkUnixStyleLinefeeds, chkVisibleInPublisher})
        connect(c, &QCheckBox::clicked, this, [this] { markChanged(); });
    for (QRadioButton* o : {optRelative, optAbsolute, optFullURL, optFullLocal})
        connect(o, &QRadioButton::clicked, this, [this] { markChanged(); });
    // textChanged fires for setText as well as for typing, so filling the boxes reaches
    // markChanged too, and m_loading is what stops that from counting. The clicked signal used in
    // the two loops above is not raised by setChecked.
    for (QLineEdit* e : {txtDefaultExtension, txtDefaultServerExtension, txtDefaultResourceLocation, txtDoubleLFReplacement, txtURLPrefix,
                         txtFTPServerAddress, txtFTPUsername, txtFTPPassword, txtFTPRoot, txtFTPFirewallHost, txtFTPFirewallPort,
                         txtFTPFirewallUsername, txtFTPFirewallPassword, txtServerDir, txtFTPPort})
        connect(e, &QLineEdit::textChanged, this, [this] { markChanged(); });
    // This uses toggled and not clicked, so the replacement box also follows the tick when
    // showFields sets it.
    connect(chkReplace, &QCheckBox::toggled, this, [this](bool on) {
        txtDoubleLFReplacement->setEnabled(on);
        markChanged();
    });
    // setChecked does not raise clicked, so showFields has to call setLocationState itself after
    // choosing one of this pair.
    connect(optPublishLocally, &QRadioButton::clicked, this, [this] {
        setLocationState(false);
        markChanged();
    });
    connect(optPublishFTP, &QRadioButton::clicked, this, [this] {
        setLocationState(true);
        markChanged();
    });
    // A choice by the user raises activated, setCurrentIndex does not; showFields therefore calls
    // EnableFirewall on its own.
    connect(cmbFirewallType, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        EnableFirewall(cmbFirewallType->currentData().toInt() != 0);
        markChanged();
    });
    connect(butBrowseServer, &QPushButton::clicked, this, [this] {
        const QString folder = frmGetPath::GetPath(txtServerDir->text());
        // An empty answer keeps the directory that was there.
        if (!folder.isEmpty()) txtServerDir->setText(folder);
        markChanged();
        vellumkit::VellumUtility::HourglassOff();
    });
    connect(butAddIdentifier, &QPushButton::clicked, this, [this] { AddIdentifier(); });
    connect(butEditIdentifier, &QPushButton::clicked, this, [this] { EditIdentifier(); });
    connect(butRemoveIdentifier, &QPushButton::clicked, this, [this] { RemoveIdentifier(); });
    // A double click edits the highlighted row; with no row highlighted it starts a new
    // identifier.
    connect(lvwIdentifiers, &commoncontrols::ListView::DblClick, this, [this] {
        if (lvwIdentifiers->SelectedItem() && lvwIdentifiers->SelectedItem()->isSelected()) EditIdentifier();
        else AddIdentifier();
    });
    // Just the height of the click is passed on, because IdentifierMouseUp uses an x of its own.
    connect(lvwIdentifiers, &commoncontrols::ListView::MouseUp, this,
            [this](int, int, double, double y) { IdentifierMouseUp(y); });
    connect(butSelectObject, &QPushButton::clicked, this, [this] { SelectObject(false); });
    connect(butSelectComponent, &QPushButton::clicked, this, [this] { SelectObject(true); });
    connect(ssHotKeys, &QTableWidget::cellDoubleClicked, this, [this](int, int) { SelectObject(false); });
    connect(ssMacros, &QTableWidget::cellDoubleClicked, this, [this](int, int) { SelectObject(true); });
    connect(butClearHotkey, &QPushButton::clicked, this, [this] { ClearKey(false); });
    connect(butClearMacro, &QPushButton::clicked, this, [this] { ClearKey(true); });
    return tabs;
}

// ---- entry, loading, closing --------------------------------------------------------------

bool frmProjectProfiles::Start(int& exitMode, QString& sIdentifierToEdit) {
    // Runs the dialog modally and copies the outcome out while the dialog object still exists.
    // sIdentifierToEdit is cleared once the dialog has run, so a caller that opens it again with
    // the same variable does not land in the same identifier. A platform::Error on the way returns
    // false and leaves both arguments as they were.
    try {
        frmProjectProfiles dialog(platform::ui::activeOwner());
        dialog.m_identifierToEdit = sIdentifierToEdit;
        dialog.showModal();
        exitMode = dialog.m_exitMode;
        sIdentifierToEdit.clear();
        return dialog.m_result;
    } catch (const platform::Error&) {
        return false;
    }
}

void frmProjectProfiles::Form_Load() {
    // The flag stays on until the controls are filled. An error in between is shown and the dialog
    // still comes up.
    m_loading = true;
    try {
        vellumkit::VellumUtility::PrepareForm(this);
        // Remembered so that leaving without saving can make this profile current again after the
        // user has looked at others.
        m_profileAtLoad = profiles().CurrentName();
        // A stored width of 0 or less is passed over, and the column keeps the width from
        // buildTabs.
        if (objApplicationSettings->lProjectIdentifierColumn > 0)
            lvwIdentifiers->setColumnWidth(0, Twips::toPxX(objApplicationSettings->lProjectIdentifierColumn, lvwIdentifiers));
        profiles().BeginEdit();
        FillProfiles();
        FillProfile();
    } catch (const std::exception&) {
        showError();
    }
    // Resetting m_changed has to come before the named identifier opens, or an edit made there
    // would be forgotten.
    m_changed = false;
    m_loading = false;
    // The identifier the caller named opens as the dialog comes up.
    openIdentifierToEdit();
}

void frmProjectProfiles::showEvent(QShowEvent* event) { Form::showEvent(event); }

void frmProjectProfiles::openIdentifierToEdit() {
    // The name is cleared before it is used, so it opens one time only. List keys are the letter t
    // and the lowercased name: BaseUrl is looked up as tbaseurl. EditIdentifier works on the
    // highlighted row, which is why the row is selected first; a name the current profile lacks
    // opens nothing.
    if (m_identifierToEdit.isEmpty()) return;
    const QString name = m_identifierToEdit;
    m_identifierToEdit.clear();
    platform::tryStep([&] { SSTab1->setCurrentIndex(IdentifiersTab); });
    ListItem* item = nullptr;
    platform::tryStep([&] {
        item = lvwIdentifiers->find(QStringLiteral("t") + name.toLower());
        if (item) {
            lvwIdentifiers->setSelectedItem(item);
            item->setSelected(true);
        }
    });
    if (item) platform::tryStep([&] { EditIdentifier(); });
}

void frmProjectProfiles::markChanged() {
    // Signals raised while controls are being filled end here without effect. Handlers whose
    // action counts in any case set m_changed directly.
    if (!m_loading) m_changed = true;
}

void frmProjectProfiles::reloadSaved() {
    // Profiles, identifiers, hot keys and macros as last saved; the profile current at load.
    project().ReloadSettings();
    // This has to follow the reload. If "Main" was current at load and was then renamed to "Live",
    // ProfileExists finds Main again only once the saved names are back. The test also covers a
    // project that had no current profile.
    if (!m_profileAtLoad.isEmpty() && profiles().ProfileExists(m_profileAtLoad)) project().setCurrentProfile(m_profileAtLoad);
}

void frmProjectProfiles::butOK_Click() {
    try {
        // A refused field or an error leaves the dialog open, and the exit mode is set only once
        // the save has gone through.
        if (!ProcessChanges()) return;
    } catch (const std::exception&) {
        showError();
        return;
    }
    m_exitMode = Confirmed;
    // Goes up before unload, so that closeEvent skips reloadSaved, which would make the profile
    // from load time current again.
    m_closing = true;
    unload(QDialog::Accepted);
}

void frmProjectProfiles::butCancel_Click() {
    // An error while reloading is shown but does not keep the dialog open. m_result becomes true
    // here as it does for OK, so a caller tells the two apart by the exit mode and not by the
    // result.
    try {
        reloadSaved();
    } catch (const std::exception&) {
        showError();
    }
    m_result = true;
    m_exitMode = Cancelled;
    m_closing = true;
    unload(QDialog::Rejected);
}

void frmProjectProfiles::closeEvent(QCloseEvent* event) {
    // The close box is Cancel without a result: nothing of the dialog's changes stays.
    if (!m_closing) platform::tryStep([&] { reloadSaved(); });
    Form::closeEvent(event);
}

void frmProjectProfiles::butGeneralSettings_Click() {
    // The mode is set up front and put back to ClosedByBox when the save is refused or fails,
    // because the dialog then stays open and may yet be closed by its box.
    m_exitMode = OtherDialog;
    if (m_changed && platform::ui::MsgBox(QStringLiteral("Do you want to save the changes you made?"), mb::Question | mb::YesNo,
                                          kTitle, this) == platform::ui::Yes) {
        try {
            if (!ProcessChanges()) {
                m_exitMode = ClosedByBox;
                return;
            }
        } catch (const std::exception&) {
            showError();
            m_exitMode = ClosedByBox;
            return;
        }
    }
    m_closing = true;
    unload(QDialog::Rejected);
}

bool frmProjectProfiles::ProcessChanges() {
    // StoreProfile has to run first, since SaveSettings writes what the project holds and knows
    // nothing of the controls. False means that a field was refused and the user has already seen
    // why; other failures come as exceptions, which both callers catch.
    if (!StoreProfile()) return false;
    m_result = true;
    // The setting is in twips and the list works in pixels, so the width is converted back and
    // rounded. At 96 dpi a pixel is 15 twips: 140 pixels become 2100.
    objApplicationSettings->lProjectIdentifierColumn =
        static_cast<int>(std::lround(Twips::fromPxX(lvwIdentifiers->columnWidth(0), lvwIdentifiers)));
    QString profile, key;
    const QString user = objApplicationSettings->sUsername;
    if (project().ReadUserState(user, &profile, &key)) project().StoreUserState(user, user, QString());
    project().SaveSettings();
    return true;
}

void frmProjectProfiles::keyPressEvent(QKeyEvent* event) {
    if (!DialogParts::TakeDialogKey(event, kHelpContext, this, butCancel)) Form::keyPressEvent(event);
}

// ---- the profile list and fields --------------------------------------------------------

void frmProjectProfiles::FillProfiles() {
    // The earlier state is put back at the end, not simply false: within Form_Load the flag is
    // already on and has to stay on for the steps that follow.
    const bool loading = m_loading;
    m_loading = true;
    // Changing the flags of a row raises itemChanged, which leads to the rename handler.
    const QSignalBlocker quiet(lvwProfiles);
    try {
        lvwProfiles->Clear();
        for (const auto& p : profiles().Items().Items()) {
            ListItem* item = lvwProfiles->Add(0, p->Name().toLower(), p->Name());
            // The key is in lower case so that a lookup does not depend on spelling. The Tag keeps
            // the exact name, which choose passes to the project and the itemChanged handler
            // compares with the row's text.
            item->setTag(p->Name());
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        if (ListItem* current = lvwProfiles->find(project().CurrentProfile().toLower())) {
            lvwProfiles->setSelectedItem(current);
            current->setSelected(true);
        }
    } catch (const std::exception&) {
        showError();
    }
    m_loading = loading;
}

void frmProjectProfiles::setLocationState(bool ftp) {
    // The directory is locked but its text is kept, so going from FTP back to local publishing
    // shows the same directory.
    txtServerDir->setReadOnly(ftp);
    if (ftp) GlobalRoutines::LockTextControl(txtServerDir);
    else GlobalRoutines::UnlockTextControl(txtServerDir);
    butBrowseServer->setEnabled(!ftp);
}

// Locks or unlocks the four firewall boxes without emptying them, so fields still reads their text
// while type 0 is chosen.
void frmProjectProfiles::EnableFirewall(bool enable) {
    for (QLineEdit* e : {txtFTPFirewallHost, txtFTPFirewallPort, txtFTPFirewallUsername, txtFTPFirewallPassword}) {
        e->setReadOnly(!enable);
        if (enable) GlobalRoutines::UnlockTextControl(e);
        else GlobalRoutines::LockTextControl(e);
    }
}

// Puts a profile's values into the controls. Several of these setters raise signals that end in
// markChanged, so call it with m_loading on, as FillProfile does. Where a setter stays silent, the
// dependent controls are brought in line by direct calls to setLocationState and EnableFirewall.
void frmProjectProfiles::showFields(const ProfileFields& f) {
    (f.publishFtp ? optPublishFTP : optPublishLocally)->setChecked(true);
    txtServerDir->setText(f.serverDir);
    if (f.publishFtp) txtFTPRoot->setText(f.ftpRoot);
    setLocationState(f.publishFtp);
    txtURLPrefix->setText(f.urlPrefix);
    txtDefaultExtension->setText(f.defaultExtension);
    txtDefaultServerExtension->setText(f.defaultServerExtension);
    txtDoubleLFReplacement->setText(f.doubleLFReplacement);
    chkReplace->setChecked(f.replaceDoubleLF);
    // toggled is not raised when the tick stays the same, for instance between two profiles that
    // both have it off, so the box is set here as well.
    txtDoubleLFReplacement->setEnabled(f.replaceDoubleLF);
    if (f.hyperlinkMode) {
        // These numbers have to match the ones in fields: a profile with mode 2 ticks Full local,
        // and fields turns that button back into 2.
        switch (*f.hyperlinkMode) {
            case -1: optRelative->setChecked(true); break;
            case 0: optAbsolute->setChecked(true); break;
            case 1: optFullURL->setChecked(true); break;
            case 2: optFullLocal->setChecked(true); break;
            default: break;
        }
    }
    chkRemoveTabsLinefeeds->setChecked(f.removeTabsLinefeeds);
    txtFTPServerAddress->setText(f.ftpServer);
    txtFTPPort->setText(f.ftpPort);
    txtFTPUsername->setText(f.ftpUsername);
    txtFTPPassword->setText(f.ftpPassword);
    txtFTPFirewallUsername->setText(f.ftpFirewallUsername);
    txtFTPFirewallPassword->setText(f.ftpFirewallPassword);
    txtFTPFirewallHost->setText(f.ftpFirewallHost);
    txtFTPFirewallPort->setText(f.ftpFirewallPort);
    cmbFirewallType->setCurrentIndex(f.ftpFirewallType);
    chkVisibleInPublisher->setChecked(f.visibleInPublisher);
    chkSuspendCacheWarnings->setChecked(f.suspendCacheWarnings);
    chkPassiveConnection->setChecked(f.passiveConnection);
    txtDefaultResourceLocation->setText(f.defaultResourceLocation);
    chkCopyResources->setChecked(f.copyResources);
    chkIgnoreDebugTag->setChecked(f.ignoreDebugTags);
    EnableFirewall(f.ftpFirewallType != 0);
    chkFTPDirectoryError->setChecked(f.ftpDirectoryError);
    chkConfirmPublication->setChecked(f.confirmPublication);
    chkUnixStyleLinefeeds->setChecked(f.unixLinefeeds);
}

// The reverse of showFields: gathers the controls into a value and changes nothing itself. A
// setting shown there has to be read here too, or StoreProfile would hand Write a field that was
// never filled in from the dialog.
ProfileFields frmProjectProfiles::fields() const {
    ProfileFields f;
    f.publishFtp = optPublishFTP->isChecked();
    f.serverDir = txtServerDir->text();
    f.ftpRoot = txtFTPRoot->text();
    f.urlPrefix = txtURLPrefix->text();
    f.defaultExtension = txtDefaultExtension->text();
    f.defaultServerExtension = txtDefaultServerExtension->text();
    f.doubleLFReplacement = txtDoubleLFReplacement->text();
    f.replaceDoubleLF = chkReplace->isChecked();
    // The first chosen option in the order Relative, Absolute, Full local, Full URL.
    if (optRelative->isChecked()) f.hyperlinkMode = -1;
    else if (optAbsolute->isChecked()) f.hyperlinkMode = 0;
    else if (optFullLocal->isChecked()) f.hyperlinkMode = 2;
    else if (optFullURL->isChecked()) f.hyperlinkMode = 1;
    f.removeTabsLinefeeds = chkRemoveTabsLinefeeds->isChecked();
    f.ftpServer = txtFTPServerAddress->text();
    f.ftpPort = txtFTPPort->text();
    f.ftpUsername = txtFTPUsername->text();
    f.ftpPassword = txtFTPPassword->text();
    f.ftpFirewallUsername = txtFTPFirewallUsername->text();
    f.ftpFirewallPassword = txtFTPFirewallPassword->text();
    f.confirmPublication = chkConfirmPublication->isChecked();
    f.ftpFirewallType = cmbFirewallType->currentData().toInt();
    f.ftpFirewallHost = txtFTPFirewallHost->text();
    f.ftpFirewallPort = txtFTPFirewallPort->text();
    f.ftpDirectoryError = chkFTPDirectoryError->isChecked();
    f.unixLinefeeds = chkUnixStyleLinefeeds->isChecked();
    f.passiveConnection = chkPassiveConnection->isChecked();
    f.copyResources = chkCopyResources->isChecked();
    f.defaultResourceLocation = txtDefaultResourceLocation->text();
    f.ignoreDebugTags = chkIgnoreDebugTag->isChecked();
    f.suspendCacheWarnings = chkSuspendCacheWarnings->isChecked();
    f.visibleInPublisher = chkVisibleInPublisher->isChecked();
    return f;
}

// Shows the current profile on all tabs. m_loading gets its earlier value back on both ways out,
// and an exception is passed on after that, so callers need a catch of their own.
void frmProjectProfiles::FillProfile() {
    const bool loading = m_loading;
    m_loading = true;
    try {
        const auto profile = profiles().CurrentProfile();
        if (profile) showFields(ProfileFields::Read(*profile));
        FillProfileIdentifiers();
        FillHotKeys();
        FillMacroHotKeys();
        // Comes after the identifier list is refilled, because Edit and Delete depend on the row
        // highlighted there.
        SetProfileButtons();
    } catch (...) {
        m_loading = loading;
        throw;
    }
    m_loading = loading;
    // Has no effect during Form_Load. At other times showing a profile counts as a change, even
    // when no field is touched afterwards.
    markChanged();
}

// Writes the controls into the current profile. When Write gives back a message it is shown here
// and the result is false; callers then have to stop, since going on would refill the controls and
// lose what the user typed. With no current profile there is nothing to store, and the result is
// true.
bool frmProjectProfiles::StoreProfile() {
    const auto profile = profiles().CurrentProfile();
    if (!profile) return true;
    if (const auto refused = fields().Write(*profile)) {
        platform::ui::MsgBox(*refused, mb::Exclamation, kTitle, this);
        return false;
    }
    // Both tables are stored only after the fields were accepted, so a refusal leaves the stored
    // keys as they were.
    StoreHotKeys();
    StoreMacros();
    return true;
}

// Moves from the profile shown to the one in the given row: store, switch, show. StoreProfile and
// FillProfile both work on the current profile, which fixes the order. Going from A to B, the
// boxes are written to A, B becomes current and its values appear; switching first would write A's
// boxes into B.
void frmProjectProfiles::choose(ListItem* item) {
    if (!item) return;
    if (!StoreProfile()) {
        // The fields stay in the profile they belong to.
        if (ListItem* current = lvwProfiles->find(project().CurrentProfile().toLower())) {
            // The click has already moved the highlight, so it is moved back to the profile whose
            // fields are still shown.
            lvwProfiles->setSelectedItem(current);
            current->setSelected(true);
        }
        return;
    }
    project().setCurrentProfile(item->Tag().toString());
    FillProfile();
}

void frmProjectProfiles::ProfileClick(ListItem& item) {
    try {
        choose(&item);
    } catch (const std::exception&) {
        showError();
    }
}

void frmProjectProfiles::AddProfile() {
    try {
        // The fields on show belong to the old profile and would be overwritten when the new one
        // is displayed, so they are stored first. A refused field ends the action before a name is
        // asked for.
        if (!StoreProfile()) return;
        bool copy = false;
        const QString name = frmProfileName::AddProfileName(copy);
        if (name.isEmpty()) return;
        // The old profile is still the current one when the copy flag is passed on; the new one
        // becomes current only on the next line.
        profiles().AddProfile(name, copy);
        project().setCurrentProfile(name);
        {
            // A row added by hand needs the same key, Tag and flags that FillProfiles gives, or
            // lookups and renaming would not work for it. The blocker keeps these steps away from
            // the rename handler.
            const QSignalBlocker quiet(lvwProfiles);
            ListItem* item = lvwProfiles->Add(0, name.toLower(), name);
            item->setTag(name);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            lvwProfiles->setSelectedItem(item);
            item->setSelected(true);
        }
        FillProfile();
        m_changed = true;
    } catch (const std::exception&) {
        platform::ui::MsgBox(QStringLiteral("An error occurred while adding the profile.\r\n") +
                                 platform::errorFromException(std::current_exception()).description(),
                             mb::Exclamation, kTitle, this);
    }
}

void frmProjectProfiles::RemoveProfile() {
    ListItem* item = lvwProfiles->SelectedItem();
    if (!item) return;
    try {
        if (platform::ui::MsgBox(QStringLiteral("Are you sure you want to delete this profile?"), mb::Question | mb::YesNo, kTitle,
                                 this) == platform::ui::Yes) {
            // The row supplies the key for both calls, so it goes after the project's entry. Once
            // it is removed, item must not be used any more.
            profiles().RemoveProfile(item->Key());
            lvwProfiles->Remove(item->Key());
            // The current profile is asked for again, since the removal may have changed it.
            ListItem* current = lvwProfiles->find(project().CurrentProfile().toLower());
            if (current) {
                lvwProfiles->setSelectedItem(current);
                current->setSelected(true);
            }
            // Refilling has to come before choose, which begins by storing the controls: they
            // would still hold the deleted profile's values and write them into the next one.
            FillProfile();
            // The fields shown are the new current profile's: storing them changes nothing.
            choose(current);
        }
    } catch (const std::exception&) {
        showError();
    }
    m_changed = true;
}

bool frmProjectProfiles::RenameProfile(ListItem& item, const QString& newText) {
    // The caller has put the old name back into the row, so item.Text() is the old name here. Case
    // is ignored: changing "Main" to "MAIN" does not count as a rename, and the row keeps its old
    // spelling.
    if (newText.compare(item.Text(), Qt::CaseInsensitive) == 0) return false;
    if (!tree::CheckName(newText)) {
        platform::ui::MsgBox(QStringLiteral("The name contains illegal characters"), mb::Exclamation, kTitle, this);
        return false;
    }
    // Collects the names in the project's profile table, which may differ from the profiles in
    // memory while edits are unsaved. If the table cannot be read, the rename goes on with the
    // names gathered so far, possibly none.
    QStringList stored;
    try {
        const auto table = project().ProfileTable();
        for (table->MoveFirst(); !table->Eof(); table->MoveNext()) stored << table->Fields(QStringLiteral("Name")).AsText();
    } catch (const std::exception&) {
    }
    if (!profiles().RenameProfile(item.Text(), newText, stored)) return false;
    const QSignalBlocker quiet(lvwProfiles);
    // Tag and key follow the new name at once, because choose and the lookups by lowercased name
    // depend on them. The visible text is left to the caller, which sets it when this returns
    // true.
    item.setTag(newText);
    item.setKey(newText.toLower());
    markChanged();
    return true;
}

void frmProjectProfiles::SetProfileButtons() {
    // With a single row the button is off, so the last profile cannot be deleted from here.
    butRemoveProfile->setEnabled(lvwProfiles->Count() != 1);
    butAddIdentifier->setEnabled(true);
    // A row can be the list's current one without being highlighted, so both are tested.
    // EditIdentifier and RemoveIdentifier make the same test before they act.
    const bool selected = lvwIdentifiers->Count() > 0 && lvwIdentifiers->SelectedItem() && lvwIdentifiers->SelectedItem()->isSelected();
    butRemoveIdentifier->setEnabled(selected);
    butEditIdentifier->setEnabled(selected);
}

// ---- identifiers ------------------------------------------------------------------------

void frmProjectProfiles::FillProfileIdentifiers() {
    try {
        // Clear takes the rows away, so the highlighted one is remembered by its key and looked up
        // afterwards. This also carries the selection from one profile to the next when both have
        // the identifier; otherwise no row is selected again.
        const ListItem* selected = lvwIdentifiers->SelectedItem();
        const QString remembered = selected && selected->isSelected() ? selected->Key() : QString();
        lvwIdentifiers->Clear();
        const auto profile = profiles().CurrentProfile();
        if (profile && profile->Identifiers())
            for (const auto& idf : profile->Identifiers()->Items()) {
                ListItem* item = lvwIdentifiers->Add(0, QStringLiteral("t") + idf->Name().toLower(), idf->Name(),
                                                     QStringLiteral("globalidentifier"));
                // The Tag hands the password flag to EditIdentifier. A password's value is masked
                // in the list, so the column cannot serve as the source of the real value.
                item->setTag(idf->IsPassword());
                item->setSubItems(1, idf->IsPassword() ? GlobalRoutines::MaskText(idf->Value()) : idf->Value());
                item->setSubItems(2, idf->Description());
            }
        if (!remembered.isEmpty())
            if (ListItem* again = lvwIdentifiers->find(remembered)) {
                lvwIdentifiers->setSelectedItem(again);
                again->setSelected(true);
                again->EnsureVisible();
            }
    } catch (const std::exception&) {
        showError();
    }
}

void frmProjectProfiles::AddIdentifier() {
    if (!lvwProfiles->SelectedItem()) return;
    try {
        // The fields are stored before the dialog opens, and a refused field stops the action with
        // nothing added.
        if (!StoreProfile()) return;
        QString value, description;
        bool all = false, password = false;
        const QString name = frmProfileIdentifier::AddIdentifier(value, all, password, description);
        if (!name.isEmpty()) {
            profiles().AddIdentifier(name, password);
            // The identifier has to exist before it can be given a value. The all flag makes the
            // value count for every profile instead of just the current one.
            profiles().SetIdentifier(name, value, all, password, description);
            // Choosing the same profile again stores and refills it, which rebuilds the identifier
            // list; only after that is there a row for the new name to select.
            choose(lvwProfiles->SelectedItem());
            if (ListItem* item = lvwIdentifiers->find(QStringLiteral("t") + name.toLower())) {
                lvwIdentifiers->setSelectedItem(item);
                item->setSelected(true);
            }
        }
    } catch (const std::exception&) {
        showError();
    }
    m_changed = true;
    SetProfileButtons();
}

void frmProjectProfiles::EditIdentifier() {
    ListItem* item = lvwIdentifiers->SelectedItem();
    try {
        if (item && item->isSelected() && lvwProfiles->SelectedItem()) {
            if (!StoreProfile()) return;
            QString name = item->Text();
            // Value and description are taken from the project and not from the row, where a
            // password appears masked.
            QString value = profiles().IdentifierValue(name);
            QString description = profiles().IdentifierDescription(name);
            bool password = item->Tag().toBool();
            bool all = false;
            QString oldName;
            name = frmProfileIdentifier::EditIdentifier(name, value, all, oldName, password, description);
            if (!name.isEmpty()) {
                // The rename goes first, because SetIdentifier already uses the new name. This
                // comparison minds case, so "baseUrl" to "BaseUrl" is passed on as a rename,
                // unlike a change of case in a profile name.
                if (name != oldName) profiles().RenameIdentifier(oldName, name, password);
                profiles().SetIdentifier(name, value, all, password, description);
                // The row is updated in place without a refill, so key, Tag and masked value have
                // to be kept the way FillProfileIdentifiers builds them. A new name SiteRoot gives
                // the key tsiteroot, which later lookups rely on.
                item->setText(name);
                item->setKey(QStringLiteral("t") + name.toLower());
                item->setTag(password);
                item->setSubItems(1, password ? GlobalRoutines::MaskText(value) : value);
                item->setSubItems(2, description);
            }
        }
    } catch (const std::exception&) {
        showError();
    }
    SetProfileButtons();
    m_changed = true;
}

void frmProjectProfiles::RemoveIdentifier() {
    ListItem* item = lvwIdentifiers->SelectedItem();
    if (!item || !item->isSelected() || !lvwProfiles->SelectedItem()) return;
    try {
        const bool yes = platform::ui::MsgBox(QStringLiteral("Are you sure you want to delete this identifier?"),
                                              mb::Question | mb::YesNo, kTitle, this) == platform::ui::Yes;
        if (!StoreProfile()) return;
        if (yes) {
            // The project's entry goes first, while the row can still supply the name.
            profiles().RemoveIdentifier(item->Text());
            lvwIdentifiers->Remove(item->Key());
            // If the list has moved on to another row, that row is highlighted too, so
            // SetProfileButtons sees it as selected and leaves Edit and Delete on.
            if (ListItem* next = lvwIdentifiers->SelectedItem()) next->setSelected(true);
            m_changed = true;
        }
    } catch (const std::exception&) {
        showError();
    }
    SetProfileButtons();
}

void frmProjectProfiles::IdentifierMouseUp(double yTwips) {
    try {
        // x is fixed at 45 twips, 3 pixels at 96 dpi, so the test depends on the height alone and
        // a click in the Value or Description column finds its row as well. A click below the last
        // row finds none: the selection is then cleared, which switches Edit and Delete off and
        // makes a double click there add an identifier.
        ListItem* item = lvwIdentifiers->HitTest(45, yTwips);
        if (!item) {
            lvwIdentifiers->clearSelection();
            lvwIdentifiers->setSelectedItem(nullptr);
        } else {
            lvwIdentifiers->setSelectedItem(item);
            item->setSelected(true);
        }
        SetProfileButtons();
    } catch (const std::exception&) {
        showError();
    }
}

// ---- hot keys and macros ------------------------------------------------------------------

HotKeyTable::Rows frmProjectProfiles::rowsOf(const QTableWidget& grid) {
    HotKeyTable::Rows rows;
    // Column 1 becomes the shown part and column 2 the stored part, the same pairing that showRows
    // uses in the other direction.
    for (int r = 0; r < 10; ++r) rows[r] = {grid.item(r, 1)->text(), grid.item(r, 2)->text()};
    return rows;
}

void frmProjectProfiles::showRows(QTableWidget& grid, const HotKeyTable::Rows& rows) {
    for (int r = 0; r < 10; ++r) {
        grid.item(r, 1)->setText(rows[r].shown);
        grid.item(r, 2)->setText(rows[r].stored);
    }
}

void frmProjectProfiles::FillHotKeys() {
    // Errors are caught here and not passed on, so a failure with the hot keys does not keep
    // FillProfile from filling the macros and setting the buttons.
    try {
        showRows(*ssHotKeys, HotKeyTable::FillHotKeys(project()));
    } catch (const std::exception&) {
        showError();
    }
}

void frmProjectProfiles::FillMacroHotKeys() {
    try {
        showRows(*ssMacros, HotKeyTable::FillMacroHotKeys(project()));
    } catch (const std::exception&) {
        showError();
    }
}

// Unlike the fill methods, the two store methods let errors through; ClearKey and the handlers
// that lead to StoreProfile catch them.
void frmProjectProfiles::StoreHotKeys() { HotKeyTable::StoreHotKeys(project(), rowsOf(*ssHotKeys)); }

void frmProjectProfiles::StoreMacros() { HotKeyTable::StoreMacros(project(), rowsOf(*ssMacros)); }

void frmProjectProfiles::SelectObject(bool macros) {
    QTableWidget* grid = macros ? ssMacros : ssHotKeys;
    // currentRow is -1 when no cell is current; that becomes row 0, so item() gets a row that
    // exists.
    const int row = std::max(grid->currentRow(), 0);
    QString name;
    const QString key = frmSelectObject::GetObjectKey(name, grid->item(row, 2)->text(), macros);
    // An empty key leaves the row as it was. A chosen object stays in the table until the next
    // StoreProfile puts it into the project.
    if (key.isEmpty()) return;
    grid->item(row, 2)->setText(key);
    grid->item(row, 1)->setText(name);
    m_changed = true;
}

void frmProjectProfiles::ClearKey(bool macros) {
    QTableWidget* grid = macros ? ssMacros : ssHotKeys;
    const int row = std::max(grid->currentRow(), 0);
    grid->item(row, 2)->setText(QString());
    grid->item(row, 1)->setText(QString());
    // A cleared key is stored at once, while a chosen object waits for StoreProfile. All ten rows
    // of this table are handed over, so choices still waiting in it go along.
    try {
        if (macros) StoreMacros();
        else StoreHotKeys();
    } catch (const std::exception&) {
        showError();
    }
    m_changed = true;
}

}  // namespace publishing
