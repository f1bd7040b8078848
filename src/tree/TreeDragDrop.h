#pragma once
// Dragging in the project tree: a press arms a drag, a move past 45 twips (or off every node)
// starts it, the node under the pointer is highlighted when it takes the drop, the tree
// scrolls near its edges (tmrDragDrop), and a drop moves the dragged objects and folders into
// a folder or section of their own section, or sends them to its recycle bin.
#include "platform/ui/DragContext.h"
#include "tree/classLumivardeClipboard.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

namespace commoncontrols {
class Node;
}

namespace tree {

class ITreeHost;
class ProjectTree;

class TreeDragDrop : public QObject {
    Q_OBJECT
public:
    TreeDragDrop(ProjectTree& tree, ITreeHost& host);

    // The tree's mouse handlers (button bits: 1 left, 2 right), positions in twips.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    // The object list's mouse handlers: a press makes the item under the pointer the drag
    // candidate (keeping a selection it belongs to), a move with the left button over an
    // item drags every selected item.
    void ListMouseDown(int button, int shift, double x, double y);
    void ListMouseMove(int button, int shift, double x, double y);
    // A drag over the list shows the dragged items selected again.
    void ListDragOver();
    // Selects again every item of colDragSelection still in the list.
    void RestoreMultiSelect();
    // The tree's drag handlers, and the window's own drag-over.
    void DragOver(const platform::ui::DragContext& drag);
    void DragDrop(const platform::ui::DragContext& drag);
    void WindowDragOver(const platform::ui::DragContext& drag);
    // One tick of tmrDragDrop: the highlight under the pointer and one line of scrolling.
    void Tick();

    // Whether the node takes a drop of the dragged node.
    bool IsDropTarget(const commoncontrols::Node& node) const;

    // Starts the drag of the tree (the program runs a QDrag; tests note it).
    void setDragStarter(std::function<void(const platform::ui::NodePayload&)> start) { m_start = std::move(start); }

    QTimer tmrDragDrop;
    bool bMouseDownOnNode = false;
    int lMouseDownX = 0;
    int lMouseDownY = 0;
    QString objDragNode;      // key of the dragged node, kept after the drop
    QString objDragListItem;  // key of the pressed list item of a list drag
    QString objListPressedItem;       // key of the list's drag candidate
    std::optional<QStringList> colDragSelection;  // keys selected when the list drag started
    QString objDropNode;
    classLumivardeClipboard objDragClipboard;
    double sngDragOverX = 0;
    double sngDragOverY = 0;
    int lAutoScrollDirection = 0;
    // The drag picture: the drop-allowed one of labDragDrop, else the no-drop one.
    bool bDropAllowed = false;

private:
    void endDrag();
    void setHighlight(commoncontrols::Node* node);

    ProjectTree& m_tree;
    ITreeHost& m_host;
    std::function<void(const platform::ui::NodePayload&)> m_start;
};

}  // namespace tree
