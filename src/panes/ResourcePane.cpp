/*
 * Builds the controls of the resource pane once, in the constructor, and later switches the
 * editable ones between read-only and editable. Geometry is given in twips. The second row of
 * fields and the tab control both hang on one layout constant, so they move together when it
 * changes. The constructor locks the position and type fields, and since setInputLocked leaves
 * them out, that lock lasts.
 */
#include "panes/ResourcePane.h"

#include "store/GlobalRoutines.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/frmMain.h"
#include "panes/PaneControls.h"
#include "panes/ResourcePicture.h"
#include "panes/WidgetNames.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

using platform::ui::Twips;
namespace L = mainwindow::MainLayout;

namespace panes {

namespace {

// The title bar is built inside this frame by the initializer list, so the frame has to be
// complete, named and hidden before the constructor body runs.
QFrame* hiddenFrame(QWidget* parent) {
    auto* frame = named(new QFrame(parent), "fraResource");
    frame->setVisible(false);
    return frame;
}

}  // namespace

// Members are initialised in their declaration order, and each of these three uses the one before
// it; reordering them in the class would read one that is not yet set.
ResourcePane::ResourcePane(frmMain& w)
    : fraResource(hiddenFrame(w.centralWidget())),
      titleBar(fraResource, "labResource", 2, 1),
      labResource(titleBar.title) {
    PaneCaption(fraResource, QStringLiteral("Width"), 60, 400);
    txtWidth = PaneField(fraResource, "txtWidth", 700, 400, 700, true);
    PaneCaption(fraResource, QStringLiteral("Height"), 1500, 400);
    txtHeight = PaneField(fraResource, "txtHeight", 2100, 400, 700, true);
    PaneCaption(fraResource, QStringLiteral("Tooltip"), 2900, 400);
    txtTooltip = PaneField(fraResource, "txtTooltip", 3470, 400, 2000, false);
    PaneCaption(fraResource, QStringLiteral("Pos-X"), 60, L::kResourceXTop);
    txtX = PaneField(fraResource, "txtX", 700, L::kResourceXTop, 700, true);
    PaneCaption(fraResource, QStringLiteral("Pos-Y"), 1500, L::kResourceXTop);
    txtY = PaneField(fraResource, "txtY", 2100, L::kResourceXTop, 700, true);
    PaneCaption(fraResource, QStringLiteral("Type"), 2900, L::kResourceXTop);
    txtResourceType = PaneField(fraResource, "txtResourceType", 3470, L::kResourceXTop, 2000, false);
    for (QLineEdit* fixed : {txtX, txtY, txtResourceType}) GlobalRoutines::SetTextControlLocked(fixed, true);
    tabResource = named(new commoncontrols::TabControl(fraResource), "tabResource");
    QWidget* view = tabResource->widget(tabResource->AddTab(QStringLiteral("View")));
    QWidget* comments = tabResource->widget(tabResource->AddTab(QStringLiteral("Comments")));
    Twips::setGeometryTwips(tabResource, 0, L::kResourceXTop + 400, 4000, 3000);
    picResource = named(new QFrame(view), "picResource");
    scResource = named(new QScrollArea(picResource), "scResource");
    Twips::setGeometryTwips(scResource, 30, 30, 3000, 2000);
    // Created without a parent, because setWidget hands it to the scroll area, which then owns and
    // deletes it.
    picGIF = named(new ResourcePicture, "picGIF");
    scResource->setWidget(picGIF);
    // The picture sizes itself to its image; a resizable widget would be stretched to the viewport
    // instead of scrolling.
    scResource->setWidgetResizable(false);
    // The container scrolls 150 twips a line.
    scResource->horizontalScrollBar()->setSingleStep(Twips::toPxX(150, scResource));
    scResource->verticalScrollBar()->setSingleStep(Twips::toPxY(150, scResource));
    rtxtResourceComments = named(new platform::richtext::RichTextBox(comments), "rtxtResourceComments");
    Twips::setGeometryTwips(rtxtResourceComments, 60, 60, 3000, 2000);
}

void ResourcePane::setInputLocked(bool locked) {
    for (QLineEdit* e : {txtWidth, txtHeight, txtTooltip}) GlobalRoutines::SetTextControlLocked(e, locked);
    SetBoxLocked(rtxtResourceComments, locked);
}

}  // namespace panes
