#pragma once
// The commands of a shown recycle bin: Restore brings the selected rows of the bin list back
// into the live tables (a folder with everything deleted inside it), Empty Recycle Bin and
// Empty All Recycle Bins delete the bins' rows for good.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace dao {
class Recordset;
}

namespace tree {

class ITreeHost;
class ProjectTree;
struct RecycleBinSection;

class BinCommands {
public:
    BinCommands(ProjectTree& tree, ITreeHost& host) : m_tree(tree), m_host(host) {}

    // Restores the selected rows of the bin list in list order; False after a failure, which
    // has been shown with what was restored before it.
    bool RestoreSelection();
    // The deleted object lItemId (its bin row's Id) back into the live table, filed in the
    // folder lParentFolderId (0, or a folder no longer there: the section's top).
    bool RestoreItem(std::int32_t lParentFolderId, std::int32_t lItemId);
    // The deleted folder lFolderId, then its deleted objects, then its deleted sub-folders
    // with theirs.
    bool RestoreFolder(std::int32_t lParentFolderId, std::int32_t lFolderId);

    void EmptyRecycleBin() { empty(false); }
    void EmptyAllRecycleBins() { empty(true); }

    // The bins' delete statements: those of one bin by its SubSpace, or of all bins.
    static QStringList EmptyStatements(int subSpace);
    static QStringList EmptyAllStatements();

private:
    void empty(bool bAll);
    bool fail(const QString& sMessage);

    ProjectTree& m_tree;
    ITreeHost& m_host;
    const RecycleBinSection* m_bin = nullptr;
    bool bUniqueNameMessageShown = false;
    int m_restored = 0;
};

}  // namespace tree
