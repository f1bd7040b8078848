/*
 * Edits the shared application settings in a tabbed modal window. The constructor builds the tabs
 * and connects the controls, Form_Load copies the settings into the controls, and butOK_Click
 * alone copies them back and writes them. The host's objects and callback arrive through
 * ShowSettings, and each is checked before use. eventFilter sees the keys of the window and its
 * child widgets before they do. The connection test works with the values in the fields, saved or
 * not, and shows its outcome in a small frame through showTestInfo.
 */
#include "mainwindow/frmApplicationSettings.h"

#include "controls/ucUpdateInfo.h"
#include "mainwindow/ISyntaxModule.h"
#include "platform/automation/PropertyBag.h"
#include "platform/engine/EngineProject.h"
#include "platform/ftp/FtpFirewall.h"
#include "platform/settings/SettingsText.h"
#include "platform/system/Shell.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "platform/ui/ProductTitle.h"
#include "store/GlobalRoutines.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

using platform::ui::Twips;
using vellumkit::VellumUtility;

namespace {

using platform::settings::SettingsText;

constexpr int kHelpContext = 66;
// No control shows this limit. butOK_Click lowers a larger stored value to it, so 50000 becomes
// 20000 and 5000 stays as it is.
constexpr std::int32_t kMaxNodesInPubTree = 20000;

// Returns the pointer with its own type, so a control can be created, named and assigned to its
// member in one expression.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

// The window's stored form data lives in this library's resources.
static void initFormData() { Q_INIT_RESOURCE(settingsforms); }

frmApplicationSettings::frmApplicationSettings(QWidget* parent) : Form(parent) {
    // Must run before buildUpdateTab, which reads its form data from these resources. Resources
    // linked in from a static library may not be registered without this call.
    initFormData();
    setObjectName(QStringLiteral("frmApplicationSettings"));
    setWindowTitle(QStringLiteral("Application Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(Twips::toPxX(6615, this), Twips::toPxY(7575, this));

    auto* root = new QVBoxLayout(this);
    tabSettings = named(new QTabWidget(this), "tabSettings");
    root->addWidget(tabSettings);
    // The builders create the controls that the connections below refer to, so they have to run
    // before any connect; a member used earlier would be an uninitialized pointer.
    buildGeneralTab();
    buildEditingTab();
    buildPublicationTab();
    buildUpdateTab();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    butOK = named(new QPushButton(QStringLiteral("OK"), this), "butOK");
    butCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "butCancel");
    butHelp = named(new QPushButton(QStringLiteral("&Help"), this), "butHelp");
    // As the default button, OK also answers the Enter key pressed elsewhere in the window;
    // eventFilter makes an exception for the message limit.
    butOK->setDefault(true);
    buttons->addWidget(butOK);
    buttons->addWidget(butCancel);
    buttons->addWidget(butHelp);
    root->addLayout(buttons);

    connect(butOK, &QPushButton::clicked, this, &frmApplicationSettings::butOK_Click);
    connect(butCancel, &QPushButton::clicked, this, &frmApplicationSettings::butCancel_Click);
    connect(butHelp, &QPushButton::clicked, this, &frmApplicationSettings::butHelp_Click);
    connect(butBrowseBackup, &QPushButton::clicked, this, &frmApplicationSettings::butBrowseBackup_Click);
    connect(butBrowseSound, &QPushButton::clicked, this, &frmApplicationSettings::butBrowseSound_Click);
    connect(butPlaySound, &QToolButton::clicked, this, &frmApplicationSettings::butPlaySound_Click);
    connect(butTestFTP, &QPushButton::clicked, this, &frmApplicationSettings::butTestFTP_Click);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // Form_Load has to lock or unlock the firewall fields itself.
    connect(cmbFirewallType, qOverload<int>(&QComboBox::activated), this,
            &frmApplicationSettings::cmbFirewallType_Click);
    connect(ucUpdateInfo1, &ucUpdateInfo::InfoReady, this, &frmApplicationSettings::ucUpdateInfo1_InfoReady);
    connect(ucUpdateInfo1, &ucUpdateInfo::Error, this, &frmApplicationSettings::ucUpdateInfo1_Error);

    // The window sees every key first (F1 for help), and the message limit takes digits only.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // findChildren does not return the window itself, so it gets the filter separately. Both steps
    // stand at the end because a widget created later would not be covered by the loop.
    installEventFilter(this);
}

frmApplicationSettings::~frmApplicationSettings() = default;

void frmApplicationSettings::buildGeneralTab() {
    // The page starts without a parent; addTab at the end hands it to the tab widget, which then
    // owns it together with its controls.
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* user = new QFormLayout;
    txtUserName = named(new QLineEdit(page), "txtUserName");
    user->addRow(QStringLiteral("Username"), txtUserName);
    v->addLayout(user);
    chkOpenLastProject = named(new QCheckBox(QStringLiteral("Open last pro&ject at startup"), page), "chkOpenLastProject");
    v->addWidget(chkOpenLastProject);
    auto* backup = new QGroupBox(QStringLiteral("Auto Backup Project"), page);
    auto* b = new QVBoxLayout(backup);
    chkBackupStartup = named(new QCheckBox(QStringLiteral("At project startup"), backup), "chkBackupStartup");
    chkBackupExit = named(new QCheckBox(QStringLiteral("At project exit"), backup), "chkBackupExit");
    auto* note = new QLabel(QStringLiteral("Backups are stored in the directory called Backup. This directory can be found "
                                           "in the project's directory. Note that backups can become large and that the "
                                           "backup folder can increase rapidly in size."),
                            backup);
    note->setWordWrap(true);
    butBrowseBackup = named(new QPushButton(QStringLiteral("Browse Backup Folder..."), backup), "butBrowseBackup");
    b->addWidget(chkBackupStartup);
    b->addWidget(chkBackupExit);
    b->addWidget(note);
    b->addWidget(butBrowseBackup, 0, Qt::AlignLeft);
    v->addWidget(backup);
    v->addStretch();
    tabSettings->addTab(page, QStringLiteral("&General"));
}

void frmApplicationSettings::buildEditingTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* code = new QGroupBox(QStringLiteral("Code Area"), page);
    auto* c = new QVBoxLayout(code);
    c->addWidget(new QLabel(QStringLiteral("Unlock Edit Pane by pressing"), code));
    auto* unlockGroup = new QButtonGroup(code);
    // The position carries the meaning: 0 is any key, 1 is Enter only. Form_Load picks the index
    // from bUnlockWithAnyKey and butOK_Click saves whether button 0 is checked, so the order must
    // not change.
    const char* unlockCaptions[] = {"&Any key", "&Only Enter key"};
    for (int i = 0; i < 2; ++i) {
        optUnlock[i] = named(new QRadioButton(QString::fromLatin1(unlockCaptions[i]), code), "optUnlock");
        optUnlock[i]->setProperty("Index", i);
        unlockGroup->addButton(optUnlock[i]);
        c->addWidget(optUnlock[i]);
    }
    chkSelectCodeTab =
        named(new QCheckBox(QStringLiteral("&Select Code Tab on Project Tree item click"), code), "chkSelectCodeTab");
    c->addWidget(chkSelectCodeTab);
    v->addWidget(code);
    auto* objects = new QGroupBox(QStringLiteral("Object Editing"), page);
    auto* o = new QVBoxLayout(objects);
    // These three have no button group. Qt makes radio buttons with the same parent exclusive, so
    // they must stay together in this box and apart from other radio buttons.
    optAlwaysUpdate = named(new QRadioButton(QStringLiteral("Always update code (object references etc.)"), objects),
                            "optAlwaysUpdate");
    optPromptToUpdate = named(new QRadioButton(QStringLiteral("Prompt to update code"), objects), "optPromptToUpdate");
    optNeverUpdate = named(new QRadioButton(QStringLiteral("Never update code"), objects), "optNeverUpdate");
    o->addWidget(optAlwaysUpdate);
    o->addWidget(optPromptToUpdate);
    o->addWidget(optNeverUpdate);
    v->addWidget(objects);
    v->addStretch();
    tabSettings->addTab(page, QStringLiteral("&Editing"));
}

void frmApplicationSettings::buildPublicationTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* debug = new QGroupBox(QStringLiteral("Debug"), page);
    auto* d = new QVBoxLayout(debug);
    chkShowSystemIdentifiers =
        named(new QCheckBox(QStringLiteral("S&ystem identifiers visible in Debug Pane and in syntax popups"), debug),
              "chkShowSystemIdentifiers");
    chkBreakAtTextCodeElements =
        named(new QCheckBox(QStringLiteral("B&reak at text elements in code"), debug), "chkBreakAtTextCodeElements");
    chkBreakAtWarnings = named(new QCheckBox(QStringLiteral("Brea&k on warnings"), debug), "chkBreakAtWarnings");
    d->addWidget(chkShowSystemIdentifiers);
    d->addWidget(chkBreakAtTextCodeElements);
    d->addWidget(chkBreakAtWarnings);
    v->addWidget(debug);

