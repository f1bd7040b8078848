#pragma once
// The routines every project tree shares (the main window's and the dialogs'): drawing off
// and on, clearing, the sibling order, sorting, collapsing, finding nodes and the section a
// node lies in.
#include <QString>

class QWidget;

namespace commoncontrols {
class Node;
class TreeView;
}  // namespace commoncontrols

namespace tree {

using commoncontrols::Node;
using commoncontrols::TreeView;

// Any control: a tree switches its drawing; other widgets stop and resume painting.
// Failures are ignored.
void SetRedraw(QWidget* control, bool bRedraw);
void ClearTree(TreeView& tree, bool bSuspendRedraw);
// Every node collapsed but the one keyed "project", which is expanded.
void CollapseProjectTree(TreeView& tree);
// Folders first, a recycle bin last, otherwise by caption ignoring case: -1, 0 or 1.
int CompareTreeNodes(const Node& node1, const Node& node2);
// Sorts the node's direct children; drawing is left off, the selection stays.
void SortChildNodes(TreeView& tree, Node* node);
// Sorts the children of every section and folder node.
void SortTree(TreeView& tree, bool bSetRedrawState);
bool IsFolder(const Node& node);
// 0 Templates, 1 Publication scripts, 2 Resources, 3 Components, 5 Databases from the second
// part of the path; 4 for another section caption; -1 for the root.
int NodeType(const Node& node);
bool NodeExistsEx(const QString& sKey, const TreeView& tree);
// Every descendant, depth first; the node keeps its own mark.
void SetChildrenChecked(Node& node, bool bChecked);

}  // namespace tree
