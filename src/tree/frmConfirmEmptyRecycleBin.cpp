/*
 * Builds a small fixed-size question box in code and runs it through the static GoAhead. GoAhead
 * sets the question's scope before the dialog is shown, Form_Load words the label from it, and the
 * button handlers leave their answer in the dialog's fields, which GoAhead reads once the modal
 * call returns.
 */
#include "tree/frmConfirmEmptyRecycleBin.h"

#include "mainwindow/TransPicOCX.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tree {

using platform::ui::Twips;

frmConfirmEmptyRecycleBin::frmConfirmEmptyRecycleBin(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmConfirmEmptyRecycleBin"));
    setWindowTitle(QStringLiteral("Empty Recycle Bin"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    // Measures are in twips, 1440 to the inch: at 96 dpi 15 twips make a pixel, so the dialog is
    // 392 by 128 pixels.
    setFixedSize(Twips::toPxX(5880, this), Twips::toPxY(1920, this));

    TransPicOCX1 = new TransPicOCX(this);
    TransPicOCX1->setObjectName(QStringLiteral("TransPicOCX1"));
    Twips::setGeometryTwips(TransPicOCX1, 150, 195, 480, 480);
    TransPicOCX1->setTransPicture(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(32, 32).toImage());
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Twips::setGeometryTwips(Frame1, 825, 15, 4965, 795);
    // The label is a child of Frame1, so its position counts from the frame: 195 there is 1020
    // twips from the dialog's left edge.
    label1 = new QLabel(QStringLiteral("Are you sure you want to empty the Recycle Bin permanently?"), Frame1);
    label1->setObjectName(QStringLiteral("label1"));
    label1->setWordWrap(true);
    Twips::setGeometryTwips(label1, 195, 345, 4710, 195);
    chkBackup = new QCheckBox(QStringLiteral("Create backup first"), this);
    chkBackup->setObjectName(QStringLiteral("chkBackup"));
    Twips::setGeometryTwips(chkBackup, 825, 900, 1995, 285);
    butYes = new QPushButton(QStringLiteral("Yes"), this);
    butYes->setObjectName(QStringLiteral("butYes"));
    Twips::setGeometryTwips(butYes, 1635, 1455, 1245, 375);
    butNo = new QPushButton(QStringLiteral("No"), this);
    butNo->setObjectName(QStringLiteral("butNo"));
    Twips::setGeometryTwips(butNo, 2940, 1455, 1245, 375);
    QFont buttons(QStringLiteral("MS Sans Serif"));
    buttons.setPointSizeF(8.25);
    butYes->setFont(buttons);
    butNo->setFont(buttons);
    butNo->setDefault(true);  // Enter answers No
    butNo->setFocus();

    connect(butYes, &QPushButton::clicked, this, &frmConfirmEmptyRecycleBin::butYes_Click);
    connect(butNo, &QPushButton::clicked, this, &frmConfirmEmptyRecycleBin::butNo_Click);
}

frmConfirmEmptyRecycleBin::~frmConfirmEmptyRecycleBin() = default;

void frmConfirmEmptyRecycleBin::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    // The constructor has already set the single-bin question; bAll must therefore be set before
    // the dialog is shown.
    if (bAll) label1->setText(QStringLiteral("Are you sure you want to empty all Recycle Bins permanently?"));
}

void frmConfirmEmptyRecycleBin::butYes_Click() {
    bYes = true;
    // The check box counts only together with Yes; butNo_Click clears the flag whatever the box
    // shows.
    bBackup = chkBackup->isChecked();
    unload(QDialog::Accepted);
}

void frmConfirmEmptyRecycleBin::butNo_Click() {
    bYes = false;
    bBackup = false;
    unload(QDialog::Rejected);
}

bool frmConfirmEmptyRecycleBin::GoAhead(bool bAll, bool& bBackup) {
    // The dialog lives on the stack, so its fields can still be read after it has closed.
    frmConfirmEmptyRecycleBin dlg(platform::ui::activeOwner());
    dlg.bAll = bAll;
    dlg.showModal();
    // Esc and the close box leave bYes as it started: No, without a backup.
    bBackup = dlg.bYes && dlg.bBackup;
    return dlg.bYes;
}

}  // namespace tree