    auto* log = new QGroupBox(QStringLiteral("Publication Log"), page);
    auto* l = new QVBoxLayout(log);
    auto* keep = new QHBoxLayout;
    txtNumberOfLogs = named(new QLineEdit(log), "txtNumberOfLogs");
    // The box only displays the number; it changes through the arrows of udNumberOfLogs, yet
    // butOK_Click reads the value from this text.
    txtNumberOfLogs->setReadOnly(true);
    txtNumberOfLogs->setAlignment(Qt::AlignRight);
    txtNumberOfLogs->setFocusPolicy(Qt::NoFocus);
    QPalette face = txtNumberOfLogs->palette();
    // The button colour as background shows that nothing can be typed here.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    txtNumberOfLogs->setPalette(face);
    udNumberOfLogs = named(new QSpinBox(log), "udNumberOfLogs");
    // The arrows stop at 1 and 10, so stepping can never ask for zero log entries.
    udNumberOfLogs->setRange(1, 10);
    udNumberOfLogs->setSingleStep(1);
    udNumberOfLogs->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Only its arrows show: the value is written into txtNumberOfLogs and cannot be typed.
    udNumberOfLogs->setFocusPolicy(Qt::NoFocus);
    // As tall as the box beside it, and wide enough for its arrows to keep their shape.
    udNumberOfLogs->setFixedSize(std::max(Twips::toPxX(255, this), 2 * txtNumberOfLogs->sizeHint().height() / 3),
                                 txtNumberOfLogs->sizeHint().height());
    // Connected after setRange, so the adjustment to the new range does not write into the text
    // box; from here on each change of the spin box is copied across.
    connect(udNumberOfLogs, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int value) { txtNumberOfLogs->setText(QString::number(value)); });
    keep->addWidget(new QLabel(QStringLiteral("Keep"), log));
    keep->addWidget(txtNumberOfLogs);
    keep->addWidget(udNumberOfLogs);
    keep->addWidget(new QLabel(QStringLiteral("publication log entries"), log));
    keep->addStretch();
    l->addLayout(keep);
    l->addWidget(new QLabel(QStringLiteral("Update Publication Tree while publishing"), log));
    // This pair is exclusive through its shared parent as well, and stands for one setting:
    // bContinuousPubTreeUpdate is true when the first button is checked.
    optPerDocument = named(new QRadioButton(QStringLiteral("After each published document"), log), "optPerDocument");
    optAfterPublication = named(
        new QRadioButton(QStringLiteral("After publication has finished or when paused"), log), "optAfterPublication");
    l->addWidget(optPerDocument);
    l->addWidget(optAfterPublication);
    v->addWidget(log);

    chkBreakOnXMLErrors = named(new QCheckBox(QStringLiteral("Break on XML/XSL errors"), page), "chkBreakOnXMLErrors");
    v->addWidget(chkBreakOnXMLErrors);
    auto* messages = new QHBoxLayout;
    chkClearMessages =
        named(new QCheckBox(QStringLiteral("Clear publication &messages when exceeding"), page), "chkClearMessages");
    txtNumMaxMessages = named(new QLineEdit(page), "txtNumMaxMessages");
    txtNumMaxMessages->setAlignment(Qt::AlignRight);
    // Pasted text follows the same rule as typed keys.
    txtNumMaxMessages->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtNumMaxMessages));
    messages->addWidget(chkClearMessages);
    messages->addWidget(txtNumMaxMessages);
    messages->addWidget(new QLabel(QStringLiteral("characters"), page));
    v->addLayout(messages);
    chkOpenInfoPane = named(new QCheckBox(QStringLiteral("O&pen Info Pane on Publish"), page), "chkOpenInfoPane");
    chkFTPMessages = named(new QCheckBox(QStringLiteral("Show &FTP messages"), page), "chkFTPMessages");
    chkCheckHyperlinks =
        named(new QCheckBox(QStringLiteral("Check hyperlinks after publication"), page), "chkCheckHyperlinks");
    v->addWidget(chkOpenInfoPane);
    v->addWidget(chkFTPMessages);
    v->addWidget(chkCheckHyperlinks);
    v->addWidget(new QLabel(QStringLiteral("Play sound after publication"), page));
    auto* sound = new QHBoxLayout;
    txtSoundfile = named(new QLineEdit(page), "txtSoundfile");
    butPlaySound = named(new QToolButton(page), "butPlaySound");
    butPlaySound->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    butPlaySound->setToolTip(QStringLiteral("Play sound"));
    butBrowseSound = named(new QPushButton(QStringLiteral("..."), page), "butBrowseSound");
    sound->addWidget(txtSoundfile);
    sound->addWidget(butPlaySound);
    sound->addWidget(butBrowseSound);
    v->addLayout(sound);
    chkMessageBox = named(new QCheckBox(QStringLiteral("S&how message after publication"), page), "chkMessageBox");
    v->addWidget(chkMessageBox);
    v->addStretch();
    tabSettings->addTab(page, QStringLiteral("Publicatio&n"));
}

