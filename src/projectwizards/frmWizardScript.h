#pragma once
// The Publication Script wizard: the user checks templates and publication scripts of the open
// project in a tree, and the wizard writes a Publish tag for each, either for the object in use
// (the caller inserts them at the caret) or as the code of a new publication script it adds to
// the project, in the folder chosen.
#include "codewizards/CodeWizardWindow.h"
#include "projectwizards/ObjectPicker.h"

#include <QLineEdit>
#include <QRadioButton>
#include <cstdint>
#include <memory>

namespace commoncontrols {
class Node;
class TreeView;
}  // namespace commoncontrols

namespace projectwizards {

class IWizardsHost;

class frmWizardScript : public codewizards::CodeWizardWindow {
    Q_OBJECT
public:
    explicit frmWizardScript(IWizardsHost& host);
    ~frmWizardScript() override;

    // Shows the wizard modally: the tags to insert, "" after Cancel, the close box or a new
    // publication script.
    static QString ConstructCode(IWizardsHost& host);

    // The first activation: the road chosen, the project opened a second time, both trees
    // filled. Later activations change nothing.
    void Form_Activate();
    std::int32_t FolderId() const { return m_folderId; }
    ObjectPicker* Picker() const { return m_picker; }

    QRadioButton* optCurrent;
    QRadioButton* optNew;
    QLineEdit* txtNewName;
    QLabel* labFolders;
    commoncontrols::TreeView* tvwFolders;
    PickerControls picker;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* e) override;

private:
    void FillFolders();
    void CheckNext();
    void EnableNew();
    void DisableNew();
    void Wizard1_NextClick(wizardframe::NextClickArgs& a);
    void Wizard1_FinishClick();

    IWizardsHost& m_host;
    ObjectPicker* m_picker;
    std::int32_t m_folderId = 0;
    bool m_activated = false;
    QString m_result;
};

}  // namespace projectwizards
