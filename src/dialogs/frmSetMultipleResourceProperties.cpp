/*
 * Sets up the resource window, which has no fields beyond the shared export settings and therefore
 * overrides none of the base class hooks. Ticking, OK and deleting run entirely in the base class.
 */
#include "dialogs/frmSetMultipleResourceProperties.h"

#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QPushButton>

using platform::ui::Twips;

frmSetMultipleResourceProperties::frmSetMultipleResourceProperties(QWidget* owner)
    : frmSetMultipleProperties(owner, dialogs::MultiKind::Resources, "frmSetMultipleResourceProperties",
                               QStringLiteral("Set Multiple Resource Properties"), 8880, QStringLiteral("tvwResources"),
                               QStringLiteral("      &Resource is stored externally:"),
                               QStringLiteral("Note: Resources already external are not affected")),
      tvwResources(tvwObjects) {
    chkSubFolders->setText(QStringLiteral("Create sub folder for folders in Project Tree"));
    // Starts level with the tree at 120 twips, as no fields stand above it.
    placeExportSettings(this, 3855, 120);
    picExternal->setTransPicture(imlMain->Picture(QStringLiteral("resourceexternal")).toImage());
    placeReset(3855);
}

// Blocks until the window closes, then destroys it with its ticks.
void frmSetMultipleResourceProperties::Show() {
    frmSetMultipleResourceProperties dialog(platform::ui::activeOwner());
    dialog.showModal();
}
