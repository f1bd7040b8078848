/*
 * Shows a tree of keyed nodes through a Qt model that reads the nodes' own child lists, so there
 * is no second copy of the tree to keep in step. Nodes live in blocks that the tree shares with
 * whoever holds a node, and a hash index finds them by key. A change is made in the nodes first
 * and then told to the view; what the user does in the view comes back through its signals and is
 * copied into the nodes. One flag marks changes the code itself makes in the view, so they are not
 * taken for the user's, and another marks a model reset held open while the tree is filled.
 */
#include "platform/commoncontrols/TreeView.h"

#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <optional>
#include <QMimeData>
#include <QDropEvent>
#include <QDragEnterEvent>
#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

namespace commoncontrols {

using platform::Error;
namespace err = platform::err;

namespace {
const QString kSource = QStringLiteral("TreeView.Nodes");
constexpr int kControlDeleted = 35605;
constexpr std::uint32_t kWindowText = 0x80000008u;
}  // namespace

// ---- the model over the nodes ----

class TreeModel : public QAbstractItemModel {
public:
    explicit TreeModel(TreeView* tree) : QAbstractItemModel(tree), m_tree(tree) {}

    // An invalid parent stands for the list of roots. The index carries the node's address, so
    // parent() and data() reach the node without a search; such an index is good only as long as
    // the node's block is.
    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        const std::vector<Node*>& list = parent.isValid() ? node(parent)->m_children : m_tree->m_roots;
        if (column != 0 || row < 0 || row >= static_cast<int>(list.size())) return {};
        return createIndex(row, 0, list[static_cast<std::size_t>(row)]);
    }
    QModelIndex parent(const QModelIndex& child) const override {
        if (!child.isValid()) return {};
        // The parent's row comes from its stored m_row, not from a search. That is why a list has
        // to be renumbered after any insertion, removal or sort in it.
        Node* p = node(child)->m_parent;
        return p ? createIndex(p->m_row, 0, p) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent) const override {
        if (parent.column() > 0) return 0;
        return static_cast<int>(parent.isValid() ? node(parent)->m_children.size() : m_tree->m_roots.size());
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        // Editable is needed for StartLabelEdit to open an editor; the view's edit triggers are
        // off, so a click or a key does not start one.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        if (m_tree->m_checkboxes) f |= Qt::ItemIsUserCheckable;
        return f;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const Node* n = node(index);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return n->m_text;
        case Qt::DecorationRole: {
            const QString& expandedKey = n->ExpandedImage();
            // The expanded picture counts only while the node is open and has one; otherwise the
            // ordinary picture is used. The key is looked for before it is fetched, so a key the
            // list lacks draws nothing instead of raising an error while painting.
            const QString& key = n->m_expanded && !expandedKey.isEmpty() ? expandedKey : *n->m_image;
            if (key.isEmpty() || !m_tree->m_images || !m_tree->m_images->contains(key)) return {};
            return m_tree->m_images->Picture(key);
        }
        case Qt::FontRole:
            if (n->m_bold) {
                QFont f = m_tree->font();
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::ForegroundRole:
            // Without a colour of its own the node returns nothing here, and the view paints it in
            // the palette's text colour.
            if (n->m_coloured) return platform::ui::oleToQColor(n->m_foreColor, m_tree->palette());
            return {};
        case Qt::CheckStateRole:
            if (m_tree->m_checkboxes) return n->m_checked ? Qt::Checked : Qt::Unchecked;
            return {};
        default: return {};
        }
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // Only ticks come this way; a caption edit goes through the delegate to setText. NodeCheck
        // is raised here for a tick made in the view, whereas Node::setChecked changes the tick
        // without the event.
        if (!index.isValid() || role != Qt::CheckStateRole) return false;
        Node* n = node(index);
        n->m_checked = value.toInt() == Qt::Checked;
        emit dataChanged(index, index);
        emit m_tree->NodeCheck(*n);
        return true;
    }

    static Node* node(const QModelIndex& i) { return static_cast<Node*>(i.internalPointer()); }

    using QAbstractItemModel::beginInsertRows;
    using QAbstractItemModel::beginRemoveRows;
    using QAbstractItemModel::beginResetModel;
    using QAbstractItemModel::changePersistentIndex;
    using QAbstractItemModel::createIndex;
    using QAbstractItemModel::endInsertRows;
    using QAbstractItemModel::endRemoveRows;
    using QAbstractItemModel::endResetModel;
    using QAbstractItemModel::persistentIndexList;

private:
    TreeView* m_tree;
};

// Paints the drop highlight and carries the caption edits to the label-edit events.
class TreeDelegate : public QStyledItemDelegate {
public:
    explicit TreeDelegate(TreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) {
        connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, EndEditHint hint) {
            // Qt gives this hint when an edit is given up, as with Escape. AfterLabelEdit then
            // goes out with no text. A committed edit closes with another hint and has raised the
            // event in setModelData already, so one edit does not raise it twice.
            if (hint != RevertModelCache) return;
            bool cancel = false;
            std::optional<QString> none;
            emit m_tree->AfterLabelEdit(cancel, none);
        });
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (m_tree->m_dropHighlight && TreeModel::node(index) == m_tree->m_dropHighlight) {
            // The style draws the text in the highlight colours only for a selected item, so a
            // copy of the option is marked selected; the real selection is untouched. The
            // background is filled first because the delegate paints over it.
            QStyleOptionViewItem o(option);
            o.state |= QStyle::State_Selected;
            painter->fillRect(option.rect, option.palette.highlight());
            QStyledItemDelegate::paint(painter, o, index);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) return;
        bool cancel = false;
        // The handler gets the text by reference and may alter it, empty the optional or set
        // cancel; in the last two cases the old caption stays.
        std::optional<QString> text = line->text();
        emit m_tree->AfterLabelEdit(cancel, text);
        if (!cancel && text) {
            if (Node* n = TreeModel::node(index); n && n->tree()) n->setText(*text);
        }
    }

private:
    TreeView* m_tree;
};