void frmApplicationSettings::buildUpdateTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    labUpdate = named(new QLabel(QStringLiteral("In order to check for update information, Lumivarde must have access to "
                                                "the Lumivarde FTP server."),
                                 page),
                      "labUpdate");
    labUpdate->setWordWrap(true);
    v->addWidget(labUpdate);
    chkCheckForUpdate = named(new QCheckBox(QStringLiteral("Check for update information"), page), "chkCheckForUpdate");
    v->addWidget(chkCheckForUpdate);
    auto* firewall = new QGroupBox(QStringLiteral("Firewall"), page);
    auto* f = new QFormLayout(firewall);
    cmbFirewallType = named(new QComboBox(firewall), "cmbFirewallType");
    const QStringList& types = platform::ftp::FtpFirewall::TypeNames();
    // The item data repeats the position, so the stored firewall type is an index into TypeNames.
    // Type 0 is the one for which the firewall fields are locked.
    for (int i = 0; i < types.size(); ++i) cmbFirewallType->addItem(types.at(i), i);
    txtFTPFirewallHost = named(new QLineEdit(firewall), "txtFTPFirewallHost");
    txtFTPFirewallPort = named(new QLineEdit(firewall), "txtFTPFirewallPort");
    txtFTPFirewallPort->setAlignment(Qt::AlignRight);
    txtFTPFirewallUsername = named(new QLineEdit(firewall), "txtFTPFirewallUsername");
    txtFTPFirewallPassword = named(new QLineEdit(firewall), "txtFTPFirewallPassword");
    txtFTPFirewallPassword->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("Firewall type"), cmbFirewallType);
    f->addRow(QStringLiteral("Firewall host"), txtFTPFirewallHost);
    f->addRow(QStringLiteral("Port"), txtFTPFirewallPort);
    f->addRow(QStringLiteral("Username"), txtFTPFirewallUsername);
    f->addRow(QStringLiteral("Password"), txtFTPFirewallPassword);
    v->addWidget(firewall);
    butTestFTP = named(new QPushButton(QStringLiteral("Test connection"), page), "butTestFTP");
    v->addWidget(butTestFTP, 0, Qt::AlignLeft);
    fraInfoTest = named(new QFrame(page), "fraInfoTest");
    fraInfoTest->setFrameShape(QFrame::Box);
    fraInfoTest->setFixedHeight(Twips::toPxY(735, this));
    // The label sits in the frame without a layout, so showTestInfo has to set its width and
    // position for each text.
    labTestInfo = named(new QLabel(fraInfoTest), "labTestInfo");
    labTestInfo->setAlignment(Qt::AlignCenter);
    labTestInfo->setWordWrap(true);
    // Stays out of sight until butTestFTP_Click starts a test and has something to report.
    fraInfoTest->setVisible(false);
    v->addWidget(fraInfoTest);
    ucUpdateInfo1 = named(new ucUpdateInfo(page), "ucUpdateInfo1");
    // The control is used only for its fetching and its signals and has no visible part in this
    // tab.
    ucUpdateInfo1->setVisible(false);
    // The stored form data gives the control its base properties; butTestFTP_Click later sets the
    // login, firewall and port values on top of them.
    ucUpdateInfo1->ReadProperties(
        automation::PropertyBag::readFormData(QStringLiteral(":/forms/frmApplicationSettings.json"))
            .at(QStringLiteral("ucUpdateInfo1")));
    v->addStretch();
    tabSettings->addTab(page, QStringLiteral("&Update information"));
}

