#pragma once
// Which objects and folders of a source project an import copies: record ids of the source,
// by kind, each list joined by the character with code 0. The pickers file the keys of their
// checked tree nodes; the import only reads the lists.
#include <QString>

namespace commoncontrols {
class Node;
}

namespace projectwizards {

class classImportSelection {
public:
    QString sTemplates;  // templates and publication scripts alike
    QString sComponents;
    QString sResources;
    QString sDatabases;
    QString sTemplateFolders;
    QString sScriptFolders;
    QString sComponentFolders;
    QString sResourceFolders;

    // Files one tree node key in the list of its kind; sections, the root, tables and keys
    // of no known form (recycle bins, database folders) change nothing.
    void AddKey(const QString& sKey);
    bool IsEmpty() const;
};

// Checks every folder node between the node and its section; the node itself, the section
// and the root are left as they are.
void CheckParentFolders(commoncontrols::Node* node);

}  // namespace projectwizards
