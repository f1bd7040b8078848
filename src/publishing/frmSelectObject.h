#pragma once
// Select Object: the project's templates and publication scripts with their folders, or its
// components, to choose the object a hot key publishes or a macro key inserts.
#include "platform/ui/Form.h"

class QPushButton;

namespace commoncontrols {
class ImageList;
class Node;
class TreeView;
}  // namespace commoncontrols

namespace publishing {

class frmSelectObject : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmSelectObject(QWidget* owner = nullptr);

    // The chosen node's key, "" when cancelled; sNodeName receives its display text.
    static QString GetObjectKey(QString& sNodeName, const QString& sPreSelectKey, bool bComponents);

    void FillProjectTree();
    void NodeChosen(commoncontrols::Node& node);

    commoncontrols::TreeView* tvwProjectTree;
    QPushButton* butOK;
    QPushButton* butCancel;
    QString resultKey;
    QString resultName;

protected:
    void Form_Load() override;

private:
    commoncontrols::ImageList* m_images;
    bool m_components = false;
    QString m_preselect;
    bool m_accepted = false;
};

}  // namespace publishing
