#pragma once
// What the database wizards' windows share: the pages of their wizard frame as the window
// designs them, the side picture "wiz", headings, sorted lists, the window's own keys, and
// opening the database chosen in a list.
#include "databases/ContentDatabase.h"
#include "platform/ui/Twips.h"

#include <QString>
#include <functional>
#include <memory>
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
// Names the wizard's window, gives it its caption, and makes it a dialog of this fixed size (in
// twips) with a close box only.
void MakeWizardWindow(QWidget& window, const char* name, const QString& title, int widthTwips, int heightTwips);
// The wizard frame "Wizard1" over the whole window; its Help button and the F1 key (which the
// window sees before its controls) call help.
wizardframe::Wizard* MakeWizardFrame(QWidget& window, std::function<void()> help);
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

// Opens the database chosen in the list (its item data the Databases Id), read-only, and
// lists its tables (item data 0) and queries (item data 1) sorted in the table list. A
// missing file is the warning "This database cannot be found.", any other failure the
// critical box with its description; null then, with the table list left empty. The row
// opened is given back in row.
std::unique_ptr<ContentDatabase> OpenChosenDatabase(const QComboBox& databases, QComboBox& tables, DatabaseRow& row,
                                                    const QString& source);

// Names a control of a wizard's page and places it, in twips.
template <typename W>
W* place(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    platform::ui::Twips::setGeometryTwips(w, left, top, width, height);
    return w;
}

}  // namespace databases