void frmApplicationSettings::ShowSettings(const Host& host) {
    frmApplicationSettings dlg(platform::ui::activeOwner());
    // The host is handed over after construction, so the constructor and the tab builders must not
    // use m_host. It is in place before showModal starts the window.
    dlg.m_host = host;
    dlg.showModal();
}

// --- load ---------------------------------------------------------------------------------

void frmApplicationSettings::Form_Load() {
    using platform::tryStep;
    classApplicationSettings& s = *objApplicationSettings;
    // Each value is loaded in a step of its own, so a failure in one leaves its control as built
    // and the rest are still filled.
    tryStep([&] { VellumUtility::PrepareForm(this); });
    tryStep([&] { txtUserName->setText(s.sUsername); });
    tryStep([&] { chkOpenLastProject->setChecked(s.bOpenLastProject); });
    tryStep([&] { chkBackupStartup->setChecked(s.bBackupAtStartup); });
    tryStep([&] { chkBackupExit->setChecked(s.bBackupAtExit); });
    tryStep([&] { optUnlock[s.bUnlockWithAnyKey ? 0 : 1]->setChecked(true); });
    tryStep([&] { chkSelectCodeTab->setChecked(s.bSelectCodeTab); });
    tryStep([&] {
        // The array order ties the numbers to the buttons: 0 always, 1 prompt, 2 never. A value
        // outside 0 to 2 checks none of them, and butOK_Click then keeps the stored value unless
        // the user picks one.
        QRadioButton* options[] = {optAlwaysUpdate, optPromptToUpdate, optNeverUpdate};
        if (s.eUpdateCode >= 0 && s.eUpdateCode <= 2) options[s.eUpdateCode]->setChecked(true);
    });
    tryStep([&] { chkShowSystemIdentifiers->setChecked(s.bShowSystemIdentifiers); });
    tryStep([&] { chkBreakAtTextCodeElements->setChecked(s.bBreakAtTextCodeElements); });
    // The control and the setting have opposite senses: a checked box means that warnings are not
    // ignored. butOK_Click inverts it again.
    tryStep([&] { chkBreakAtWarnings->setChecked(!s.bIgnoreWarnings); });
    tryStep([&] {
        udNumberOfLogs->setValue(s.lNumberOfLogs);
        // The text is written directly as well, because setValue raises valueChanged only on a
        // change: the spin box already stands at 1, so a stored 1 would leave the text empty.
        txtNumberOfLogs->setText(QString::number(s.lNumberOfLogs));
    });
    tryStep([&] { (s.bContinuousPubTreeUpdate ? optPerDocument : optAfterPublication)->setChecked(true); });
    tryStep([&] { chkBreakOnXMLErrors->setChecked(s.bBreakOnXMLErrors); });
    tryStep([&] { chkClearMessages->setChecked(s.bDeleteMessageLog); });
    tryStep([&] { txtNumMaxMessages->setText(QString::number(s.lNumMessageMax)); });
    tryStep([&] { chkOpenInfoPane->setChecked(s.bShowDebugPaneOnStart); });
    tryStep([&] { chkFTPMessages->setChecked(s.bShowFTPMessages); });
    tryStep([&] { chkCheckHyperlinks->setChecked(s.bCheckLinks); });
    // objSoundFile may be null when no sound was ever set; the field is then empty.
    tryStep([&] { txtSoundfile->setText(s.objSoundFile ? s.objSoundFile->FullPath() : QString()); });
    tryStep([&] { chkMessageBox->setChecked(s.bShowMessageBoxAfterPublication); });
    tryStep([&] { chkCheckForUpdate->setChecked(s.bCheckForUpdate); });
    // A stored type outside 0 to 7, such as 9, selects nothing. butOK_Click refuses to save in
    // that state, so the user has to choose a type first.
    tryStep([&] { cmbFirewallType->setCurrentIndex(s.lFTPFirewallType >= 0 && s.lFTPFirewallType <= 7 ? s.lFTPFirewallType : -1); });
    tryStep([&] {
        if (s.lFTPFirewallType != 0)
            EnableFirewall();
        else
            DisableFirewall();
    });
    tryStep([&] { txtFTPFirewallHost->setText(s.sFTPFirewallHost); });
    tryStep([&] { txtFTPFirewallPort->setText(QString::number(s.lFTPFirewallPort)); });
    tryStep([&] { txtFTPFirewallUsername->setText(s.sFTPFirewallUsername); });
    tryStep([&] { txtFTPFirewallPassword->setText(s.sFTPFirewallPassword); });
}

