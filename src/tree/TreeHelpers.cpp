#include "tree/TreeHelpers.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/vellumkit/VellumUtility.h"
#include "tree/NodeKeys.h"

#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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
    for (Node* n : tree.allNodes()) n->setExpanded(n->Key() == u"project");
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

// A node's rank in its siblings' order: 0 a folder, 1 another node, 2 a recycle bin.
int rankOf(const Node& node) {
    if (node.Image() == QLatin1StringView("folder")) return 0;
    return HasPrefix(node.Image(), QLatin1StringView("deleted")) ? 2 : 1;
}

// A child's place in the order, made once for each child: its rank (bins keep their order
// among themselves), then its caption. An ASCII caption is folded once into the sort's own
// buffer; any other is compared as it stands.
struct SortKey {
    int rank;
    bool ascii;
    std::uint32_t offset;
    std::uint32_t length;
    const QString* text;
};

}  // namespace

int CompareTreeNodes(const Node& node1, const Node& node2) {
    const int rank1 = rankOf(node1);
    const int rank2 = rankOf(node2);
    if (rank1 == 2) return 1;  // a bin after anything, another bin too
    if (rank1 != rank2) return rank1 < rank2 ? -1 : 1;
    // Case folded character by character: the order of the lower-cased captions, without
    // making them.
    const int c = compareCaptions(node1.Text(), node2.Text());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void SortChildNodes(TreeView& tree, Node* node) {
    SetRedraw(&tree, false);
    // Children made apart lie apart in memory: a few dozen of them and then their captions are
    // fetched all at once before their keys are made, rather than one miss after another.
    if (node && node->Children() <= 64) {
        for (const Node* c : node->childNodes()) {
            __builtin_prefetch(c);
            __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
        }
        for (const Node* c : node->childNodes()) __builtin_prefetch(c->Text().constData());
    }
    QVarLengthArray<char, 1024> folded;
    folded.reserve(qsizetype(node ? node->Children() : 0) * 16);
    tree.SortChildrenBy(
        node,
        [&](const Node& n) {
            const QString& text = n.Text();
            SortKey key{rankOf(n), true, static_cast<std::uint32_t>(folded.size()),
                        static_cast<std::uint32_t>(text.size()), &text};
            const qsizetype needed = qsizetype(key.offset) + key.length;
            if (needed > folded.capacity()) folded.reserve(std::max(needed, 2 * folded.capacity()));
            folded.resize(needed);
            char* out = folded.data() + key.offset;
            const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
            const qsizetype length = text.size();
            qsizetype i = 0;
            if constexpr (std::endian::native == std::endian::little) {
                // Four characters at a time: any one past ASCII ends it; in each 16-bit lane
                // (below 0x80, so no sum carries out of it) bit 7 of v + 0x3F is set from 'A'
                // on and that of v + 0x25 from '[' on, which picks the capitals to lower.
                for (; i + 4 <= length; i += 4) {
                    std::uint64_t x;
                    std::memcpy(&x, in + i, sizeof x);
                    if (x & 0xFF80FF80FF80FF80ull) {
                        key.ascii = false;
                        break;
                    }
                    const std::uint64_t capitals =
                        (x + 0x003F003F003F003Full) & ~(x + 0x0025002500250025ull) & 0x0080008000800080ull;
                    x += capitals >> 2;
                    // The low byte of each lane, side by side.
                    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
                    const auto bytes = static_cast<std::uint32_t>(x | (x >> 16));
                    std::memcpy(out + i, &bytes, sizeof bytes);
                }
            }
            for (; key.ascii && i < length; ++i) {
                const char16_t u = in[i];
                if (u >= 0x80) {
                    key.ascii = false;
                    break;
                }
                out[i] = static_cast<char>(u >= u'A' && u <= u'Z' ? u + 32 : u);
            }
            if (!key.ascii) folded.resize(key.offset);
            return key;
        },
        [&](const SortKey& a, const SortKey& b) {
            if (a.rank != b.rank) return a.rank < b.rank;
            if (a.rank == 2) return false;
            if (a.ascii && b.ascii) {
                const int c = std::memcmp(folded.data() + a.offset, folded.data() + b.offset,
                                          std::min(a.length, b.length));
                return c != 0 ? c < 0 : a.length < b.length;
            }
            return compareCaptions(*a.text, *b.text) < 0;
        });
}

void SortTree(TreeView& tree, bool bSetRedrawState) {
    if (bSetRedrawState) SetRedraw(&tree, false);
    for (Node* n : tree.allNodes()) {
        // Fewer than two children keep their order: sorting them would only switch drawing off.
        if (n->Children() < 2 && !tree.redrawOn()) continue;
        const KeyKind kind = KindOfKey(n->Key());
        if (kind == KeyKind::Section || kind == KeyKind::Folder) SortChildNodes(tree, n);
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
