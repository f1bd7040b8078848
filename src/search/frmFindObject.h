#pragma once
// Find Object: an object or folder of a project tree found by its name, in an alphabetical
// list with type-ahead or by a text its name contains, both lists limited to the kinds ticked.
// It returns the chosen node's key and selects nothing itself. The scope chosen is kept for
// the next opening only when the user went to an object.
#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace commoncontrols {
class ImageList;
class ListItem;
class ListView;
class Node;
class TreeView;
}  // namespace commoncontrols

namespace search {

// What the dialog uses of the main window, whatever tree it shows: the image list of the
// tree's pictures, and the tables of every content database listed in the window's own tree.
class IFindObjectHost {
public:
    virtual ~IFindObjectHost() = default;
    virtual commoncontrols::ImageList* Images() = 0;
    virtual bool DatabasesExpanded() = 0;
    virtual void ExpandDatabasesInTree() = 0;
};
// The main window installs itself; without a host the tree's own image list is used.
void setFindObjectHost(IFindObjectHost* host);

class frmFindObject : public platform::ui::Form {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 57;

    // Shows the dialog over tvwTreeParam (tables offered with bTables): the key of the node
    // chosen, "" when cancelled or on a failure.
    static QString GetObject(commoncontrols::TreeView& tvwTreeParam, bool bTables);

    frmFindObject(commoncontrols::TreeView& tree, bool bTables, QWidget* owner = nullptr);

    QRadioButton* optAll;
    QRadioButton* optSelected;
    QFrame* Frame2;
    QCheckBox* chkTemplates;
    QCheckBox* chkScripts;
    QCheckBox* chkComponents;
    QCheckBox* chkResources;
    QCheckBox* chkDatabases;
    QCheckBox* chkTables;
    QCheckBox* chkFolders;
    QTabWidget* tabMain;
    QComboBox* cmbSearch;
    commoncontrols::ListView* lvwObjects;
    QLabel* Label1;
    QComboBox* cmbSearchText;
    QPushButton* butFind;
    commoncontrols::ListView* lvwSearchObjects;
    QPushButton* butGoto;
    QPushButton* butCancel;

    const QString& sResultKey() const { return m_resultKey; }

protected:
    void Form_Load() override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void SetGoto();
    void SetChecks();
    void EnableSelection();
    void DisableSelection();
    void FillAlphabetical();
    void FillFreeText();
    void fill(commoncontrols::ListView& list, const QString& contained, bool filterByText);
    bool admitted(const commoncontrols::Node& node) const;
    void TypeAhead();
    void Find();
    void GoTo();
    void Cancel();
    void boxClicked();
    void activated();
    void itemClicked(commoncontrols::ListItem& item);
    void leave();

    commoncontrols::TreeView& m_tree;
    bool m_bTables;
    QString m_resultKey;
    // Go To or Cancel closed the dialog (not the close box).
    bool m_closedByButton = false;
    // The load sets the boxes as clicks would; the lists they would fill are filled once, with
    // the boxes as the load leaves them.
    bool m_loading = false;
    bool m_changedWhileLoading = false;
};

}  // namespace search