void frmApplicationSettings::EnableFirewall() {
    for (QLineEdit* t : {txtFTPFirewallHost, txtFTPFirewallPort, txtFTPFirewallUsername, txtFTPFirewallPassword})
        GlobalRoutines::UnlockTextControl(t);
}

void frmApplicationSettings::DisableFirewall() {
    for (QLineEdit* t : {txtFTPFirewallHost, txtFTPFirewallPort, txtFTPFirewallUsername, txtFTPFirewallPassword})
        GlobalRoutines::LockTextControl(t);
}

void frmApplicationSettings::cmbFirewallType_Click() {
    // With nothing selected currentData() is an invalid variant, which toInt() turns into 0, so
    // the fields are locked in that case too.
    if (cmbFirewallType->currentData().toInt() != 0)
        EnableFirewall();
    else
        DisableFirewall();
}

bool frmApplicationSettings::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on many widgets and sees all their events, so everything but key presses is
    // passed on first.
    if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1) {
        butHelp_Click();
        // Stopping the key here matters: an unhandled key travels up through the parent widgets,
        // which carry the same filter, and help would open more than once.
        return true;
    }
    if (watched == txtNumMaxMessages) {
        const QString text = key->text();
        // Editing keys must get through. Backspace and Ctrl+V carry a control character or no
        // text, so they do not count as typed; "5" counts and passes the test below, while "a"
        // counts and is dropped.
        const bool typed = !text.isEmpty() && text.at(0).isPrint();
        // Enter is swallowed in this field, so it does not press the default OK button and close
        // the window halfway through an entry.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
        if (typed && !(text.size() == 1 && text.at(0) >= '0' && text.at(0) <= '9')) return true;
    }
    return Form::eventFilter(watched, event);
}

