#pragma once
// The program's own object clipboard: the ids of copied objects and folders of one section,
// in the order they were added. Only ids are held, so a paste reads each row as it is then.
#include "platform/engine/Dictionary.h"

#include <cstdint>

namespace tree {

class classLumivardeClipboard {
public:
    // Objects keyed "item" + id, folders keyed "folder" + id; the value is the id.
    lvengine::Dictionary<std::int32_t> dicItems;
    lvengine::Dictionary<std::int32_t> dicFolders;
    // The section the entries come from: 0 templates, 1 publication scripts, 2 resources,
    // 3 components, 5 content databases.
    std::int32_t eType = 0;

    // Empties both; the kind stays.
    void Reset();
    // 457 for an id already held.
    void AddItem(std::int32_t id);
    void AddFolder(std::int32_t id);
    bool IsEmpty() const { return dicItems.Count() == 0 && dicFolders.Count() == 0; }
};

}  // namespace tree