// ---- the nodes' storage ----

// Room for nodes made one after another; a node removed from the tree stays in its block
// until the block lets go of all of them.
struct NodeBlock : std::enable_shared_from_this<NodeBlock> {
    // This is raw memory: no node is constructed yet. TreeView::insert builds them in place one
    // after another, and as a block never moves or grows, a node's address holds for the block's
    // life.
    explicit NodeBlock(std::size_t room) : nodes(std::allocator<Node>().allocate(room)), capacity(room) {}
    NodeBlock(const NodeBlock&) = delete;
    NodeBlock& operator=(const NodeBlock&) = delete;
    // Only the first used places hold constructed nodes, those removed from the tree included, so
    // just these are destroyed before the memory goes back.
    ~NodeBlock() {
        for (std::size_t i = 0; i < used; ++i) nodes[i].~Node();
        std::allocator<Node>().deallocate(nodes, capacity);
    }
    Node* nodes;
    std::size_t capacity;
    std::size_t used = 0;  // made
    std::size_t live = 0;  // still in the tree
};

namespace {
constexpr std::size_t kFirstBlock = 16;
constexpr std::size_t kLargestBlock = 256;  // well below the size malloc maps on its own
}  // namespace

// ---- the key index ----

namespace {

// A 64-bit mix whose every output bit depends on every input bit (the finaliser of MurmurHash3).
std::uint64_t mixed(std::uint64_t h) {
    // Each step can be undone (a shift folded in by exclusive or, a product with an odd number),
    // so two different inputs never give the same result here.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

}  // namespace

std::size_t NodeKeyIndex::hashOf(QStringView key) {
    // Most keys end in an object's id, and a tree is mostly filled and walked in the order of
    // the ids. A key ending in a digit is hashed without that digit, which then picks the slot
    // in a group of sixteen (two cache lines): the nodes of ten ids in a row meet one group of
    // slots, where a random slot for each key would meet a line of its own. Keys of one group
    // differ in their tags too. The text is taken four UTF-16 units at a time, with its length
    // (7 and 07 are two keys). Never 0, which means no key.
    const char16_t* p = key.utf16();
    const qsizetype end = key.size();
    // The subtraction is unsigned, so a character below 0 wraps to a huge number and one above 9
    // gives more than 9; both count as no digit. For n17 the digit is 7 and the body the two units
    // n1; for abc the whole key is the body.
    const unsigned digit = end > 0 ? unsigned(p[end - 1]) - u'0' : 10u;
    const qsizetype body = digit <= 9u ? end - 1 : end;
    std::uint64_t h = std::uint64_t(end) * 0x9e3779b97f4a7c15ull;
    qsizetype i = 0;
    for (; i + 4 <= body; i += 4) {
        std::uint64_t units;
        std::memcpy(&units, p + i, sizeof units);
        h = (h ^ units) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    if (i < body) {
        std::uint64_t units = 0;
        // The last one to three units are packed into one word, the first of them lowest. With a
        // body of 6 the loop above takes 4 units and this takes 2.
        for (qsizetype k = i; k < body; ++k) units |= std::uint64_t(p[k]) << (16 * (k - i));
        h = (h ^ units) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    constexpr std::uint64_t kSet = std::uint64_t(1) << 63;
    h = mixed(h);
    if (digit > 9u) return static_cast<std::size_t>(h | kSet);
    // The digit replaces the lowest four bits, which the table mask keeps because a table has at
    // least 64 slots. So n40 to n49, sharing the body n4, start at ten neighbouring slots. The
    // digit is also mixed in higher up, from bit 35, and the top bit keeps the result from being
    // 0.
    return static_cast<std::size_t>((((h & ~std::uint64_t(15)) | digit) ^ (std::uint64_t(digit) << 35)) | kSet);
}

// Walks from the hash's slot to the next until it meets the key or a slot never used. A slot holds
// an entry number counted from 1, so 0 means no entry; with a tag other than 0 it is a removed
// slot and the walk goes on. The walk ends because probe() keeps at least half the slots unused.
Node* NodeKeyIndex::find(QStringView key, std::size_t hash) const {
    if (m_slots.empty()) return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.entry) {
            // The tag spares most visits to the entry and the node; equal tags prove nothing, so
            // the full hash and then the text decide. The node is not null here, since remove()
            // clears the slot together with the entry.
            if (s.tag == tag) {
                const Entry& e = m_entries[s.entry - 1];
                if (e.hash == hash && QStringView(e.node->Key()) == key) return e.node;
            }
        } else if (s.tag == 0) {
            return nullptr;
        }
    }
}

// Serves grow() only: the keys are known to differ and a fresh table has no removed slots, so the
// first slot without an entry will do.
void NodeKeyIndex::place(std::uint32_t entry) {
    const std::size_t hash = m_entries[entry - 1].hash;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].entry) i = (i + 1) & mask;
    take(i, entry, hash);
}

void NodeKeyIndex::take(std::size_t slot, std::uint32_t entry, std::size_t hash) {
    Slot& s = m_slots[slot];
    // m_filled counts slots ever used since the last rebuild, removed ones included, because those
    // lengthen the walks too. Taking a removed slot again therefore adds nothing.
    if (s.tag == 0) ++m_filled;  // a removed slot is taken again
    s = {entry, tagOf(hash)};
}

// Growth comes before the search so that the slot returned is still right when insertAt uses it.
// With 64 slots the 33rd key makes the table grow: (32 + 1) * 2 is 66. The second test is for a
// table whose removed slots keep being reused: m_filled then stands still while the entry list
// gets longer with each new key.
NodeKeyIndex::Probe NodeKeyIndex::probe(QStringView key, std::size_t hash) {
    // At most half full (the keys of a line of slots make runs that others probe past); the
    // list of nodes is made compact again as the slots grow.
    if ((m_filled + 1) * 2 > m_slots.size() || m_entries.size() >= m_slots.size()) grow();
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    // A new key takes the first removed slot on its way, else the empty one it ends at.
    std::size_t free = m_slots.size();
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.entry) {
            if (s.tag == tag) {
                const Entry& e = m_entries[s.entry - 1];
                if (e.hash == hash && QStringView(e.node->Key()) == key) return {e.node, 0, m_slots.size()};
            }
            continue;
        }
        // The first removed slot is only remembered; the search has to go on to an unused one, as
        // the same key may sit further along.
        if (free == m_slots.size()) free = i;
        if (s.tag == 0) return {nullptr, free, m_slots.size()};
    }
}

