#pragma once
// Pasting the object clipboard: copies of templates, publication scripts and components and
// of whole folders of them, and moves of objects and folders into another folder of their
// section (the drops of the tree). A folder never goes into itself or below itself.
#include <QString>
#include <cstdint>

namespace dao {
class Recordset;
}

namespace tree {

class ITreeHost;
class ProjectTree;
class classLumivardeClipboard;

// The number of the refused circular move, raised by a move of a folder below itself.
inline constexpr int kCircularMove = 35614;

class ObjectPaste {
public:
    ObjectPaste(ProjectTree& tree, ITreeHost& host) : m_tree(tree), m_host(host) {}

    // Copies (bCopy) or moves the clipboard's objects, then its folders, into lParentFolder
    // (0: the section's top). A move of a folder below itself raises kCircularMove; another
    // failure part-way raises too, after what was done before it stays done.
    void ProcessPasteTemplate(const classLumivardeClipboard& objClip, std::int32_t lParentFolder, bool bCopy,
                              bool bScripts);
    void ProcessPasteComponent(const classLumivardeClipboard& objClip, std::int32_t lParentFolder, bool bCopy);
    void ProcessPasteResource(const classLumivardeClipboard& objClip, std::int32_t lParentFolder);

    bool ProcessCopyTemplate(dao::Recordset& objTable, std::int32_t lFolderId, bool bScript);
    bool ProcessCopyComponent(dao::Recordset& objTable, std::int32_t lFolderId);
    // Moves the row objTable rests on into lFolderId (0: the top); bCheckInUse refuses a row
    // another run edits. True when the row now lies there.
    bool ProcessFolderDrop(dao::Recordset& objTable, std::int32_t lFolderId, bool bCheckInUse);

    bool ProcessCopyTemplateFolder(std::int32_t lFolderIdToCopy, std::int32_t lParentFolderId, bool bScripts);
    bool ProcessCopyComponentFolder(std::int32_t lFolderIdToCopy, std::int32_t lParentFolderId);

    // True when lDropFolder is lSourceFolder or lies anywhere inside it; a chain of folders
    // that comes back to itself counts as inside. bMessage shows the refusal.
    static bool IsSubFolder(dao::Recordset& objTable, std::int32_t lDropFolder, std::int32_t lSourceFolder,
                            bool bMessage);

    // Gives every template directly in the folder (no publication script) the path, each row
    // under the lock-retry rules; the templates another run edits or holds locked keep their
    // path and are named to the user afterwards. True when every one was changed.
    bool UpdateTemplatesInFolder(std::int32_t lFolderId, const QString& sDefaultPath);

    // What the paste did: objects and folders copied or moved.
    int Done() const { return m_done; }

private:
    // The move branch shared by the three sections.
    void moveEntries(const classLumivardeClipboard& objClip, std::int32_t lParentFolder, dao::Recordset& objects,
                     dao::Recordset& folders, const QString& objectPrefix, const QString& folderPrefix,
                     const QString& sectionKey);
    bool copyFolder(const QString& folderTable, std::int32_t lFolderIdToCopy, std::int32_t lParentFolderId,
                    bool bScripts, bool bComponents);

    ProjectTree& m_tree;
    ITreeHost& m_host;
    int m_done = 0;
};

}  // namespace tree
