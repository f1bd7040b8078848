#pragma once
// The key of the main window's tree node with a key prefix ("tId=", "cId=", "pId=") and a text.
#include "mainwindow/frmMain.h"
#include "platform/commoncontrols/TreeView.h"

#include <vector>

namespace lvtest {

inline QString treeKeyOf(frmMain& w, const QString& prefix, const QString& text) {
    std::vector<commoncontrols::Node*> nodes = w.tvwProject->rootNodes();
    while (!nodes.empty()) {
        commoncontrols::Node* n = nodes.back();
        nodes.pop_back();
        if (n->Key().startsWith(prefix) && n->Text() == text) return n->Key();
        nodes.insert(nodes.end(), n->childNodes().begin(), n->childNodes().end());
    }
    return {};
}

}  // namespace lvtest