// Expects the key to be absent. The caller does other work between the probe and this call, so if
// the table was resized or the slot taken meanwhile, the place is looked up again. The entry is
// appended first because the slot stores its number, which is the new size of the list.
void NodeKeyIndex::insertAt(const Probe& probe, Node* node, std::size_t hash) {
    std::size_t slot = probe.slot;
    if (probe.tableSize != m_slots.size() || m_slots[slot].entry) slot = this->probe(node->Key(), hash).slot;
    m_entries.push_back({node, hash});
    take(slot, static_cast<std::uint32_t>(m_entries.size()), hash);
}

// Finds the slot by the node's address, with the hash worked out again from its key, so the key
// must still be the one it was inserted under.
void NodeKeyIndex::remove(const Node* node) {
    if (m_slots.empty()) return;
    const std::size_t hash = hashOf(node->Key());
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& s = m_slots[i];
        if (s.entry && s.tag == tag && m_entries[s.entry - 1].node == node) {
            m_entries[s.entry - 1].node = nullptr;
            // Marked as removed, not as unused: an unused slot here would end the walk of any key
            // that had been pushed past it, and that key would no longer be found.
            s = {0, 1};
            return;
        }
        if (!s.entry && s.tag == 0) return;
    }
}

void NodeKeyIndex::clear() {
    // A tree emptied mostly fills again as far: its slots stay, emptied.
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_entries.clear();
    m_filled = 0;
}

// Rebuilds the table from the entries whose nodes are still there, using their stored hashes, so
// no key is read again. The size follows the live count and need not rise: 40 live entries ask for
// 164 slots and get 256, while 10 ask for 44 and get 64, whatever the old size was.
void NodeKeyIndex::grow() {
    std::vector<Entry> live;
    live.reserve(m_entries.size() + 1);
    for (const Entry& e : m_entries)
        if (e.node) live.push_back(e);
    // At most a quarter full after growing.
    std::size_t size = 64;
    while (size < (live.size() + 1) * 4) size *= 2;
    m_slots.assign(size, Slot{});
    m_entries.swap(live);
    m_filled = 0;
    for (std::size_t k = 1; k <= m_entries.size(); ++k) place(static_cast<std::uint32_t>(k));
}

// ---- Node ----

static_assert(sizeof(Node) == 128, "a node is two cache lines: the first for the sorts and the walks");

// The node is in no list yet; TreeView::insert gives it its parent, row and place. The picture key
// is a shared string and not null even without a picture, as the model dereferences it unchecked.
Node::Node(TreeView* tree, NodeBlock* block, QString key, QString text, const QString* image)
    : m_text(std::move(text)), m_image(image), m_key(std::move(key)), m_tree(tree), m_block(block) {}

Node::Extra& Node::extra() {
    // Made at the first need, so a node with neither tag nor expanded picture pays only for a
    // pointer.
    if (!m_extra) m_extra = std::make_unique<Extra>();
    return *m_extra;
}

const QString& Node::ExpandedImage() const {
    static const QString none;
    return m_extra ? m_extra->expandedImage : none;
}

const QVariant& Node::Tag() const {
    static const QVariant none;
    return m_extra ? m_extra->tag : none;
}

void Node::setTag(const QVariant& tag) {
    // An empty tag on a node without extras needs no storage, but where extras exist it has to
    // overwrite the old tag.
    if (m_extra || tag.isValid()) extra().tag = tag;
}

void Node::checkAlive() const {
    // A node someone holds outlives its removal, Clear or the tree itself; its tree pointer is
    // then null, and calls that need the tree raise this error instead of using it.
    if (!m_tree) throw Error(kControlDeleted, QStringLiteral("TreeView.Node"), QStringLiteral("The control has been deleted"));
}

void Node::setText(const QString& text) {
    checkAlive();
    m_text = text;
    m_tree->nodeChanged(this);
}

void Node::setImage(const QString& key) {
    checkAlive();
    // Checked first, so an unknown key raises its error with the old picture still in place.
    m_tree->checkImage(key);
    m_image = m_tree->pictureKey(key);
    m_tree->nodeChanged(this);
}

void Node::setExpandedImage(const QString& key) {
    checkAlive();
    m_tree->checkImage(key);
    if (m_extra || !key.isEmpty()) extra().expandedImage = key;
    m_tree->nodeChanged(this);
}

void Node::setBold(bool bold) {
    checkAlive();
    m_bold = bold;
    m_tree->nodeChanged(this);
}

std::uint32_t Node::ForeColor() const { return m_coloured ? m_foreColor : kWindowText; }

void Node::setForeColor(std::uint32_t color) {
    checkAlive();
    m_foreColor = color;
    m_coloured = true;
    m_tree->nodeChanged(this);
}

void Node::setChecked(bool checked) {
    checkAlive();
    m_checked = checked;
    m_tree->nodeChanged(this);
}

// Nothing happens, and no event is raised, if the state is already as asked. Otherwise the node's
// flag is set before the view is told, the view's own signal is ignored while it follows, and the
// event goes out once, at the end.
void Node::setExpanded(bool expanded) {
    checkAlive();
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    TreeView* tree = m_tree;
    // Closing a branch that contains the selected node, at any depth, moves the selection up to
    // the closed node, without a NodeClick.
    if (!expanded && tree->m_selected && tree->m_selected != this) {
        for (Node* p = tree->m_selected->m_parent; p; p = p->m_parent)
            if (p == this) {
                tree->setSelectedItem(this);
                break;
            }
    }
    tree->applyExpanded(this);
    tree->nodeChanged(this);
    if (expanded)
        emit tree->Expand(*this);
    else
        emit tree->Collapse(*this);
}

