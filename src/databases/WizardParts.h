#pragma once
// What the database wizards' windows share: the pages of their wizard frame as the window
// designs them, the side picture "wiz", headings, sorted lists and the window's own keys.
#include "platform/ui/Twips.h"

#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QWidget;

namespace commoncontrols {
class ImageList;
}
namespace platform::ui {
class Form;
}
namespace wizardframe {
class Wizard;
}

namespace databases {

struct WizardPage {
    QString key;
    QString name;
    QString image;  // a picture of the image list, or "(none)" to keep the one shown
    bool enableFinish = false;
    bool disableNext = false;
    // Placed where they stand now; every other control of the frame is off the page.
    std::vector<QWidget*> controls;
};

// The frame's stored set for these pages (in page order), with the window's image list, as
// the window's design holds it.
void DesignWizardPages(wizardframe::Wizard& wizard, const QString& imageList, const std::vector<WizardPage>& pages);
// The image list "ImageList1" of the window with the side picture "wiz".
commoncontrols::ImageList* MakeWizardImages(platform::ui::Form& window);
// A bold, dark blue heading.
void MakeHeading(QLabel* label);
// The entries sorted as a sorted list box sorts them (ignoring case), item data kept.
void SortComboEntries(QComboBox* combo);
// The window sees every key before its controls: F1 (and the given keys) go to the handler,
// which returns true to swallow the key. Key releases go to onRelease when given.
void PreviewKeys(QWidget& window, std::function<bool(int keyCode, int shift)> onPress,
                 std::function<void(int keyCode)> onRelease = {});

// Names a control of a wizard's page and places it, in twips.
template <typename W>
W* place(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    platform::ui::Twips::setGeometryTwips(w, left, top, width, height);
    return w;
}

}  // namespace databases
