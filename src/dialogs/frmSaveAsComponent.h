#pragma once
// The name and folder of a new component made from code selected in the editor.
#include "platform/ui/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace commoncontrols {
class ImageList;
class Node;
class TreeView;
}  // namespace commoncontrols

class frmSaveAsComponent : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmSaveAsComponent(QWidget* owner = nullptr);

    // The new name ("" when cancelled) and the chosen folder (0 for the section itself).
    static QString GetComponentName(std::int32_t& lFolderId);

    static constexpr int kHelpContext = 102;

    QLineEdit* txtComponentName;
    QLabel* labFolders;
    commoncontrols::TreeView* tvwFolders;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;
    commoncontrols::ImageList* imlMain;

signals:
    void helpRequested(int context);

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static bool isFolderNode(const QString& key);
    void tvwFolders_NodeClick(commoncontrols::Node& node);
    void txtComponentName_Change();
    void butOK_Click();
    void butHelp_Click();
    void finish(const QString& result);

    QString m_result;
    bool m_treeInUse = false;
    std::int32_t m_folderId = 0;
};
