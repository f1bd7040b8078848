#pragma once
// Copies custom properties from another template: a tree of the project's templates, the
// chosen template's properties with ticks, and whether their values come along.
#include "platform/engine/EngineParameterList.h"
#include "platform/ui/Form.h"

#include <optional>

class QCheckBox;
class QPushButton;

namespace commoncontrols {
class ImageList;
class ListView;
class Node;
class TreeView;
}  // namespace commoncontrols

class frmImportTemplateProps : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmImportTemplateProps(QWidget* owner = nullptr);

    // The ticked properties after OK (possibly none); nothing after Cancel or the close box.
    static std::optional<lvengine::EngineParameterList> GetProperties();

    commoncontrols::TreeView* tvwProjectTree;
    commoncontrols::ListView* lvwIdentifiers;
    QCheckBox* chkImportValues;
    QPushButton* butOK;
    QPushButton* butCancel;
    commoncontrols::ImageList* imlMain;

    void FillProjectTree();
    void FillCustomProperties(std::int32_t lId);
    void SetButtons();

protected:
    void Form_Load() override;

private:
    void tvwProjectTree_NodeClick(commoncontrols::Node& node);
    void butOK_Click();

    lvengine::EngineParameterList m_list;
    bool m_confirmed = false;
};
