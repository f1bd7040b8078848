/*
 * Builds the component window on top of the shared one, adding a tabs box and a syntax list to the
 * right of the tree. The base class runs the tree, the export settings and OK; this code feeds it
 * through Values and clears its own two fields through ResetFields.
 */
#include "dialogs/frmSetMultipleComponentProperties.h"

#include "dialogs/ObjectDialogParts.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using platform::ui::Twips;

// tvwComponents is a second name for the tree the base constructor has already created, not a
// second tree.
frmSetMultipleComponentProperties::frmSetMultipleComponentProperties(QWidget* owner)
    : frmSetMultipleProperties(owner, dialogs::MultiKind::Components, "frmSetMultipleComponentProperties",
                               QStringLiteral("Set Multiple Component Properties"), 8880,
                               QStringLiteral("tvwComponents"),
                               QStringLiteral("      &Component is stored externally:"),
                               QStringLiteral("Note: Components already external are not affected")),
      tvwComponents(tvwObjects) {
    // Drops the accelerator C of the base caption, which the external box of this window uses too.
    chkSubFolders->setText(QStringLiteral("Create sub folder for folders in Project Tree"));
    chkRemoveTabsAndLinefeeds = addLeavingGreyBox(this, QStringLiteral("chkRemoveTabsAndLinefeeds"),
                                                  QStringLiteral("&Remove tabs and linefeeds"));
    Twips::setGeometryTwips(chkRemoveTabsAndLinefeeds, 3855, 120, 4455, 255);
    labDefaultSyntax = new QLabel(QStringLiteral("Default syntax"), this);
    labDefaultSyntax->setObjectName(QStringLiteral("labDefaultSyntax"));
    Twips::setGeometryTwips(labDefaultSyntax, 3855, 480, 2400, 255);
    cmbDefaultSyntax = new QComboBox(this);
    cmbDefaultSyntax->setObjectName(QStringLiteral("cmbDefaultSyntax"));
    dialogs::FillSyntaxList(cmbDefaultSyntax);
    // Starts with no entry shown; Values turns that index of -1 into 0.
    cmbDefaultSyntax->setCurrentIndex(-1);
    Twips::setGeometryTwips(cmbDefaultSyntax, 3855, 720, 2400, 315);
    // The list above ends at 720 + 315 = 1035 twips, so 1260 leaves a gap.
    placeExportSettings(this, 3855, 1260);
    picExternal->setTransPicture(imlMain->Picture(QStringLiteral("componentexternal")).toImage());
    placeReset(3855);
}

// The dialog lives on the stack, so each call starts with fresh fields.
void frmSetMultipleComponentProperties::Show() {
    frmSetMultipleComponentProperties dialog(platform::ui::activeOwner());
    dialog.showModal();
}

void frmSetMultipleComponentProperties::ResetFields() {
    // Also brings back the third state, which the first click on this box switched off.
    setGrey(chkRemoveTabsAndLinefeeds);
    cmbDefaultSyntax->setCurrentIndex(0);
}

dialogs::MultiValues frmSetMultipleComponentProperties::Values() const {
    dialogs::MultiValues values = frmSetMultipleProperties::Values();
    values.removeTabs = TriState(chkRemoveTabsAndLinefeeds);
    values.defaultSyntax = std::max(0, cmbDefaultSyntax->currentIndex());
    return values;
}