bool Node::Selected() const {
    checkAlive();
    return m_tree->m_selected == this;
}

void Node::setSelected(bool selected) {
    checkAlive();
    if (selected)
        m_tree->setSelectedItem(this);
    else if (m_tree->m_selected == this)
        m_tree->setSelectedItem(nullptr);
}

// Opens the closed ancestors from the nearest upwards, each raising Expand. While redrawing is off
// the branches are still opened but the scroll is left out, and it is not made up for later.
void Node::EnsureVisible() {
    checkAlive();
    for (Node* p = m_parent; p; p = p->m_parent)
        if (!p->m_expanded) p->setExpanded(true);
    if (m_tree->m_suspended) return;
    m_tree->scrollTo(m_tree->indexOf(this));
}

Node* Node::Parent() const {
    checkAlive();
    return m_parent;
}

// Null makes the node a root. The check walks up from the new parent and so refuses the node
// itself as well as anything below it. The node goes to the end of the new list with its branch,
// and keeps its Index, which depends on the order of adding and not on the position.
void Node::setParent(Node* parent) {
    checkAlive();
    for (Node* p = parent; p; p = p->m_parent)
        if (p == this)
            throw Error(err::CircularReference, QStringLiteral("TreeView.Node"),
                        QStringLiteral("Setting this parent would create a circular reference"));
    TreeView* tree = m_tree;
    if (!tree->m_suspended) tree->m_model->beginResetModel();
    std::vector<Node*>& from = tree->siblingsOf(m_parent);
    from.erase(from.begin() + m_row);
    // Only the siblings behind the gap have moved: taking row 2 out of five renumbers the old rows
    // 3 and 4.
    TreeView::renumber(from, static_cast<std::size_t>(m_row));
    m_parent = parent;
    std::vector<Node*>& to = tree->siblingsOf(parent);
    m_row = static_cast<int>(to.size());
    to.push_back(this);
    if (!tree->m_suspended) {
        tree->m_model->endResetModel();
        // A reset makes the view forget its open branches and its current row, so both are put
        // back from the nodes.
        tree->applyViewState();
    }
}

Node* Node::Child() const {
    checkAlive();
    return m_children.empty() ? nullptr : m_children.front();
}

Node* Node::Next() const {
    checkAlive();
    const std::vector<Node*>& s = m_tree->siblingsOf(m_parent);
    return m_row + 1 < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(m_row + 1)] : nullptr;
}

Node* Node::Previous() const {
    checkAlive();
    return m_row > 0 ? m_tree->siblingsOf(m_parent)[static_cast<std::size_t>(m_row - 1)] : nullptr;
}

Node* Node::FirstSibling() const {
    checkAlive();
    return m_tree->siblingsOf(m_parent).front();
}

Node* Node::LastSibling() const {
    checkAlive();
    return m_tree->siblingsOf(m_parent).back();
}

Node* Node::Root() const {
    checkAlive();
    const Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return const_cast<Node*>(n);
}

QString Node::FullPath() const {
    checkAlive();
    QString path = m_text;
    // Built from the node upwards by putting each ancestor in front: for C under B under A, C
    // becomes B, separator, C and then A, separator, B, separator, C.
    for (const Node* p = m_parent; p; p = p->m_parent) path = p->m_text + m_tree->m_pathSeparator + path;
    return path;
}

int Node::Index() const {
    checkAlive();
    // m_place also counts the places of removed nodes until they are closed up, so this must come
    // before it is read.
    m_tree->closeHoles();
    return static_cast<int>(m_place) + 1;
}

// ---- TreeView ----

TreeView::TreeView(QWidget* parent) : QTreeView(parent), m_model(new TreeModel(this)) {
    setModel(m_model);
    setItemDelegate(new TreeDelegate(this));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);
    setAutoScroll(false);
    // Moves over the tree are told without a button too (the deferred sort waits for them).
    setMouseTracking(true);
    // The program's own drags arrive over the nodes (the handlers judge them).
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // These two carry what the user opens and closes in the view back into the nodes.
    connect(this, &QTreeView::expanded, this, &TreeView::onExpanded);
    connect(this, &QTreeView::collapsed, this, &TreeView::onCollapsed);
}

// Nodes still held elsewhere must not keep pointing to a tree that is gone.
TreeView::~TreeView() { releaseAll(); }

// The holder shares ownership of the block but points to the node, so holding one node keeps its
// whole block in memory.
NodePtr TreeView::holderOf(Node* node) const { return NodePtr(node->m_block->shared_from_this(), node); }

// Drops all nodes without telling the model and leaves m_selected and m_dropHighlight as they are.
// A caller that goes on using the tree has to clear both and wrap the call in the model's begin
// and end notices, as Remove and Clear do.
void TreeView::releaseAll() {
    // Only the nodes of a block someone still holds need to learn they left the tree.
    for (const auto& block : m_blocks) {
        if (block.use_count() == 1) continue;
        for (std::size_t i = 0; i < block->used; ++i) {
            Node& n = block->nodes[i];
            n.m_tree = nullptr;
            n.m_parent = nullptr;
            n.m_children.clear();
        }
    }
    m_blocks.clear();
    m_nodes.clear();
    m_holes = 0;
    m_byKey.clear();
    m_roots.clear();
}

void TreeView::setCheckboxes(bool on) {
    m_checkboxes = on;
    viewport()->update();
}

void TreeView::checkImage(const QString& key) const {
    if (key.isEmpty() || !m_images) return;
    // A text in the same storage as the key found last needs no new search. The copy in
    // m_imageFound keeps that storage alive, so its address cannot pass to another text. With no
    // image list attached nothing is checked.
    if (key.constData() == m_imageFound.constData() && key.size() == m_imageFound.size()) return;
    if (!m_images->contains(key))
        throw Error(err::ElementNotFound, QStringLiteral("ImageList.ListImages"), QStringLiteral("Element not found"));
    m_imageFound = key;
}

