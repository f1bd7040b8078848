/*
 * Collects copied ids in two dictionaries; the key is built from the id, so the same id always
 * gives the same key.
 */
#include "tree/classLumivardeClipboard.h"

namespace tree {

void classLumivardeClipboard::Reset() {
    dicItems.RemoveAll();
    dicFolders.RemoveAll();
}

void classLumivardeClipboard::AddItem(std::int32_t id) {
    dicItems.Add(QStringLiteral("item") + QString::number(id), id);
}

void classLumivardeClipboard::AddFolder(std::int32_t id) {
    dicFolders.Add(QStringLiteral("folder") + QString::number(id), id);
}

}  // namespace tree
