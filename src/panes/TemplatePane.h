#pragma once
// The template and component pane's own controls in the main window, under their design
// names, which the window's layout and focus lookup read: the title bar (`labTemplateTitle`,
// `tpTitle(0)`, the external-file labels of index 0), the parameter list `lvwParameters`, and
// on tab 1 of the code pane's `tabCode` the short description `txtDescription` and the comment
// box `rtxtComments`. The code editor and the tab strip are the code pane's; while the window
// has no code pane, tab 1's controls wait on a page of their own, not shown.
#include "panes/PaneTitleBar.h"

#include <QObject>

class QLineEdit;
class frmMain;

namespace commoncontrols {
class ListView;
}
namespace platform::richtext {
class RichTextBox;
}

namespace panes {

struct ParameterListModel;

// The parameter list view shows the model's items (none without a model) and its selected
// item; the items are made whole and listed in one step.
void ShowParameterList(commoncontrols::ListView& list, const ParameterListModel* model);

class TemplatePane : public QObject {
public:
    explicit TemplatePane(frmMain& window);

    // The description and the comment box read-only (button-face background) or editable.
    void setInputLocked(bool locked);
    // The list shows the model's items and its selected item.
    void ShowList(const ParameterListModel* model);
    // The list is being filled from the model: its selection changes are not the user's.
    bool ShowingList() const { return m_showingList; }

    PaneTitleBar titleBar;
    QLabel* const labTemplateTitle;
    commoncontrols::ListView* lvwParameters;
    QLineEdit* txtDescription;
    platform::richtext::RichTextBox* rtxtComments;

private:
    bool m_showingList = false;
};

}  // namespace panes