namespace {

// Every picture key a node has named, once each, kept for the program's life: a node removed
// from its tree (and held) may outlive the tree.
const QString* sharedPictureKey(const QString& key) {
    static const QString none;
    if (key.isEmpty()) return &none;
    static std::mutex lock;
    // A deque, because adding at its end does not move the strings already there, and nodes keep
    // pointers to them.
    static auto* keys = new std::deque<QString>;
    static auto* index = new QHash<QString, const QString*>;
    // Covers the search and the insertion together, so two threads cannot each store the same key.
    const std::lock_guard<std::mutex> hold(lock);
    if (const auto it = index->constFind(key); it != index->cend()) return *it;
    keys->push_back(key);
    index->insert(key, &keys->back());
    return &keys->back();
}

}  // namespace

const QString* TreeView::pictureKey(const QString& key) const {
    // A key kept shares its text's storage with the text it was made from, which it keeps
    // alive: a text in the same storage is that key.
    const auto same = [&](const QString* known) {
        return known && known->constData() == key.constData() && known->size() == key.size();
    };
    if (same(m_pictureKeys[m_pictureLast])) return m_pictureKeys[m_pictureLast];
    for (std::size_t k = 0; k < m_pictureKeys.size(); ++k)
        if (same(m_pictureKeys[k])) {
            m_pictureLast = k;
            return m_pictureKeys[k];
        }
    // On a miss the places are overwritten in turn. Equal text in other storage misses too, but
    // then gets the same shared pointer back, so it costs a search and not a second copy.
    m_pictureLast = m_pictureNext++ % m_pictureKeys.size();
    m_pictureKeys[m_pictureLast] = sharedPictureKey(key);
    return m_pictureKeys[m_pictureLast];
}

NodePtr TreeView::Add(const QString& relativeKey, int relationship, const QString& key, const QString& text,
                      const QString& image, const QString& selectedImage) {
    Node* relative = nullptr;
    // With an empty relative key the node becomes the last root, whatever the relationship says.
    if (!relativeKey.isEmpty()) {
        relative = find(relativeKey);
        if (!relative) throw Error(err::ElementNotFound, kSource, QStringLiteral("Element not found"));
    }
    return holderOf(insert(relative, relationship, key, text, image, selectedImage));
}

NodePtr TreeView::Add(Node* relative, int relationship, const QString& key, const QString& text, const QString& image,
                      const QString& selectedImage) {
    return holderOf(addNode(relative, relationship, key, text, image, selectedImage));
}

Node* TreeView::addNode(Node* relative, int relationship, QString key, QString text, QString image,
                        const QString& selectedImage) {
    // Also catches a node that was removed, whose tree pointer is null.
    if (relative && relative->m_tree != this) throw Error(err::ElementNotFound, kSource, QStringLiteral("Element not found"));
    return insert(relative, relationship, std::move(key), std::move(text), std::move(image), selectedImage);
}

// All checks that can refuse the node come before the first change, so an error leaves the tree as
// it was. A key may not begin with a digit: 7a is refused, a7 is taken. An empty key gets hash 0,
// stays out of the index and may repeat.
Node* TreeView::insert(Node* relative, int relationship, QString key, QString text, QString image,
                       const QString& selectedImage) {
    if (!key.isEmpty() && key.at(0).isDigit()) throw Error(err::InvalidKey, kSource, QStringLiteral("Invalid key"));
    const std::size_t hash = key.isEmpty() ? 0 : NodeKeyIndex::hashOf(key);
    NodeKeyIndex::Probe probe;
    if (hash) {
        probe = m_byKey.probe(key, hash);
        if (probe.found) throw Error(err::KeyNotUnique, kSource, QStringLiteral("Key is not unique in collection"));
    }
    checkImage(image);
    checkImage(selectedImage);
    Node* parent = nullptr;
    std::size_t row = 0;
    if (!relative) {
        row = m_roots.size();
    } else {
        switch (relationship) {
        case tvwChild:
            parent = relative;
            row = relative->m_children.size();
            break;
        case tvwFirst:
            parent = relative->m_parent;
            row = 0;
            break;
        // For a relative at row 2, tvwNext gives row 3; tvwPrevious gives row 2 and pushes the
        // relative to row 3.
        case tvwNext:
            parent = relative->m_parent;
            row = static_cast<std::size_t>(relative->m_row) + 1;
            break;
        case tvwPrevious:
            parent = relative->m_parent;
            row = static_cast<std::size_t>(relative->m_row);
            break;
        default:  // tvwLast
            parent = relative->m_parent;
            row = siblingsOf(parent).size();
            break;
        }
    }
    // Blocks double from 16 nodes to 32, 64, 128 and then stay at 256, which at 128 bytes a node
    // is 32 KB. Places of removed nodes are not used again, so only the last block can have room.
    if (m_blocks.empty() || m_blocks.back()->used == m_blocks.back()->capacity)
        m_blocks.push_back(std::make_shared<NodeBlock>(
            m_blocks.empty() ? kFirstBlock : std::min(m_blocks.back()->capacity * 2, kLargestBlock)));
    NodeBlock& block = *m_blocks.back();
    std::vector<Node*>& list = siblingsOf(parent);
    Node* node = new (block.nodes + block.used) Node(this, &block, std::move(key), std::move(text), pictureKey(image));
    ++block.used;
    ++block.live;
    node->m_parent = parent;
    const bool live = !m_suspended;
    // Qt wants this notice while the list still has its old length, and the closing one when the
    // node is in place with its row set.
    if (live) m_model->beginInsertRows(parent ? indexOf(parent) : QModelIndex(), static_cast<int>(row),
                                       static_cast<int>(row));
    if (row == list.size()) {
        node->m_row = static_cast<int>(row);
        if (list.empty()) list.reserve(8);  // a parent seldom stays with one child or a few
        list.push_back(node);
    } else {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(row), node);
        renumber(list, row);
    }
    // The place is at the end of m_nodes wherever the node stands among its siblings, so Index
    // follows the order of adding.
    node->m_place = static_cast<std::uint32_t>(m_nodes.size());
    m_nodes.push_back(node);
    if (hash) m_byKey.insertAt(probe, node, hash);
    if (live) m_model->endInsertRows();
    return node;
}

