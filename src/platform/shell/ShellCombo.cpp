/*
 * Mirrors the folder of a ShellList and sends the user's choice back to it. A choice sets the
 * list's folder, the list emits FolderChanged, and that rebuilds the box with the new folder on
 * top. Items show native separators but carry the path with forward slashes as data.
 */
#include "platform/shell/ShellCombo.h"

#include "platform/shell/ShellList.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>

namespace platform::shell {

ShellCombo::ShellCombo(QWidget* parent) : QComboBox(parent) {
    connect(this, qOverload<int>(&QComboBox::activated), this, &ShellCombo::choose);
}

void ShellCombo::setList(ShellList* list) {
    if (m_list) disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (!m_list) return;
    connect(m_list, &ShellList::FolderChanged, this, &ShellCombo::fill);
    fill(m_list->CurrentFolder());
}

void ShellCombo::fill(const QString& folder) {
    // Clearing and adding move the current index; outside listeners hear nothing of the rebuild.
    const QSignalBlocker quiet(this);
    clear();
    if (folder.isEmpty()) return;
    static const QFileIconProvider icons;
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (;;) {
        addItem(icons.icon(QFileIconProvider::Folder), QDir::toNativeSeparators(path), path);
        const QString above = QFileInfo(path).absolutePath();
        // A root is its own parent, which ends the climb: /usr/lib gives /usr/lib, /usr and /.
        if (above == path || path == QDir::rootPath()) break;
        path = above;
    }
    setCurrentIndex(0);
}

void ShellCombo::choose(int index) {
    if (!m_list || index < 0) return;
    const QString folder = itemData(index).toString();
    if (!folder.isEmpty() && folder != QDir::cleanPath(m_list->CurrentFolder())) m_list->setCurrentFolder(folder);
}

}  // namespace platform::shell
