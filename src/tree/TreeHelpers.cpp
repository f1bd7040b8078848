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
// buffer, and the sixteen bytes after the prefix that every folded caption of the siblings
// shares are held as two numbers, so most comparisons end there; any other caption is
// compared as it stands.
struct SortKey {
    std::uint64_t head[2];
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t index;  // among the siblings
    std::int8_t rank;
    bool ascii;
};

// Folds an ASCII caption to lower case into out (room for its length); false at the first
// character past ASCII.
bool foldAscii(const QString& text, char* out) {
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype length = text.size();
    qsizetype i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four characters at a time: any one past ASCII ends it; in each 16-bit lane (below
        // 0x80, so no sum carries out of it) bit 7 of v + 0x3F is set from 'A' on and that of
        // v + 0x25 from '[' on, which picks the capitals to lower.
        for (; i + 4 <= length; i += 4) {
            std::uint64_t x;
            std::memcpy(&x, in + i, sizeof x);
            if (x & 0xFF80FF80FF80FF80ull) return false;
            const std::uint64_t capitals =
                (x + 0x003F003F003F003Full) & ~(x + 0x0025002500250025ull) & 0x0080008000800080ull;
            x += capitals >> 2;
            // The low byte of each lane, side by side.
            x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
            const auto bytes = static_cast<std::uint32_t>(x | (x >> 16));
            std::memcpy(out + i, &bytes, sizeof bytes);
        }
    }
    for (; i < length; ++i) {
        const char16_t u = in[i];
        if (u >= 0x80) return false;
        out[i] = static_cast<char>(u >= u'A' && u <= u'Z' ? u + 32 : u);
    }
    return true;
}

// The first n bytes at p (at most eight; eight may be read) as a number that orders as they
// do, the missing ones counted as zero bytes.
std::uint64_t headOf(const char* p, qsizetype n) {
    if (n <= 0) return 0;
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return n >= 8 ? v : v & ~(~std::uint64_t(0) >> (8 * n));
}

// How many bytes a and b share from the start, up to limit.
qsizetype sharedPrefix(const char* a, const char* b, qsizetype limit) {
    qsizetype i = 0;
    for (; i + 8 <= limit; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little) return i + std::countr_zero(x ^ y) / 8;
            else return i + std::countl_zero(x ^ y) / 8;
        }
    }
    while (i < limit && a[i] == b[i]) ++i;
    return i;
}

// Children made apart lie apart in memory: the nodes of the first few dozen of them, or their
// captions once the nodes are in, are asked for all at once, so their misses overlap.
constexpr std::size_t kFetchedAhead = 64;

void fetchNodes(const std::vector<Node*>& children) {
    for (std::size_t i = 0; i < children.size() && i < kFetchedAhead; ++i) __builtin_prefetch(children[i]);
}

void fetchCaptions(const std::vector<Node*>& children) {
    for (std::size_t i = 0; i < children.size() && i < kFetchedAhead; ++i)
        __builtin_prefetch(children[i]->Text().constData());
}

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
    const std::vector<Node*> roots = node ? std::vector<Node*>() : tree.rootNodes();
    const std::vector<Node*>& children = node ? node->childNodes() : roots;
    if (children.size() < 2) return;
    // A few dozen children and then their captions are fetched before their keys are made.
    if (children.size() <= kFetchedAhead) {
        fetchNodes(children);
        fetchCaptions(children);
    }
    // Every caption folded first, for the prefix they share (bins aside); sixteen bytes past
    // the last one may be read, as zeros.
    constexpr qsizetype kSlack = 16;
    QVarLengthArray<char, 1024> folded;
    QVarLengthArray<SortKey, 64> keys(qsizetype(children.size()));
    folded.reserve(qsizetype(children.size()) * 16 + kSlack);
    qsizetype shared = -1;      // bytes every folded caption so far starts with
    qsizetype firstAscii = -1;  // where the first of them lies (the buffer may move)
    for (std::size_t k = 0; k < children.size(); ++k) {
        const Node& n = *children[k];
        const QString& text = n.Text();
        SortKey& key = keys[qsizetype(k)];
        key.offset = static_cast<std::uint32_t>(folded.size());
        key.length = static_cast<std::uint32_t>(text.size());
        key.index = static_cast<std::uint32_t>(k);
        key.rank = static_cast<std::int8_t>(rankOf(n));
        key.head[0] = key.head[1] = 0;
        const qsizetype needed = qsizetype(key.offset) + key.length + kSlack;
        if (needed > folded.capacity()) folded.reserve(std::max(needed, 2 * folded.capacity()));
        folded.resize(needed - kSlack);
        key.ascii = foldAscii(text, folded.data() + key.offset);
        if (!key.ascii) {
            folded.resize(key.offset);
            continue;
        }
        if (key.rank == 2) continue;  // a bin is never compared by its caption
        if (firstAscii < 0) {
            firstAscii = key.offset;
            shared = key.length;
        } else {
            shared = sharedPrefix(folded.data() + firstAscii, folded.data() + key.offset,
                                  std::min<qsizetype>(shared, key.length));
        }
    }
    folded.resize(folded.size() + kSlack);
    std::memset(folded.data() + folded.size() - kSlack, 0, kSlack);
    const qsizetype skip = std::max<qsizetype>(shared, 0);
    for (SortKey& key : keys) {
        if (!key.ascii) continue;
        const char* rest = folded.data() + key.offset + skip;
        const qsizetype left = qsizetype(key.length) - skip;
        key.head[0] = headOf(rest, left);
        key.head[1] = headOf(rest + 8, left - 8);
    }
    std::size_t next = 0;
    tree.SortChildrenBy(
        node,
        [&](const Node& n) {
            // The keys are asked for in the children's order.
            Q_ASSERT(children[next] == &n);
            Q_UNUSED(n);
            return keys[qsizetype(next++)];
        },
        [&](const SortKey& a, const SortKey& b) {
            if (a.rank != b.rank) return a.rank < b.rank;
            if (a.rank == 2) return false;
            if (a.ascii && b.ascii) {
                if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
                if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
                const qsizetype seen = skip + 16;
                const qsizetype common = std::min(a.length, b.length);
                if (common > seen) {
                    const int c = std::memcmp(folded.data() + a.offset + seen, folded.data() + b.offset + seen,
                                              std::size_t(common - seen));
                    if (c != 0) return c < 0;
                }
                return a.length < b.length;
            }
            return compareCaptions(children[a.index]->Text(), children[b.index]->Text()) < 0;
        });
}

void SortTree(TreeView& tree, bool bSetRedrawState) {
    if (bSetRedrawState) SetRedraw(&tree, false);
    // Fewer than two children keep their order: sorting them would only switch drawing off,
    // which the first parent sorted does.
    std::vector<Node*> parents;
    bool drawing = tree.redrawOn();
    for (Node* n : tree.allNodes()) {
        if (n->Children() < 2 && !drawing) continue;
        const KeyKind kind = KindOfKey(n->Key());
        if (kind != KeyKind::Section && kind != KeyKind::Folder) continue;
        parents.push_back(n);
        drawing = false;
    }
    // The children of one parent were mostly made apart from each other, among the other
    // parents' children: while one parent's children are put in order, the nodes of the
    // parent two ahead and the captions of the next one are fetched.
    for (std::size_t k = 0; k < parents.size(); ++k) {
        if (k + 2 < parents.size()) fetchNodes(parents[k + 2]->childNodes());
        if (k + 1 < parents.size()) fetchCaptions(parents[k + 1]->childNodes());
        SortChildNodes(tree, parents[k]);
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