void TreeView::renumber(std::vector<Node*>& nodes, std::size_t from) {
    for (std::size_t i = from; i < nodes.size(); ++i) nodes[i]->m_row = static_cast<int>(i);
}

Node* TreeView::find(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    return m_byKey.find(key, NodeKeyIndex::hashOf(key));
}

NodePtr TreeView::Nodes(const QString& key) const {
    Node* n = find(key);
    if (!n) throw Error(err::ElementNotFound, kSource, QStringLiteral("Element not found"));
    return holderOf(n);
}

NodePtr TreeView::Nodes(int index) const {
    if (index < 1 || index > Count()) throw Error(err::IndexOutOfBounds, kSource, QStringLiteral("Index out of bounds"));
    // Only without holes does the index count straight into m_nodes.
    closeHoles();
    return holderOf(m_nodes[static_cast<std::size_t>(index - 1)]);
}

// Lists the node first and then its descendants, a parent before its children.
void TreeView::collectBranch(Node* node, std::vector<Node*>& out) const {
    out.push_back(node);
    for (Node* c : node->m_children) collectBranch(c, out);
}

// The holder returned by Nodes lives until the call ends, so the node's block cannot go while
// Remove still works on it.
void TreeView::Remove(const QString& key) { Remove(Nodes(key).get()); }

void TreeView::Remove(int index) { Remove(Nodes(index).get()); }

void TreeView::Remove(Node* node) {
    if (!node || node->m_tree != this) throw Error(err::ElementNotFound, kSource, QStringLiteral("Element not found"));
    const bool live = !m_suspended;
    std::vector<Node*>& list = siblingsOf(node->m_parent);
    const int row = node->m_row;
    // Taken before anything is changed, as the notice to the model needs it.
    const QModelIndex parentIndex = live && node->m_parent ? indexOf(node->m_parent) : QModelIndex();
    if (!node->m_parent && m_roots.size() == 1) {
        // The whole tree.
        if (live) m_model->beginRemoveRows(QModelIndex(), 0, 0);
        releaseAll();
        m_selected = nullptr;
        m_dropHighlight = nullptr;
        if (live) m_model->endRemoveRows();
        return;
    }
    std::vector<Node*> branch;
    collectBranch(node, branch);
    // The control moves the selection off a removed node: to the next sibling, else the
    // previous one, else the parent.
    const bool selectionGone = std::find(branch.begin(), branch.end(), m_selected) != branch.end();
    // Chosen before the removal is announced: while it handles the notice the view may move its
    // own current row and so change m_selected through currentChanged.
    Node* newSelection = nullptr;
    if (selectionGone) {
        if (row + 1 < static_cast<int>(list.size()))
            newSelection = list[static_cast<std::size_t>(row + 1)];
        else if (row > 0)
            newSelection = list[static_cast<std::size_t>(row - 1)];
        else
            newSelection = node->m_parent;
    }
    if (live) m_model->beginRemoveRows(parentIndex, row, row);
    list.erase(list.begin() + row);
    renumber(list, static_cast<std::size_t>(row));
    // The removed nodes stay for their holders, detached from the tree.
    for (Node* n : branch) {
        // The index reads the node's key to find its slot, so this has to happen while the block
        // is still there.
        if (!n->m_key.isEmpty()) m_byKey.remove(n);
        if (n == m_dropHighlight) m_dropHighlight = nullptr;
        n->m_tree = nullptr;
    }
    if (selectionGone) m_selected = nullptr;
    // The place is only blanked, which spares shifting all later nodes. When more than half the
    // places are blank they are closed up: with 100 places, at the 51st hole.
    for (Node* n : branch) m_nodes[n->m_place] = nullptr;
    m_holes += branch.size();
    if (m_holes > m_nodes.size() / 2) closeHolesNow();
    // A block none of whose nodes is in the tree goes (at once unless a holder keeps it).
    bool emptied = false;
    for (Node* n : branch) {
        n->m_parent = nullptr;
        n->m_children.clear();
        // Blocks are only counted down here and erased after the loop; erasing one at once could
        // free nodes the loop has yet to visit.
        if (--n->m_block->live == 0) emptied = true;
    }
    if (emptied)
        m_blocks.erase(std::remove_if(m_blocks.begin(), m_blocks.end(),
                                      [](const std::shared_ptr<NodeBlock>& b) { return b->live == 0; }),
                       m_blocks.end());
    if (live) m_model->endRemoveRows();
    // Set last, when the rows are final, since the view is given an index built from the new row
    // numbers.
    if (newSelection) setSelectedItem(newSelection);
}

// Works in place: the write position never passes the read position, so no unread node is
// overwritten. From A, a hole and C, C moves from place 2 to 1, and its Index falls from 3 to 2.
void TreeView::closeHolesNow() const {
    std::size_t kept = 0;
    for (Node* n : m_nodes) {
        if (!n) continue;
        n->m_place = static_cast<std::uint32_t>(kept);
        m_nodes[kept++] = n;
    }
    m_nodes.resize(kept);
    m_holes = 0;
}

void TreeView::Clear() {
    const bool live = !m_suspended;
    if (live) m_model->beginResetModel();
    releaseAll();
    m_selected = nullptr;
    m_dropHighlight = nullptr;
    if (live) m_model->endResetModel();
}

QModelIndex TreeView::indexOf(const Node* node) const {
    // While a reset is held open no index may be given out, so callers get an invalid one.
    if (!node || node->m_tree != this || m_suspended) return {};
    return m_model->createIndex(node->m_row, 0, const_cast<Node*>(node));
}

Node* TreeView::nodeOf(const QModelIndex& index) const { return index.isValid() ? TreeModel::node(index) : nullptr; }