// --- OK, Cancel, Help ---------------------------------------------------------------------

void frmApplicationSettings::butOK_Click() {
    classApplicationSettings& s = *objApplicationSettings;
    // The values go into the shared settings object one by one. If a step throws, the user sees an
    // error box, the window stays open and WriteSettings is not reached, but the assignments made
    // before that point remain in memory.
    try {
        s.bShowSystemIdentifiers = chkShowSystemIdentifiers->isChecked();
        // The syntax module is told at once, so the choice takes effect without a restart. The
        // host may have none.
        if (m_host.syntax) {
            if (s.bShowSystemIdentifiers) m_host.syntax->EnableSystemIdentifiers();
            else m_host.syntax->DisableSystemIdentifiers();
        }
        s.bBreakAtTextCodeElements = chkBreakAtTextCodeElements->isChecked();
        // An open project is given both the new and the old name, so this call must come before
        // sUsername is overwritten. An unchanged name skips the whole step.
        if (txtUserName->text() != s.sUsername) {
            if (m_host.project && m_host.project->IsOpen())
                m_host.project->StoreUserState(txtUserName->text(), s.sUsername, QString());
            s.sUsername = txtUserName->text();
        }
        // The same null case as in Form_Load: an object with an empty path is created first so
        // that setPath has something to work on.
        if (!s.objSoundFile) s.objSoundFile = std::make_shared<vellumkit::VellumFileName>(QString());
        s.objSoundFile->setPath(txtSoundfile->text());
        s.bSelectCodeTab = chkSelectCodeTab->isChecked();
        s.bUnlockWithAnyKey = optUnlock[0]->isChecked();
        s.bDeleteMessageLog = chkClearMessages->isChecked();
        s.bShowDebugPaneOnStart = chkOpenInfoPane->isChecked();
        s.lNumMessageMax = SettingsText::leadingLong(txtNumMaxMessages->text());
        s.bOpenLastProject = chkOpenLastProject->isChecked();
        if (s.lMaxNodesInPubTree > kMaxNodesInPubTree) s.lMaxNodesInPubTree = kMaxNodesInPubTree;
        s.bShowFTPMessages = chkFTPMessages->isChecked();
        s.bIgnoreWarnings = !chkBreakAtWarnings->isChecked();
        s.bCheckLinks = chkCheckHyperlinks->isChecked();
        s.bShowMessageBoxAfterPublication = chkMessageBox->isChecked();
        s.bBackupAtExit = chkBackupExit->isChecked();
        s.bBackupAtStartup = chkBackupStartup->isChecked();
        s.bCheckForUpdate = chkCheckForUpdate->isChecked();
        s.sFTPFirewallUsername = txtFTPFirewallUsername->text();
        s.sFTPFirewallPassword = txtFTPFirewallPassword->text();
        // Without this check the missing selection would read as 0 and be saved as type 0. The
        // exception is caught at the end of this method and keeps the window open.
        if (cmbFirewallType->currentIndex() < 0)
            throw platform::Error(platform::err::InvalidPropertyValue, "frmApplicationSettings.butOK_Click",
                                  "Invalid property value");
        s.lFTPFirewallType = cmbFirewallType->currentData().toInt();
        s.sFTPFirewallHost = txtFTPFirewallHost->text();
        s.lFTPFirewallPort = SettingsText::toLong(txtFTPFirewallPort->text());
        s.bBreakOnXMLErrors = chkBreakOnXMLErrors->isChecked();
        // If none of the three is checked, no branch applies and eUpdateCode keeps its former
        // value, even one that Form_Load could not show.
        if (optPromptToUpdate->isChecked())
            s.eUpdateCode = classApplicationSettings::UpdateAsk;
        else if (optNeverUpdate->isChecked())
            s.eUpdateCode = classApplicationSettings::UpdateNever;
        else if (optAlwaysUpdate->isChecked())
            s.eUpdateCode = classApplicationSettings::UpdateAlways;
        s.bContinuousPubTreeUpdate = optPerDocument->isChecked();
        s.lNumberOfLogs = SettingsText::toLong(txtNumberOfLogs->text());
        // The settings are written once, after every field has been taken over. The host's
        // callback comes next, so that it already meets the new values, and the window closes
        // last.
        s.WriteSettings();
        if (m_host.UpdateDocumentContent) m_host.UpdateDocumentContent();
        unload(QDialog::Accepted);
    } catch (...) {
        modShared::ShowErrorBox(QString());
    }
}

