#pragma once
// The Delete command of the tree and the object list: objects and folders go to the recycle
// bin of their section, never away for good. The selected node's object after the lock test
// and the user's confirmation; a list selection after one question; a folder with everything
// in it, deepest first, each folder row only once nothing is left in it.
#include <QString>
#include <cstdint>

namespace commoncontrols {
class Node;
}
namespace dao {
class Recordset;
}

namespace tree {

class ITreeHost;
class ProjectTree;
class classLumivardeClipboard;

class ObjectRemoval {
public:
    ObjectRemoval(ProjectTree& tree, ITreeHost& host) : m_tree(tree), m_host(host) {}

    // objItems null: the tree's selected node. False for a section node, a No to the list's
    // question or an unexpected error.
    bool EditDeleteObject(const classLumivardeClipboard* objItems);

    // The selected node's object, which must be of the kind.
    void RemoveTemplate();
    void RemoveComponent();
    void RemoveResource();

    // The object of the row objTable rests on, silently: False when another run edits it, it
    // is gone or it could not be moved.
    bool RemoveObject(dao::Recordset& objTable, std::int32_t lId, const QString& sKeyPrefix);

    // A folder node of the tree with everything in it; bPrompt asks first when it is not empty.
    void RemoveFolderStart(commoncontrols::Node* objNode, bool bPrompt);
    // Every sub-folder and object of the folder, not the folder itself: True when nothing of
    // it is left.
    bool RemoveFolderFull(dao::Recordset& objFolderTable, std::int32_t lFolderId, const QString& sFolderPrefix);
    // The folder's own row, once it is empty; False when its move failed.
    bool RemoveFolder(dao::Recordset& objTable, dao::Recordset& objFolderTable, commoncontrols::Node& objNode);

private:
    // The removal of the selected node's object of one kind.
    enum class Kind { Template, Component, Resource };
    void removeSelected(Kind kind);

    ProjectTree& m_tree;
    ITreeHost& m_host;
};

}  // namespace tree
