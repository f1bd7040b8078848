#pragma once
// What the Publication Script wizard decides without its window: whether its first page lets
// the user go on (and into which folder a new script goes), and the Publish tags of the checked
// templates and publication scripts.
#include <QString>
#include <cstdint>
#include <vector>

namespace lvengine {
class EngineProject;
}

namespace projectwizards::PublicationScriptRules {

// The first page as the user left it.
struct FirstPage {
    bool optCurrent = false;  // add the tags to the object in use
    bool optNew = false;      // make a new publication script
    QString name;             // of the new script
    bool folderTreeShown = true;
    QString selectedFolderKey;  // "" when no node of the folder tree is selected
};

struct NextState {
    bool nextEnabled = false;
    // The folder a new script goes into: 0 for the section itself; kept when the page does not
    // name one.
    std::int32_t folderId = 0;
};

NextState CheckNext(const FirstPage& page, std::int32_t currentFolderId);

// A node of the picker's tree, in the order the tree was filled.
struct PickedNode {
    QString key;
    QString text;
    bool checked = false;
};

// One Publish tag and CR LF for every checked template or publication script ("tId=" keys), in
// the order given; sections and folders give nothing.
QString PublishTags(const std::vector<PickedNode>& nodes, lvengine::EngineProject& project);

}  // namespace projectwizards::PublicationScriptRules
