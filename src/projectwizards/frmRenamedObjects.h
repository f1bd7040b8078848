#pragma once
// "Renamed Objects": the objects an import gave new names, shown beside the main window; a
// click selects one in the project tree, Relationships shows what still refers to it.
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace commoncontrols {
class ListView;
class ListItem;
}

namespace projectwizards {

class IWizardsHost;

class frmRenamedObjects : public platform::ui::Form {
    Q_OBJECT
public:
    frmRenamedObjects(QWidget* owner, IWizardsHost& host);
    ~frmRenamedObjects() override;
    // Shows the list without modality (a list shown before is closed first) and returns.
    static void Start(IWizardsHost& host, const QString& sList);
    // Closes the list window when one is open.
    static void Unload();
    // The window on screen, null when none.
    static frmRenamedObjects* Shown();

    QLabel* Label1;
    commoncontrols::ListView* lvwObjects;
    QPushButton* butOK;
    QPushButton* butRelationships;

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void lvwObjects_ItemClick(commoncontrols::ListItem* item);
    void butRelationships_Click();

    IWizardsHost& m_host;
    QString m_list;
};

// True while the renamed-objects window is loaded.
extern bool bRenamedObjectsShown;

}  // namespace projectwizards