void TreeView::nodeChanged(Node* node) {
    if (m_suspended) return;
    // A node inside a closed branch is not on screen, and the view reads it afresh when the
    // branch opens: telling it now would only make it look the node up among the rows shown.
    for (const Node* p = node->m_parent; p; p = p->m_parent)
        if (!p->m_expanded) return;
    QModelIndex i = indexOf(node);
    emit m_model->dataChanged(i, i);
}

// A node of another tree, or a removed one, is ignored. With redrawing off only m_selected
// changes, and applyViewState shows it later. The flag keeps currentChanged from writing
// m_selected back, and no NodeClick is raised.
void TreeView::setSelectedItem(Node* node) {
    if (node && node->m_tree != this) return;
    m_selected = node;
    if (m_suspended) return;
    m_syncing = true;
    if (node)
        setCurrentIndex(indexOf(node));
    else {
        selectionModel()->clearSelection();
        // Clearing the selection leaves the current row where it was; the keyboard would go on
        // from there, so it is cleared too.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_syncing = false;
}

void TreeView::setDropHighlight(Node* node) {
    m_dropHighlight = node && node->m_tree == this ? node : nullptr;
    viewport()->update();
}

Node* TreeView::HitTest(double xTwips, double yTwips) const {
    if (m_suspended) return nullptr;
    const QPoint p(platform::ui::Twips::toPxX(xTwips, this), platform::ui::Twips::toPxY(yTwips, this));
    return nodeOf(indexAt(p));
}

void TreeView::StartLabelEdit() {
    if (!m_selected || m_suspended) return;
    bool cancel = false;
    emit BeforeLabelEdit(cancel);
    if (cancel) return;
    // This trigger value forces the editor open although the view's own triggers are off. The
    // result arrives in the delegate, which raises AfterLabelEdit.
    edit(indexOf(m_selected), QAbstractItemView::AllEditTriggers, nullptr);
}

// Turning redraw off opens a model reset and leaves it open, so nodes can be added, moved and
// removed without a notice for each. Further calls with false do nothing, so the calls do not
// nest: one call with true ends it.
void TreeView::SetRedraw(bool redraw) {
    if (!redraw) {
        if (m_suspended) return;
        setUpdatesEnabled(false);
        m_model->beginResetModel();
        m_suspended = true;
        return;
    }
    if (m_suspended) {
        // Cleared first, because indexOf gives no valid index while it is set and applyViewState
        // would restore nothing.
        m_suspended = false;
        m_model->endResetModel();
        applyViewState();
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

void TreeView::applyExpanded(Node* node) {
    if (m_suspended) return;
    m_syncing = true;
    setExpanded(indexOf(node), node->m_expanded);
    m_syncing = false;
}

void TreeView::applyViewState() {
    m_syncing = true;
    // After a reset the view has all branches closed, so only open ones need a call. The flag
    // keeps these calls from raising Expand again.
    for (Node* n : m_nodes)
        if (n && n->m_expanded && !n->m_children.empty()) setExpanded(indexOf(n), true);
    if (m_selected) setCurrentIndex(indexOf(m_selected));
    m_syncing = false;
}

// Sorts one level only, not the grandchildren; a negative result puts the first node before the
// second, and nodes that compare equal keep their order.
void TreeView::SortChildren(Node* node, const std::function<int(const Node&, const Node&)>& compare) {
    std::vector<Node*>& list = siblingsOf(node);
    if (list.size() < 2) return;
    beginSort();
    std::stable_sort(list.begin(), list.end(), [&](const Node* a, const Node* b) { return compare(*a, *b) < 0; });
    endSort(list);
}

void TreeView::beginSort() {
    // Has to go out before the list changes order, so the view can save its state as persistent
    // indexes.
    if (!m_suspended) emit m_model->layoutAboutToBeChanged();
}

void TreeView::endSort(std::vector<Node*>& sorted) {
    renumber(sorted);
    if (m_suspended) return;
    const QModelIndexList persistent = m_model->persistentIndexList();
    // The saved indexes have the old rows but still carry the node's address, so each is rebuilt
    // from the node's new row; a node sorted from row 4 to 0 keeps its highlight and open branch.
    // The renumbering above must come first.
    for (const QModelIndex& old : persistent) {
        Node* n = TreeModel::node(old);
        m_model->changePersistentIndex(old, m_model->createIndex(n->m_row, old.column(), n));
    }
    emit m_model->layoutChanged();
}

void TreeView::ScrollLine(int direction) {
    QScrollBar* bar = verticalScrollBar();
    // Zero and positive directions scroll down; the bar itself stops at its ends.
    bar->setValue(bar->value() + (direction < 0 ? -bar->singleStep() : bar->singleStep()));
}

// The view has already opened the branch here, so only the node's flag and the event are left to
// do. Openings the code started are skipped, as Node::setExpanded raises their event.
void TreeView::onExpanded(const QModelIndex& index) {
    if (m_syncing) return;
    Node* n = nodeOf(index);
    if (!n || n->m_expanded) return;
    n->m_expanded = true;
    emit Expand(*n);
}

void TreeView::onCollapsed(const QModelIndex& index) {
    if (m_syncing) return;
    Node* n = nodeOf(index);
    if (!n || !n->m_expanded) return;
    n->m_expanded = false;
    if (m_selected && m_selected != n)
        for (Node* p = m_selected->m_parent; p; p = p->m_parent)
            if (p == n) {
                setSelectedItem(n);
                break;
            }
    emit Collapse(*n);
}

void TreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // Key moves in the view reach m_selected here. While the flag is set or a reset is open the
    // view's changes are its own bookkeeping and must not replace the chosen node.
    if (!m_syncing && !m_suspended) m_selected = nodeOf(current);
}

void TreeView::raiseNodeClickIfMoved(Node* before) {
    if (m_selected && m_selected != before) emit NodeClick(*m_selected);
}

void TreeView::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    emit MouseDown(platform::ui::vbButtonOf(e->button()), platform::ui::vbShiftOf(e->modifiers()),
                   platform::ui::Twips::fromPxX(p.x(), this), platform::ui::Twips::fromPxY(p.y(), this));
    // Taking the flag down here also stops the timer set in focusInEvent from raising GotFocus a
    // second time.
    if (std::exchange(m_focusAfterPress, false)) emit GotFocus();
    if (e->button() == Qt::RightButton) return;  // the right button leaves the selection alone
    const QModelIndex at = indexAt(p);
    // indexAt also answers for the indentation and the expander sign in front of a node,
    // visualRect does not, so a press there is not a press on the node.
    const bool onNode = at.isValid() && visualRect(at).contains(p);
    m_pressed = QPersistentModelIndex();
    if (onNode && e->button() == Qt::LeftButton) {
        Node* n = nodeOf(at);
        if (n && n->m_tree == this && n != m_selected) {
            // Another node is chosen when the button comes up over it; pressed to be dragged, it
            // is not (the drag loop takes the release). The view still takes the press (a
            // check box is ticked at the release), with the chosen node's highlight kept.
            m_pressed = at;
            Node* const chosen = m_selected;
            // Without the flag the view's press would choose the node through currentChanged. The
            // line after the press puts the highlight back, or clears it if nothing was chosen.
            m_syncing = true;
            QTreeView::mousePressEvent(e);
            m_syncing = false;
            setSelectedItem(chosen);
            return;
        }
    }
    QTreeView::mousePressEvent(e);
    // Reached for the node already chosen: its NodeClick comes with the press, and as m_pressed
    // stays empty the release raises no second one.
    if (onNode && e->button() == Qt::LeftButton) {
        Node* n = nodeOf(at);
        if (n && n->m_tree == this) emit NodeClick(*n);
    }
}

void TreeView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // The move is reported but not passed to the view, so dragging over the nodes does not select
    // them. It carries all buttons held, since no single button causes a move.
    emit MouseMove(platform::ui::vbButtonsOf(e->buttons()), platform::ui::vbShiftOf(e->modifiers()),
                   platform::ui::Twips::fromPxX(p.x(), this), platform::ui::Twips::fromPxY(p.y(), this));
}

