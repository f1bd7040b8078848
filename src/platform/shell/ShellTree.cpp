/*
 * Shows the folder tree and keeps one chosen folder in step with an optional linked list. A move
 * in the tree, a call from code and a folder opened in the list all lead to choose, which updates
 * m_folder, the tree and the list in that order. While it runs, m_choosing makes it ignore the
 * signals its own updates cause, so a change is announced once, at the end.
 */
#include "platform/shell/ShellTree.h"

#include "platform/shell/ShellList.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

namespace platform::shell {

ShellTree::ShellTree(QWidget* parent)
    : QWidget(parent), m_model(new QFileSystemModel(this)), m_tree(new QTreeView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    m_tree->setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c) m_tree->hideColumn(c);
    m_tree->setHeaderHidden(true);
    // Rooting the view at the parent makes the root folder itself a row, not just its children.
    m_tree->setRootIndex(m_model->index(QDir::rootPath()).parent());
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid() && !m_choosing) choose(m_model->filePath(current), false);
            });
}

void ShellTree::setFolder(const QString& folder) { choose(folder, false); }

void ShellTree::GoUp() {
    if (m_folder.isEmpty()) return;
    QDir dir(m_folder);
    if (!dir.cdUp()) return;
    choose(dir.absolutePath(), false);
}

void ShellTree::setLinkedList(ShellList* list) {
    if (m_list) disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (!list) return;
    connect(list, &ShellList::FolderChanged, this, [this](const QString& folder) { choose(folder, true); });
    // On linking, the tree's folder wins; a tree with none chosen yet leaves the list as it is.
    if (!m_folder.isEmpty() && list->CurrentFolder() != m_folder) list->setCurrentFolder(m_folder);
}

void ShellTree::choose(const QString& folder, bool fromList) {
    const QString cleaned = QDir::cleanPath(QDir(folder).absolutePath());
    if (m_choosing) return;
    m_choosing = true;
    const bool changed = cleaned != m_folder;
    m_folder = cleaned;
    const QModelIndex index = m_model->index(cleaned);
    // A folder the model does not know moves no row, yet it still becomes the chosen folder and is
    // passed to the list.
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
    if (!fromList && m_list && m_list->CurrentFolder() != cleaned) m_list->setCurrentFolder(cleaned);
    // Released before the signal, so that a listener may choose another folder.
    m_choosing = false;
    if (changed) emit FolderChanged(m_folder);
}

}  // namespace platform::shell
