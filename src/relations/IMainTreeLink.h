#pragma once
// What the windows of this folder need of the main window's project tree: whether a node
// exists, its picture, and selecting it. The main window installs itself as the link.
#include <QPixmap>
#include <QString>

class QWidget;

namespace relations {

class IMainTreeLink {
public:
    virtual ~IMainTreeLink() = default;
    virtual bool NodeExists(const QString& sKey) = 0;
    // The picture of the node's image in the main window's image list.
    virtual QPixmap NodeImage(const QString& sKey) = 0;
    // Selects the node and shows its object, as a click in the tree does.
    virtual void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) = 0;
    // The main window, owner of the modeless windows.
    virtual QWidget* Window() = 0;
};

// The link in force (none until the main window installs one).
IMainTreeLink* mainTreeLink();
void installMainTreeLink(IMainTreeLink* link);

}  // namespace relations
