#pragma once
// Dragging a parameter out of the pane's parameter list into the code: a press on an item
// makes it the drag candidate, a move with the left button alone over an item drags the
// candidate. Only the code editor takes the drop. The drag state is the window's one shared
// with the drags of the project tree and its object list, which the tree keeps: while a
// parameter is dragged no tree drag starts and no caption is edited.
#include <QString>
#include <functional>

namespace mainwindow {
class IProjectTree;
}

namespace panes {

class ParameterDrag {
public:
    // Runs the drag of the parameter list item (key, text); returns when it has ended.
    using Start = std::function<void(const QString& key, const QString& text)>;
    // The project tree, or null while there is none.
    using Tree = std::function<mainwindow::IProjectTree*()>;
    ParameterDrag(Start start, Tree tree) : m_start(std::move(start)), m_tree(std::move(tree)) {}

    // The list's mouse handlers; key and text of the item under the pointer ("" for none),
    // buttons as a bit set (1 left, 2 right, 4 middle). A press ends any drag the shared
    // state still holds.
    void MouseDown(const QString& key, const QString& text);
    void MouseMove(int button, const QString& keyUnderPointer);

    // The item a press last found (objParameterDownItem), the one being dragged
    // (objDragParameter) and whether a drag is under way.
    const QString& DownItem() const { return m_downKey; }
    const QString& DragParameter() const { return m_dragKey; }
    bool Dragging() const { return m_dragging; }

private:
    void setShared(bool dragging) const;

    Start m_start;
    Tree m_tree;
    QString m_downKey;
    QString m_downText;
    QString m_dragKey;
    bool m_dragging = false;
};

}  // namespace panes
