/*
 * Asks for the name of a new profile and checks it before handing it back. AddProfileName runs the
 * dialog modally and reads the results from it once it has closed; the OK handler is the one place
 * that fills m_name, so leaving in another way returns an empty name. Nothing is added to the
 * project here: that is left to the caller, who gets the name and the copy flag.
 */
#include "publishing/frmProfileName.h"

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

frmProfileName::frmProfileName(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmProfileName"));
    setWindowTitle(QStringLiteral("Add Profile"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPxX(5400, this), Twips::toPxY(2100, this));
    make<QLabel>(this, nullptr, 120, 150, 1500, 255, QStringLiteral("Profile name"));
    txtProfileName = make<QLineEdit>(this, "txtProfileName", 1680, 120, 3600, 315);
    platform::ui::RefuseCharacters(txtProfileName, DialogParts::kProfileNameRefused);
    chkCopy = make<QCheckBox>(this, "chkCopy", 120, 600, 5160, 255, QStringLiteral("&Copy identifier value(s) from selected profile"));
    butOK = make<QPushButton>(this, "butOK", 1320, 1320, 1245, 375, QStringLiteral("OK"));
    butOK->setDefault(true);
    butCancel = make<QPushButton>(this, "butCancel", 2685, 1320, 1245, 375, QStringLiteral("Cancel"));
    butHelp = make<QPushButton>(this, "butHelp", 4050, 1320, 1245, 375, QStringLiteral("&Help"));
    // OK follows the text: a first character switches it on, clearing the box switches it off.
    connect(txtProfileName, &QLineEdit::textChanged, this, [this](const QString& t) { butOK->setEnabled(!t.isEmpty()); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { unload(QDialog::Rejected); });
    connect(butHelp, &QPushButton::clicked, this, [this] { modShared::ShowHelp(kHelpContext, this); });
}

QString frmProfileName::AddProfileName(bool& bUseActiveProfileValues) {
    frmProfileName dialog(platform::ui::activeOwner());
    dialog.chkCopy->setChecked(bUseActiveProfileValues);
    dialog.showModal();
    // The box is read after Cancel too, so a caller has to tell the outcome by the name and not by
    // this flag.
    bUseActiveProfileValues = dialog.chkCopy->isChecked();
    return dialog.m_name;
}

void frmProfileName::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    // textChanged does not fire for a box that starts empty, so OK has to be switched off once
    // here.
    butOK->setEnabled(false);
}

void frmProfileName::showEvent(QShowEvent* event) {
    setWindowTitle(QStringLiteral("Add Profile"));
    Form::showEvent(event);
}

void frmProfileName::butOK_Click() {
    const QString name = txtProfileName->text();
    if (name.isEmpty()) return;
    // The same set was given to the box's own filter; checking again means the rule does not rest
    // on that filter alone. The dialog stays open with the text kept.
    if (const auto c = DialogParts::RefusedIn(name, DialogParts::kProfileNameRefused)) {
        platform::ui::MsgBox(QStringLiteral("The Profile name cannot contain the character \"%1\".").arg(*c),
                             platform::ui::mb::Exclamation, kTitle, this);
        return;
    }
    // A duplicate is refused here, before the caller tries to add it.
    if (GlobalRoutines::objProject()->Profiles().ProfileExists(name)) {
        platform::ui::MsgBox(QStringLiteral("A profile with this name already exists in the project."),
                             platform::ui::mb::Exclamation, kTitle, this);
        return;
    }
    m_name = name;
    unload(QDialog::Accepted);
}

void frmProfileName::keyPressEvent(QKeyEvent* event) {
    if (!DialogParts::TakeDialogKey(event, kHelpContext, this)) Form::keyPressEvent(event);
}

}  // namespace publishing
