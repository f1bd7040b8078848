#include "tree/TreeHelpers.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QWidget>

#include <algorithm>

namespace tree {

void SetRedraw(QWidget* control, bool bRedraw) {
    if (!control) return;
    if (auto* t = qobject_cast<TreeView*>(control)) {
        t->SetRedraw(bRedraw);
        return;
    }
    control->setUpdatesEnabled(bRedraw);
    if (bRedraw) control->update();
}

void ClearTree(TreeView& tree, bool bSuspendRedraw) {
    if (bSuspendRedraw) SetRedraw(&tree, false);
    while (tree.Count() > 0) tree.Remove(tree.Nodes(1)->Root());
    if (bSuspendRedraw) SetRedraw(&tree, true);
}

void CollapseProjectTree(TreeView& tree) {
    for (int i = 1; i <= tree.Count(); ++i) {
        Node* n = tree.Nodes(i).get();
        n->setExpanded(n->Key() == u"project");
    }
}

namespace {

// QString::compare ignoring case, with captions of ASCII compared in place: the first
// differing character's folded values, else the lengths.
int compareCaptions(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* p = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* q = reinterpret_cast<const char16_t*>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = p[i], y = q[i];
        if (x >= 0x80 || y >= 0x80) return QString::compare(a, b, Qt::CaseInsensitive);
        if (x >= u'A' && x <= u'Z') x += 32;
        if (y >= u'A' && y <= u'Z') y += 32;
        if (x != y) return int(x) - int(y);
    }
    for (qsizetype i = n; i < a.size(); ++i)
        if (p[i] >= 0x80) return QString::compare(a, b, Qt::CaseInsensitive);
    for (qsizetype i = n; i < b.size(); ++i)
        if (q[i] >= 0x80) return QString::compare(a, b, Qt::CaseInsensitive);
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int CompareTreeNodes(const Node& node1, const Node& node2) {
    const bool folder1 = node1.Image() == u"folder";
    const bool folder2 = node2.Image() == u"folder";
    if (folder1 && !folder2) return -1;
    if (!folder1 || !folder2) {
        if (node1.Image().startsWith(u"deleted")) return 1;
        if (node2.Image().startsWith(u"deleted")) return -1;
        if (folder2) return 1;
    }
    // Case folded character by character: the order of the lower-cased captions, without
    // making them.
    const int c = compareCaptions(node1.Text(), node2.Text());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void SortChildNodes(TreeView& tree, Node* node) {
    SetRedraw(&tree, false);
    tree.SortChildren(node, CompareTreeNodes);
}

void SortTree(TreeView& tree, bool bSetRedrawState) {
    if (bSetRedrawState) SetRedraw(&tree, false);
    const int count = tree.Count();
    for (int i = 1; i <= count; ++i) {
        Node* n = tree.Nodes(i).get();
        const QString& k = n->Key();
        if (k.startsWith(u"map") || k == u"templates" || k == u"make" || k == u"components" || k == u"resources" ||
            k == u"databases")
            SortChildNodes(tree, n);
    }
    if (bSetRedrawState) SetRedraw(&tree, true);
}

bool IsFolder(const Node& node) { return node.Key().startsWith(u"map"); }

int NodeType(const Node& node) {
    const QString path = node.FullPath();
    const QString sep = node.tree() ? node.tree()->PathSeparator() : QStringLiteral("|");
    if (vellumkit::VellumUtility::FieldCount(path, sep) < 2) return -1;
    const QString section = vellumkit::VellumUtility::Field(path, 2, sep);
    if (section == u"Templates") return 0;
    if (section == u"Publication scripts") return 1;
    if (section == u"Resources") return 2;
    if (section == u"Components") return 3;
    if (section == u"Databases") return 5;
    return 4;
}

bool NodeExistsEx(const QString& sKey, const TreeView& tree) { return tree.find(sKey) != nullptr; }

void SetChildrenChecked(Node& node, bool bChecked) {
    for (Node* c : node.childNodes()) {
        c->setChecked(bChecked);
        SetChildrenChecked(*c, bChecked);
    }
}

}  // namespace tree