void TreeView::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton && m_pressed.isValid()) {
        const QModelIndex at = indexAt(p);
        // Emptied before NodeClick goes out, so a handler finds no press pending. The index is
        // persistent because rows may shift between press and release. Only a release over the
        // pressed node itself chooses it.
        const QModelIndex pressed = std::exchange(m_pressed, QPersistentModelIndex());
        Node* n = at.isValid() && at == pressed && visualRect(at).contains(p) ? nodeOf(at) : nullptr;
        if (n && n->m_tree == this) {
            setSelectedItem(n);
            emit NodeClick(*n);
        }
    }
    m_pressed = QPersistentModelIndex();
    // The view did not get the right button's press, so it does not get the release either.
    if (e->button() != Qt::RightButton) QTreeView::mouseReleaseEvent(e);
    emit MouseUp(platform::ui::vbButtonOf(e->button()), platform::ui::vbShiftOf(e->modifiers()),
                 platform::ui::Twips::fromPxX(p.x(), this), platform::ui::Twips::fromPxY(p.y(), this));
}

void TreeView::dragEnterEvent(QDragEnterEvent* e) {
    if (auto drag = platform::ui::PayloadDragOf(*e, *this)) {
        drag->context.state = platform::ui::DragContext::Enter;
        e->acceptProposedAction();
        emit DragOver(drag->context);
    } else {
        e->ignore();
    }
}

void TreeView::dragMoveEvent(QDragMoveEvent* e) {
    if (auto drag = platform::ui::PayloadDragOf(*e, *this)) {
        // The highlight is read after this signal, so a DragOver handler that sets or clears it
        // decides whether this very move is accepted.
        emit DragOver(drag->context);
        // The drop-allowed picture only over a node that takes the drop.
        if (DropHighlight()) e->acceptProposedAction();
        else e->ignore();
    } else {
        e->ignore();
    }
}

void TreeView::dropEvent(QDropEvent* e) {
    if (auto drag = platform::ui::PayloadDragOf(*e, *this)) {
        e->acceptProposedAction();
        emit DragDrop(drag->context);
    } else {
        e->ignore();
    }
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* e) {
    // The view goes first, so a branch the double click opens has raised Expand before DblClick.
    QTreeView::mouseDoubleClickEvent(e);
    emit DblClick();
}

void TreeView::keyPressEvent(QKeyEvent* e) {
    platform::ui::KeyArgs key{platform::ui::vbKeyCode(e), platform::ui::vbShiftOf(e->modifiers())};
    emit KeyDown(key);
    // A handler swallows the key by setting its code to 0; accepting the event keeps it from going
    // on to the parent window. Any other change to the code has no effect, as the view gets the
    // original event.
    if (key.KeyCode == 0) {
        e->accept();
        return;
    }
    // Taken after KeyDown, so a selection the handler itself made does not count as a move by the
    // key.
    Node* before = m_selected;
    QTreeView::keyPressEvent(e);
    raiseNodeClickIfMoved(before);
}

void TreeView::focusInEvent(QFocusEvent* e) {
    QTreeView::focusInEvent(e);
    // The focus it had, back after a menu or another window: no new focus.
    const bool back = e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason;
    // The exchange stands first so that the flag is cleared whatever the reason of this focus is.
    if (std::exchange(m_focusAway, false) && back) return;
    // A press gives the focus before it is delivered; GotFocus follows MouseDown, so the press
    // can ask to keep the focus in the tree.
    if (e->reason() == Qt::MouseFocusReason) {
        m_focusAfterPress = true;
        // Raises GotFocus from the event loop if no press on the tree has done so by then. With
        // the tree as context the call is dropped when the tree is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (std::exchange(m_focusAfterPress, false)) emit GotFocus();
        });
        return;
    }
    emit GotFocus();
}

void TreeView::focusOutEvent(QFocusEvent* e) {
    QTreeView::focusOutEvent(e);
    // Set anew at each loss, so only the latest one decides whether the next focus counts as a
    // return.
    m_focusAway = e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason;
    emit LostFocus();
}

}  // namespace commoncontrols
