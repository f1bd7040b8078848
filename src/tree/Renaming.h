#pragma once
// Renaming in place in the tree: which nodes may be edited, the new name checked and stored
// under the lock-retry rules, an external object's file rewritten, the references in the
// project's code offered to follow, and the keyword lists kept in step.
#include <QString>
#include <cstdint>
#include <optional>

namespace dao {
class Recordset;
}

namespace tree {

class ITreeHost;
class ProjectTree;

class Renaming {
public:
    Renaming(ProjectTree& tree, ITreeHost& host) : m_tree(tree), m_host(host) {}

    // The tree's label-edit events for its selected node.
    void BeforeLabelEdit(bool& cancel);
    void AfterLabelEdit(bool& cancel, std::optional<QString>& newString);
    // The pane title that shows a renamed object's new name.
    enum class Title { None, TemplateComponent, Resource };
    // Renames the current row of objTable (objMiscTable: a second cursor on the same table);
    // True when the name was stored, and then the pane title shows it.
    bool ProcessLabelEdit(dao::Recordset& objTable, dao::Recordset& objMiscTable, const QString& sNewString,
                          Title objTitleLabel = Title::None);
    bool ProcessFolderNameEdit(dao::Recordset& objTable, const QString& sNewString, std::int32_t lId);
    // Edit > Rename: the selected node's caption opened for editing.
    void EditRename();

    // The message of a refused name, with every refused character.
    static QString IllegalNameMessage();
    // Whether the references in the code follow a new name: the question asked.
    static QString ReferenceQuestion() {
        return QStringLiteral("Do you want to update all references in the code to this new name?");
    }

private:
    // Whether the rename changes references in the code: asked unless a new object was just named.
    bool askReferences(const QString& sOld, const QString& sNew, bool bAskEvenForNew);

    ProjectTree& m_tree;
    ITreeHost& m_host;
};

}  // namespace tree
