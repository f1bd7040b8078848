#pragma once
// New objects and folders in the tree: templates and publication scripts, components,
// resources and folders, each a committed row with its node and its keyword, named by the
// property dialog or in place; and copies of template and component rows.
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

// The folder a new object goes to by the selected node: the node itself when it is a folder
// of the prefix ("mapt", "mapm", "mapc", "mapp"), else its parent when that is one, else the
// section's top (0 and no key).
struct FolderChoice {
    std::int32_t lFolderId = 0;
    QString sFolderKey;
};
FolderChoice DetermineFolder(const commoncontrols::Node* objNode, const QString& sFolderPrefix);

class ObjectAdding {
public:
    ObjectAdding(ProjectTree& tree, ITreeHost& host) : m_tree(tree), m_host(host) {}

    // A new template, server-script template or publication script (eType 0, 2, 1), or with
    // copied a copy of its current row. lFolderId -1 takes the folder from the selection.
    // bEdit names it (the property dialog for a template, in place for a script) and needs
    // bSelect. The new row's Id, 0 when nothing was added; sNewName receives the name the
    // dialog confirmed.
    std::int32_t AddTemplate(int eType, dao::Recordset* copied, const QString& sNewCode, QString& sNewName,
                             const QString& sNewParameters, std::int32_t lFolderId, const QString& sFolderKey,
                             bool bEdit, bool bSelect);
    // A new component or a copy; with bSelect it is opened and named in place.
    std::int32_t AddComponent(dao::Recordset* copied, const QString& sNewCode, const QString& sNewName,
                              std::int32_t lFolderId, const QString& sFolderKey, bool bSelect);
    // Insert > Resource: the row is filled by the resource dialog, and gone again on Cancel.
    void AddResource();
    // Insert > Template / Publication Script, Insert > Component, Insert > Folder.
    void InsertTemplate(bool bScript);
    void InsertComponent();
    void InsertFolder();
    // A folder "New Folder" under the section or folder node, named in place.
    void AddFolder(dao::Recordset& objTable, commoncontrols::Node& objNode);

    // Shows the failure of an add by the last record result (the sentence for other errors,
    // with the description once the row was started) and undoes what is left of it.
    static void ReportAddFailure(int lastResult, const QString& sSentence, dao::Recordset& rs, bool bRowPending);

private:
    // Takes this run's edit lock off the row again, unless the object is now in use.
    void releaseOwnLock(dao::Recordset& rs, std::int32_t id, const QString& key);
    // The tree's focus kept there, and the selected node's caption opened for editing.
    void editInPlace(bool bNewObject);

    ProjectTree& m_tree;
    ITreeHost& m_host;
};

}  // namespace tree