void frmApplicationSettings::butCancel_Click() {
    hide();
    // Lets the hiding take effect on screen before the window is unloaded.
    QApplication::processEvents();
    unload(QDialog::Rejected);
}

void frmApplicationSettings::butHelp_Click() { modShared::ShowHelp(kHelpContext, this); }

// --- backup, sound ------------------------------------------------------------------------

void frmApplicationSettings::butBrowseBackup_Click() {
    platform::tryStep([&] {
        // Without a project there is no folder to look in, and the button does nothing.
        if (!m_host.project) return;
        QString folder = m_host.project->ProjectFolder();
        // Adds the slash only where it is needed: both "/work/site" and "/work/site/" lead to
        // "/work/site/Backup".
        folder += folder.endsWith('/') ? QStringLiteral("Backup") : QStringLiteral("/Backup");
        if (VellumUtility::FolderExists(folder))
            platform::Shell::Open(QUrl::fromLocalFile(folder));
        else
            platform::ui::MsgBox(QStringLiteral("No backup has been made yet. The backup directory has not been created yet."),
                                 platform::ui::mb::Information, platform::ui::ProductTitle(), this);
    });
}

void frmApplicationSettings::butBrowseSound_Click() {
    platform::tryStep([&] {
        bool cancelled = false;
        const QString file = VellumUtility::OpenFileDialog(this, QStringLiteral("/usr/share/sounds"), QString(),
                                                           QStringLiteral("Select a sound file"),
                                                           QStringLiteral("Sound files (*.wav)|*.wav"), &cancelled);
        // The field changes only for a file that was really chosen; cancelling the dialog keeps
        // the earlier path. The settings themselves stay untouched until OK.
        if (!cancelled && !file.isEmpty()) txtSoundfile->setText(file);
    });
}

