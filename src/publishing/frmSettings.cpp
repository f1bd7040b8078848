/*
 * Edits the general settings of the open project in a modal window. Form_Load copies them into the
 * controls through SettingsFields, and fields() gathers them back for ProcessChanges, which writes
 * them to the project object or shows why they were refused. Both OK and the Profiles button save
 * through ProcessChanges. Start reports the outcome in two parts: the return value tells whether
 * settings were written, and exitMode tells how the window was left. The m_loading and m_changed
 * flags separate the user's edits from the initial fill.
 */
#include "publishing/frmSettings.h"

#include "mainwindow/frmGetPath.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "publishing/DialogParts.h"
#include "publishing/Title.h"
#include "store/GlobalRoutines.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace publishing {

using platform::ui::Twips;
namespace mb = platform::ui::mb;

using DialogParts::make;

// Positions and sizes are in twips, and those of controls inside a group box are relative to that
// box. Signals are connected last, when all the controls they use exist.
frmSettings::frmSettings(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("General Project Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPxX(7200, this), Twips::toPxY(6600, this));

    make<QLabel>(this, nullptr, 120, 150, 6900, 255, QStringLiteral("Project file"));
    txtProjectName = make<QLineEdit>(this, "txtProjectName", 120, 420, 6900, 315);
    txtProjectName->setReadOnly(true);
    GlobalRoutines::LockTextControl(txtProjectName);

    fraDelimiters = make<QGroupBox>(this, "fraDelimiters", 120, 840, 6900, 720, QStringLiteral("Lumivarde Script Delimiters"));
    cmbStartDelimiter = make<QComboBox>(fraDelimiters, "cmbStartDelimiter", 120, 300, 1200, 315);
    cmbEndDelimiter = make<QComboBox>(fraDelimiters, "cmbEndDelimiter", 1440, 300, 1200, 315);
    // Editable, so that delimiters other than the listed pairs can be typed. Form_Load relies on
    // this too: setEditText has no effect on a combo box that is not editable.
    for (QComboBox* c : {cmbStartDelimiter, cmbEndDelimiter}) c->setEditable(true);
    cmbStartDelimiter->addItems({QStringLiteral("{{"), QStringLiteral("[[")});
    cmbEndDelimiter->addItems({QStringLiteral("}}"), QStringLiteral("]]")});

    chkCompact = make<QCheckBox>(this, "chkCompact", 120, 1680, 6900, 255,
                                 QStringLiteral("&Compact content databases on program exit (Microsoft Access databases only)"));
    chkURLPrepare = make<QCheckBox>(this, "chkURLPrepare", 120, 1980, 6900, 255,
                                    QStringLiteral("Re&place spaces in URLs with %20 etc and force /-slashes"));
    chkDefaultMatchCase = make<QCheckBox>(this, "chkDefaultMatchCase", 120, 2280, 6900, 255, QStringLiteral("&Match case in if tags"));
    make<QLabel>(this, nullptr, 120, 2640, 5400, 255, QStringLiteral("Parameter separator in published template filenames"));
    txtParameterSeparator = make<QLineEdit>(this, "txtParameterSeparator", 5640, 2610, 600, 315);
    // The separator is at most one character; the field may also be left empty.
    txtParameterSeparator->setMaxLength(1);
    make<QLabel>(this, nullptr, 120, 3000, 6900, 255, QStringLiteral("Backup folder (leave blank to use default)"));
    txtBackupDir = make<QLineEdit>(this, "txtBackupDir", 120, 3270, 6360, 315);
    butBrowse = make<QPushButton>(this, "butBrowse", 6600, 3270, 420, 315, QStringLiteral("..."));
    make<QLabel>(this, nullptr, 120, 3690, 5400, 255, QStringLiteral("Delete old backups when amount exceeds"));
    txtAmount = make<QLineEdit>(this, "txtAmount", 5640, 3660, 1380, 315);

    auto* fraSync = make<QGroupBox>(this, "fraSynchronize", 120, 4080, 6900, 1560,
                                    QStringLiteral("Synchronizing Project Database with External Objects"));
    make<QLabel>(fraSync, nullptr, 120, 300, 6600, 255, QStringLiteral("When closing the project: "));
    // The three options share fraSync as parent, which makes them mutually exclusive. Their order
    // matches the stored modes 0, 1 and 2.
    optSynchronizeNever = make<QRadioButton>(fraSync, "optSynchronizeNever", 240, 600, 6000, 255, QStringLiteral("Do not synchronize"));
    optSynchronizeAllways =
        make<QRadioButton>(fraSync, "optSynchronizeAllways", 240, 900, 6000, 255, QStringLiteral("Allways synchronize"));
    optSynchronizePrompt =
        make<QRadioButton>(fraSync, "optSynchronizePrompt", 240, 1200, 6000, 255, QStringLiteral("Prompt to synchronize"));

    butProfiles = make<QPushButton>(this, "butProfiles", 120, 5880, 1245, 375, QStringLiteral("Pro&files..."));
    butOK = make<QPushButton>(this, "butOK", 3000, 5880, 1245, 375, QStringLiteral("OK"));
    butOK->setDefault(true);
    butCancel = make<QPushButton>(this, "butCancel", 4380, 5880, 1245, 375, QStringLiteral("Cancel"));
    butHelp = make<QPushButton>(this, "butHelp", 5760, 5880, 1245, 375, QStringLiteral("&Help"));

    // Setting text from code also emits the change signals of the line edits and combo boxes, so
    // edits made while m_loading is set are not counted.
    const auto changedNow = [this] {
        if (!m_loading) m_changed = true;
    };
    for (QComboBox* c : {cmbStartDelimiter, cmbEndDelimiter}) connect(c, &QComboBox::editTextChanged, this, changedNow);
    // The clicked signal is emitted for user action but not by setChecked, unlike the text signals
    // above.
    for (QCheckBox* c : {chkCompact, chkURLPrepare, chkDefaultMatchCase}) connect(c, &QCheckBox::clicked, this, changedNow);
    for (QLineEdit* e : {txtParameterSeparator, txtBackupDir, txtAmount}) connect(e, &QLineEdit::textChanged, this, changedNow);
    for (QRadioButton* o : {optSynchronizeNever, optSynchronizeAllways, optSynchronizePrompt})
        connect(o, &QRadioButton::clicked, this, changedNow);
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
    connect(butCancel, &QPushButton::clicked, this, [this] {
        m_result = false;
        m_exitMode = Cancelled;
        unload(QDialog::Rejected);
    });
    connect(butProfiles, &QPushButton::clicked, this, [this] { butProfiles_Click(); });
    connect(butBrowse, &QPushButton::clicked, this, [this] { butBrowse_Click(); });
    connect(butHelp, &QPushButton::clicked, this, [this] { modShared::ShowHelp(kHelpContext, this); });
}

// The two results are independent. Leaving through Profiles after saving gives true with
// OtherDialog; leaving that way after declining to save gives OtherDialog with m_result untouched.
bool frmSettings::Start(int& exitMode) {
    frmSettings dialog(platform::ui::activeOwner());
    dialog.showModal();
    exitMode = dialog.m_exitMode;
    return dialog.m_result;
}

void frmSettings::Form_Load() {
    // Must be set before the first control is filled, or the fill itself would mark the settings
    // as changed.
    m_loading = true;
    try {
        vellumkit::VellumUtility::PrepareForm(this);
        const auto& project = *GlobalRoutines::objProject();
        const SettingsFields f = SettingsFields::Read(project);
        cmbEndDelimiter->setEditText(f.tagEnd);
        cmbStartDelimiter->setEditText(f.tagStart);
        chkCompact->setChecked(f.compactContentDatabases);
        txtParameterSeparator->setText(f.parameterSeparator);
        chkURLPrepare->setChecked(f.prepareURLs);
        chkDefaultMatchCase->setChecked(f.matchCaseInIf);
        txtProjectName->setText(project.ProjectFile().FullPath());
        txtBackupDir->setText(f.backupFolder);
        // A mode outside 0 to 2 checks none of the options here, and fields() then reads the group
        // as 2.
        if (f.synchronizeMode == 0) optSynchronizeNever->setChecked(true);
        if (f.synchronizeMode == 1) optSynchronizeAllways->setChecked(true);
        if (f.synchronizeMode == 2) optSynchronizePrompt->setChecked(true);
        txtAmount->setText(f.backupCount);
        // Only the visibility changes. The hidden combo boxes are still filled and still read by
        // fields(), so the project's delimiters are written back as they were loaded.
        fraDelimiters->setVisible(objApplicationSettings->bShowDelimitersInSetup);
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
    }
    // Reset outside the try block, so that edits are tracked even after a failed load.
    m_changed = false;
    m_loading = false;
}

// Counterpart of the fill in Form_Load: a setting added there must also be read here, or
// ProcessChanges would write its default value. The backup amount is passed on as text, without
// conversion.
SettingsFields frmSettings::fields() const {
    SettingsFields f;
    f.tagStart = cmbStartDelimiter->currentText();
    f.tagEnd = cmbEndDelimiter->currentText();
    f.compactContentDatabases = chkCompact->isChecked();
    f.matchCaseInIf = chkDefaultMatchCase->isChecked();
    f.prepareURLs = chkURLPrepare->isChecked();
    f.backupFolder = txtBackupDir->text();
    f.parameterSeparator = txtParameterSeparator->text();
    // Prompting is the fallback: with the second option checked the result is 1, and with neither
    // of the first two it is 2.
    f.synchronizeMode = optSynchronizeNever->isChecked() ? 0 : optSynchronizeAllways->isChecked() ? 1 : 2;
    f.backupCount = txtAmount->text();
    return f;
}

// Write returns a message when it refuses the fields and nothing when it accepts them. Only
// acceptance sets m_result; on false the callers leave the window open so the user can correct the
// entry.
bool frmSettings::ProcessChanges() {
    const auto refused = fields().Write(*GlobalRoutines::objProject());
    if (refused) {
        platform::ui::MsgBox(*refused, mb::Exclamation, kTitle, this);
        return false;
    }
    m_result = true;
    return true;
}

// A refused field or an exception returns before the exit mode is set, so Confirmed is reported
// only after a successful write.
void frmSettings::butOK_Click() {
    try {
        if (!ProcessChanges()) return;
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
        return;
    }
    m_exitMode = Confirmed;
    unload(QDialog::Accepted);
}

// Leaves for the profiles dialog, which the caller learns from OtherDialog. The conditions run in
// order: the question appears only if something changed, and saving is tried only on Yes.
// Answering No closes the window without writing the edits.
void frmSettings::butProfiles_Click() {
    m_exitMode = OtherDialog;
    if (m_changed &&
        platform::ui::MsgBox(QStringLiteral("Do you want to save the changes you made?"), mb::Question | mb::YesNo, kTitle, this) ==
            platform::ui::Yes &&
        !ProcessChanges()) {
        // Takes back OtherDialog, since the window stays open and may later be closed by its box,
        // which sets no mode of its own here.
        m_exitMode = ClosedByBox;
        return;  // a refused field keeps the window open
    }
    // Rejected is used even if the changes were just saved; Start reads m_result and m_exitMode,
    // not the dialog code.
    unload(QDialog::Rejected);
}

void frmSettings::butBrowse_Click() {
    const QString folder = frmGetPath::GetPath(txtBackupDir->text());
    // An empty path keeps the folder already entered.
    if (!folder.isEmpty()) txtBackupDir->setText(folder);
    m_changed = true;
    vellumkit::VellumUtility::HourglassOff();
}

// Keys that TakeDialogKey does not take go on to the base form, which keeps its normal key
// handling.
void frmSettings::keyPressEvent(QKeyEvent* event) {
    if (!DialogParts::TakeDialogKey(event, kHelpContext, this, butCancel)) Form::keyPressEvent(event);
}

}  // namespace publishing
