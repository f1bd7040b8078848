#pragma once
// The shell folder tree: the folders of the computer from the file system's root, with one
// chosen folder. Linked to a shell list, the list shows the chosen folder and a folder opened
// in the list becomes the tree's choice.
#include <QPointer>
#include <QString>
#include <QWidget>

class QFileSystemModel;
class QTreeView;

namespace platform::shell {

class ShellList;

class ShellTree : public QWidget {
    Q_OBJECT
public:
    explicit ShellTree(QWidget* parent = nullptr);

    // The chosen folder; setting it expands the tree down to it (and moves a linked list).
    QString Folder() const { return m_folder; }
    void setFolder(const QString& folder);
    // One folder level up; at the root nothing changes.
    void GoUp();

    void setLinkedList(ShellList* list);
    ShellList* linkedList() const { return m_list; }

signals:
    void FolderChanged(const QString& folder);

private:
    void choose(const QString& folder, bool fromList);

    QFileSystemModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QPointer<ShellList> m_list;
    QString m_folder;
    bool m_choosing = false;
};

}  // namespace platform::shell