void frmApplicationSettings::butPlaySound_Click() {
    platform::tryStep([&] {
        // Plays the path now in the field rather than the stored one, so a sound can be tried
        // before it is saved.
        GlobalRoutines::PlaySoundFile(std::make_shared<vellumkit::VellumFileName>(txtSoundfile->text()));
    });
}

// --- the update connection test -----------------------------------------------------------

void frmApplicationSettings::showTestInfo(const QString& text) {
    labTestInfo->hide();
    labTestInfo->setText(text);
    // The order counts: with the width fixed to that of the frame the text wraps, adjustSize then
    // finds the height, and only then can the label be centred. In a frame 49 pixels tall a label
    // of 13 goes to (49 - 13) / 2 = 18.
    labTestInfo->setFixedWidth(fraInfoTest->width());
    labTestInfo->adjustSize();
    labTestInfo->move(0, (fraInfoTest->height() - labTestInfo->height()) / 2);
    labTestInfo->show();
}

void frmApplicationSettings::butTestFTP_Click() {
    // Only the startup count comes from the stored settings. Host, port, type and login of the
    // firewall are read from the controls, so a change can be tested before OK is pressed.
    const classApplicationSettings& s = *objApplicationSettings;
    try {
        // The login is anonymous: nothing of the user's name goes to the update server.
        ucUpdateInfo1->UploadData1 = QStringLiteral("anonymous");
        ucUpdateInfo1->UploadData2 = QStringLiteral("TestConnection.") + QString::number(s.lStartupCount);
        ucUpdateInfo1->FTPFirewallHost = txtFTPFirewallHost->text();
        ucUpdateInfo1->FTPFirewallPassword = txtFTPFirewallPassword->text();
        ucUpdateInfo1->FTPFirewallPort = SettingsText::toLong(txtFTPFirewallPort->text());
        ucUpdateInfo1->FTPFirewallType = cmbFirewallType->currentData().toInt();
        ucUpdateInfo1->FTPFirewallUsername = txtFTPFirewallUsername->text();
        ucUpdateInfo1->Port = 21;
    } catch (...) {
        // Values that cannot be taken over, such as a port text that fails to convert, end the
        // test here, before the frame appears or the button is disabled.
        modShared::ShowErrorBox(QString());
        return;
    }
    // The frame is shown first because showTestInfo measures it, and a hidden widget takes no part
    // in the layout.
    fraInfoTest->show();
    showTestInfo(QStringLiteral("Testing connection, please wait..."));
    // Keeps a second click from starting another test while this one is running.
    butTestFTP->setEnabled(false);
    // Gives the waiting text and the disabled button a chance to be painted before GetInfo takes
    // over.
    QApplication::processEvents();
    // An exception from GetInfo ends inside tryStep, so the line below still runs and the button
    // becomes usable again.
    platform::tryStep([&] { ucUpdateInfo1->GetInfo(true); });
    butTestFTP->setEnabled(true);
}

// Replaces the waiting text. The arrival of information is proof enough of the connection, so its
// content is not looked at here.
void frmApplicationSettings::ucUpdateInfo1_InfoReady() { showTestInfo(QStringLiteral("Connected successfully!")); }

// The control's own message goes into the frame unchanged; showTestInfo wraps a long one to the
// width of the frame.
void frmApplicationSettings::ucUpdateInfo1_Error(const QString& sError) { showTestInfo(sError); }
