/*
 * Runs a modal dialog for adding or editing an identifier with its value, description and two
 * options. The static AddIdentifier and EditIdentifier each build a dialog on the stack, fill it
 * through load, show it and read the widgets afterwards. butOK_Click is the gate between: it sets
 * m_accepted only for a name that passes its tests, and the callers take results only when that
 * flag is set. An empty returned name means that the dialog was not accepted.
 */
#include "publishing/frmProfileIdentifier.h"

#include "platform/engine/EngineProject.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/vellumkit/VellumUtility.h"
#include "publishing/DialogParts.h"
#include "publishing/Title.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace publishing {

using DialogParts::make;
using platform::ui::Twips;

frmProfileIdentifier::frmProfileIdentifier(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmProfileIdentifier"));
    setWindowTitle(QStringLiteral("Profile Identifier"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Sizes and positions are in twips, 1440 to the inch: 6000 by 3000 is 400 by 200 pixels at 96
    // dpi.
    setFixedSize(Twips::toPxX(6000, this), Twips::toPxY(3000, this));
    make<QLabel>(this, nullptr, 120, 150, 1200, 255, QStringLiteral("Identifier"));
    txtIdentifier = make<QLineEdit>(this, "txtIdentifier", 1320, 120, 4560, 315);
    // butOK_Click tests the finished text against the same character set.
    platform::ui::RefuseCharacters(txtIdentifier, DialogParts::kIdentifierRefused);
    make<QLabel>(this, nullptr, 120, 570, 1200, 255, QStringLiteral("Value"));
    txtValue = make<QLineEdit>(this, "txtValue", 1320, 540, 4560, 315);
    make<QLabel>(this, nullptr, 120, 990, 1200, 255, QStringLiteral("Description"));
    txtDescription = make<QLineEdit>(this, "txtDescription", 1320, 960, 4560, 315);
    chkAlleSets = make<QCheckBox>(this, "chkAlleSets", 1320, 1440, 4560, 255, QStringLiteral("&Give value to all profiles"));
    chkPassword = make<QCheckBox>(this, "chkPassword", 1320, 1740, 4560, 255, QStringLiteral("&Password (applies for all profiles)"));
    butOK = make<QPushButton>(this, "butOK", 1920, 2280, 1245, 375, QStringLiteral("OK"));
    butOK->setDefault(true);
    butCancel = make<QPushButton>(this, "butCancel", 3285, 2280, 1245, 375, QStringLiteral("Cancel"));
    butHelp = make<QPushButton>(this, "butHelp", 4650, 2280, 1245, 375, QStringLiteral("&Help"));
    connect(txtIdentifier, &QLineEdit::textChanged, this, [this](const QString& t) { butOK->setEnabled(!t.isEmpty()); });
    connect(chkAlleSets, &QCheckBox::clicked, this, [this] { butOK->setEnabled(!txtIdentifier->text().isEmpty()); });
    // clicked fires for the user's action but not for setChecked, so load can tick the box without
    // running passwordClicked.
    connect(chkPassword, &QCheckBox::clicked, this, [this](bool on) { passwordClicked(on); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { unload(QDialog::Rejected); });
    connect(butHelp, &QPushButton::clicked, this, [this] { modShared::ShowHelp(kHelpContext, this); });
}

void frmProfileIdentifier::load(const QString& name, const QString& value, const QString& description, bool password) {
    vellumkit::VellumUtility::PrepareForm(this);
    txtIdentifier->setText(name);
    txtValue->setText(value);
    txtDescription->setText(description);
    // Setting an empty text on an empty field emits no textChanged, so for a new identifier the
    // handler would not run and OK would stay enabled.
    butOK->setEnabled(!name.isEmpty());
    chkPassword->setChecked(password);
    // Set here directly because ticking the box from code does not reach passwordClicked.
    txtValue->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    // Kept as the name before editing: butOK_Click compares against it, EditIdentifier returns it
    // and showEvent picks the focus by it.
    m_openedName = name;
}

// Ticking keeps the text already typed and only masks it.
void frmProfileIdentifier::passwordClicked(bool on) {
    if (on) {
        txtValue->setEchoMode(QLineEdit::Password);
    } else {
        // A password's value never shows in the clear: unticking empties it.
        txtValue->clear();
        txtValue->setEchoMode(QLineEdit::Normal);
    }
}

QString frmProfileIdentifier::AddIdentifier(QString& sNewValue, bool& bUpdateAllProfiles, bool& bIsPassword, QString& sDescr) {
    frmProfileIdentifier dialog(platform::ui::activeOwner());
    dialog.setWindowTitle(QStringLiteral("Add identifier"));
    dialog.load(QString(), QString(), QString(), false);
    dialog.showModal();
    if (!dialog.m_accepted) {
        // On cancel only the value is emptied; the two flags and the description keep what the
        // caller passed in.
        sNewValue.clear();
        return {};
    }
    sNewValue = dialog.txtValue->text();
    bUpdateAllProfiles = dialog.chkAlleSets->isChecked();
    bIsPassword = dialog.chkPassword->isChecked();
    sDescr = dialog.txtDescription->text();
    return dialog.txtIdentifier->text();
}

// sNewValue, sDescr and bIsPassword work both ways: they fill the dialog and receive the result.
// After a cancel sNewValue is empty, so a caller that needs the old value must keep its own copy.
QString frmProfileIdentifier::EditIdentifier(const QString& sIdentifierName, QString& sNewValue, bool& bUpdateAllProfiles,
                                             QString& sOldIdentifierName, bool& bIsPassword, QString& sDescr) {
    frmProfileIdentifier dialog(platform::ui::activeOwner());
    dialog.setWindowTitle(QStringLiteral("Edit identifier"));
    dialog.m_edit = true;
    dialog.load(sIdentifierName, sNewValue, sDescr, bIsPassword);
    dialog.showModal();
    // Filled in before the acceptance test, so the caller gets the old name after a cancel too.
    sOldIdentifierName = dialog.m_openedName;
    if (!dialog.m_accepted) {
        sNewValue.clear();
        return {};
    }
    sNewValue = dialog.txtValue->text();
    bUpdateAllProfiles = dialog.chkAlleSets->isChecked();
    bIsPassword = dialog.chkPassword->isChecked();
    sDescr = dialog.txtDescription->text();
    return dialog.txtIdentifier->text();
}

// A new identifier starts in the name field, an existing one in its value.
void frmProfileIdentifier::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    (m_openedName.isEmpty() ? txtIdentifier : txtValue)->setFocus();
}

void frmProfileIdentifier::butOK_Click() {
    const QString name = txtIdentifier->text();
    // An empty name would look like a cancel to the callers, so it is never accepted.
    if (name.isEmpty()) return;
    if (const auto c = DialogParts::RefusedIn(name, DialogParts::kIdentifierRefused)) {
        platform::ui::MsgBox(QStringLiteral("The Identifier cannot contain the character \"%1\".").arg(*c),
                             platform::ui::mb::Exclamation, kTitle, this);
        return;
    }
    const bool taken = GlobalRoutines::objProject()->Profiles().IdentifierExists(name);
    // An edited identifier finds itself in the profile. Opening "Color" and keeping the name
    // passes, while renaming it to an existing "Size" is refused.
    if (taken && (!m_edit || name != m_openedName)) {
        platform::ui::MsgBox(QStringLiteral("An identifier with this name already exists in the profile."),
                             platform::ui::mb::Exclamation, kTitle, this);
        return;
    }
    // Set before unload so that the flag is in place when the caller resumes after showModal;
    // Cancel unloads without setting it.
    m_accepted = true;
    unload(QDialog::Accepted);
}

void frmProfileIdentifier::keyPressEvent(QKeyEvent* event) {
    // Keys that TakeDialogKey does not take go on to the base form.
    if (!DialogParts::TakeDialogKey(event, kHelpContext, this)) Form::keyPressEvent(event);
}

}  // namespace publishing
