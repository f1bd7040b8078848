#pragma once
// The resource pane `fraResource` in the main window's right-hand area, its controls under
// their design names: the title bar (`labResource`, `tpTitle(2)`, the external-file labels of
// index 1), the fields `txtWidth`, `txtHeight`, `txtTooltip` and the fixed `txtX`, `txtY`,
// `txtResourceType`, and the tabs `tabResource` with the picture (`picResource`, `scResource`,
// `picGIF`) and the comment box `rtxtResourceComments`.
#include "panes/PaneTitleBar.h"

#include <QObject>

class QFrame;
class QLineEdit;
class QScrollArea;
class frmMain;

namespace commoncontrols {
class TabControl;
}
namespace platform::richtext {
class RichTextBox;
}

namespace panes {

class ResourcePicture;

class ResourcePane : public QObject {
public:
    explicit ResourcePane(frmMain& window);

    // Width, height, tooltip and the comment box read-only or editable; the position and type
    // fields stay read-only.
    void setInputLocked(bool locked);

    QFrame* fraResource;
    PaneTitleBar titleBar;
    QLabel* const labResource;
    QLineEdit *txtWidth, *txtHeight, *txtTooltip, *txtX, *txtY, *txtResourceType;
    commoncontrols::TabControl* tabResource;
    QFrame* picResource;
    QScrollArea* scResource;
    ResourcePicture* picGIF;
    platform::richtext::RichTextBox* rtxtResourceComments;
};

}  // namespace panes
