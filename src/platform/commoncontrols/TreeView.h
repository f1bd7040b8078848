#pragma once
// The common controls' tree view: nodes with keys, captions, pictures of an attached image
// list, tags, bold captions and colours. The node collection keeps insertion order (Index
// from 1) apart from the display order; a key index finds a node at once. Selecting a node
// from code raises no NodeClick. While drawing is switched off (SetRedraw False) nodes are
// added, moved and sorted without the view following each change. Nodes live in blocks of
// the tree's storage; a NodePtr holds its node's block, so a removed node stays readable.
#include "platform/ui/DragContext.h"
#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QString>
#include <QTreeView>
#include <QVarLengthArray>
#include <QStringView>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "platform/ui/Keys.h"

namespace commoncontrols {

class ImageList;
class TreeView;
class TreeModel;

class Node;
struct NodeBlock;
// A holder of a node: it keeps the node (with its key and caption) after its removal.
using NodePtr = std::shared_ptr<Node>;

// Relationship of Nodes.Add to its relative.
enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

// A node takes two cache lines, the first of them holding what the sorts and the walks over
// every node read: the caption, the picture, the children and the flags.
class alignas(64) Node {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A node removed from its tree raises 35605 on every member but Key and Text.
    const QString& Key() const { return m_key; }
    const QString& Text() const { return m_text; }
    void setText(const QString& text);
    const QString& Image() const { return *m_image; }
    // A key the attached image list lacks raises 35601; the empty key shows no picture.
    void setImage(const QString& key);
    const QString& ExpandedImage() const;
    void setExpandedImage(const QString& key);
    const QVariant& Tag() const;
    void setTag(const QVariant& tag);
    bool Bold() const { return m_bold; }
    void setBold(bool bold);
    // OLE colour; a node never coloured reports the tree's text colour (system colour 8).
    std::uint32_t ForeColor() const;
    void setForeColor(std::uint32_t color);
    bool Checked() const { return m_checked; }
    void setChecked(bool checked);
    bool Expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool Selected() const;
    void setSelected(bool selected);
    void EnsureVisible();

    Node* Parent() const;
    // Moves the node with its branch under another parent (null: a root); 35614 below itself.
    void setParent(Node* parent);
    Node* Child() const;
    Node* Next() const;
    Node* Previous() const;
    Node* FirstSibling() const;
    Node* LastSibling() const;
    Node* Root() const;
    int Children() const { return static_cast<int>(m_children.size()); }
    // The captions from the root down joined by the tree's PathSeparator.
    QString FullPath() const;
    // Place in the tree's node collection, from 1.
    int Index() const;
    TreeView* tree() const { return m_tree; }
    // The direct children in display order.
    const std::vector<Node*>& childNodes() const { return m_children; }

private:
    friend class TreeView;
    friend class TreeModel;
    friend struct NodeBlock;
    Node(TreeView* tree, NodeBlock* block, QString key, QString text, const QString* image);
    ~Node() = default;
    void checkAlive() const;
    // What few nodes carry, made on first use.
    struct Extra {
        QString expandedImage;
        QVariant tag;
    };
    Extra& extra();

    // The first line.
    QString m_text;
    const QString* m_image;  // one of the program's picture keys (TreeView::pictureKey)
    std::vector<Node*> m_children;
    int m_row = 0;  // place among its siblings
    bool m_coloured = false;
    bool m_bold = false;
    bool m_checked = false;
    bool m_expanded = false;
    // The second.
    QString m_key;
    TreeView* m_tree;
    NodeBlock* m_block;  // the storage the node lives in
    std::unique_ptr<Extra> m_extra;
    Node* m_parent = nullptr;   // null for a root
    std::uint32_t m_place = 0;  // place in the tree's list of nodes (holes counted)
    std::uint32_t m_foreColor = 0;
};

// The nodes by key without a copy of the keys: open addressing over the nodes' own keys. A
// slot is eight bytes (the node's place in the index's list of nodes and half of the key's
// hash), so the slots of a large tree stay few enough for the processor's cache. Keys that
// differ only in their last digit share a group of sixteen slots (see hashOf).
class NodeKeyIndex {
public:
    static std::size_t hashOf(QStringView key);
    Node* find(QStringView key, std::size_t hash) const;
    // The node that holds the key already, else the slot a new node of that key takes; room
    // for one more is made first.
    struct Probe {
        Node* found = nullptr;
        std::size_t slot = 0;
        std::size_t tableSize = 0;  // the size of the table it was found in
    };
    Probe probe(QStringView key, std::size_t hash);
    // The node's key is the probe's and not in the index; a slot taken or moved since the
    // probe is looked for again.
    void insertAt(const Probe& probe, Node* node, std::size_t hash);
    void remove(const Node* node);
    void clear();

private:
    // Empty: entry 0 and tag 0; removed: entry 0 and tag 1; else entry is the node's place in
    // m_entries plus one and tag the high half of its hash, never 0 or 1.
    struct Slot {
        std::uint32_t entry = 0;
        std::uint32_t tag = 0;
    };
    struct Entry {
        Node* node;  // null once removed
        std::size_t hash;
    };
    // Storage that starts on a cache line, so that a group of slots starts on one.
    template <typename T>
    struct LineAligned {
        using value_type = T;
        LineAligned() = default;
        template <typename U>
        LineAligned(const LineAligned<U>&) {}
        T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(64))); }
        void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t(64)); }
        friend bool operator==(const LineAligned&, const LineAligned&) { return true; }
    };
    static std::uint32_t tagOf(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32) | 2u; }
    void grow();
    void place(std::uint32_t entry);
    // The entry (its place plus one) goes into the slot.
    void take(std::size_t slot, std::uint32_t entry, std::size_t hash);
    std::vector<Slot, LineAligned<Slot>> m_slots;  // a power of two long, or empty
    std::vector<Entry> m_entries;   // in the order they came
    std::size_t m_filled = 0;       // slots in use or removed
};

class TreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    void setImageList(ImageList* images) {
        m_images = images;
        m_imageFound = QString();
    }
    ImageList* imageList() const { return m_images; }
    const QString& PathSeparator() const { return m_pathSeparator; }
    void setPathSeparator(const QString& sep) { m_pathSeparator = sep; }
    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);

    // Nodes.Add: relative by key ("" for none: a root) or by node; duplicate key 35602,
    // unknown relative 35601, a key starting with a digit 35603, an unknown picture 35601.
    NodePtr Add(const QString& relativeKey, int relationship, const QString& key, const QString& text,
                const QString& image = QString(), const QString& selectedImage = QString());
    NodePtr Add(Node* relative, int relationship, const QString& key, const QString& text,
                const QString& image = QString(), const QString& selectedImage = QString());
    // The same for a caller that keeps no hold on the node (a tree being filled): the node,
    // valid while it is in the tree. The texts are taken over, not shared.
    Node* addNode(Node* relative, int relationship, QString key, QString text, QString image = QString(),
                  const QString& selectedImage = QString());
    // Nodes(key) (35601 when missing), Nodes(i) from 1 (35600 outside).
    NodePtr Nodes(const QString& key) const;
    NodePtr Nodes(int index) const;
    // The node of the key, null when there is none.
    Node* find(const QString& key) const;
    int Count() const { return static_cast<int>(m_nodes.size() - m_holes); }
    // The nodes in the order of adding (Nodes(1) first).
    const std::vector<Node*>& allNodes() const {
        closeHoles();
        return m_nodes;
    }
    // Removes the node with its branch.
    void Remove(const QString& key);
    void Remove(int index);
    void Remove(Node* node);
    void Clear();
    // The roots in display order.
    std::vector<Node*> rootNodes() const { return m_roots; }

    Node* SelectedItem() const { return m_selected; }
    // Raises no NodeClick.
    void setSelectedItem(Node* node);
    Node* DropHighlight() const { return m_dropHighlight; }
    void setDropHighlight(Node* node);
    // The node at a point of the control, in twips; null when none.
    Node* HitTest(double xTwips, double yTwips) const;
    // Starts editing the selected node's caption (BeforeLabelEdit may refuse).
    void StartLabelEdit();

    // Drawing off and on; switching it on shows the tree as it now is.
    void SetRedraw(bool redraw);
    bool redrawOn() const { return !m_suspended; }
    // The selected node (TVGN_CARET).
    Node* SelectedNodeHandle() const { return m_selected; }
    // Stable sort of the node's direct children by compare (negative: first before second);
    // the selection stays.
    void SortChildren(Node* node, const std::function<int(const Node&, const Node&)>& compare);
    // The same by a key made once for each child: less orders two keys. Most parents have a
    // few dozen children at most: their keys stay on the stack and are put in order by
    // insertion (equal keys keep their order); more are merged.
    template <typename MakeKey, typename Less>
    void SortChildrenBy(Node* node, MakeKey&& makeKey, Less&& less) {
        std::vector<Node*>& list = siblingsOf(node);
        if (list.size() < 2) return;
        using Keyed = std::pair<decltype(makeKey(*list.front())), Node*>;
        constexpr qsizetype kInserted = 32;
        QVarLengthArray<Keyed, kInserted> keyed;
        keyed.reserve(static_cast<qsizetype>(list.size()));
        for (Node* n : list) keyed.push_back(Keyed(makeKey(*n), n));
        const auto before = [&](const Keyed& a, const Keyed& b) { return less(a.first, b.first); };
        if (keyed.size() <= kInserted) {
            for (qsizetype i = 1; i < keyed.size(); ++i) {
                Keyed moving = keyed[i];
                qsizetype j = i;
                for (; j > 0 && before(moving, keyed[j - 1]); --j) keyed[j] = keyed[j - 1];
                keyed[j] = moving;
            }
        } else {
            std::stable_sort(keyed.begin(), keyed.end(), before);
        }
        beginSort();
        for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[static_cast<qsizetype>(i)].second;
        endSort(list);
    }
    // One line up (-1) or down (1).
    void ScrollLine(int direction);

    QModelIndex indexOf(const Node* node) const;
    Node* nodeOf(const QModelIndex& index) const;

signals:
    void NodeClick(commoncontrols::Node& node);
    void Expand(commoncontrols::Node& node);
    void Collapse(commoncontrols::Node& node);
    void NodeCheck(commoncontrols::Node& node);
    void BeforeLabelEdit(bool& cancel);
    // newString has no value when the edit was left with Esc.
    void AfterLabelEdit(bool& cancel, std::optional<QString>& newString);
    void DblClick();
    void GotFocus();
    void LostFocus();
    void KeyDown(platform::ui::KeyArgs& key);
    // Button 1 left, 2 right, 4 middle; coordinates in twips.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    // A drag of the program's own nodes over the tree and dropped on it (another process's
    // payload is refused before these are raised).
    void DragOver(const platform::ui::DragContext& drag);
    void DragDrop(const platform::ui::DragContext& drag);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class Node;
    friend class TreeModel;
    friend class TreeDelegate;
    NodePtr holderOf(Node* node) const;
    void beginSort();
    void endSort(std::vector<Node*>& sorted);
    // Detaches every node from the tree and lets go of their storage.
    void releaseAll();
    // Takes the removed nodes' places out of the list of nodes, which then counts from 0 again.
    void closeHoles() const {
        if (m_holes) closeHolesNow();
    }
    void closeHolesNow() const;
    Node* insert(Node* relative, int relationship, QString key, QString text, QString image,
                 const QString& selectedImage);
    void checkImage(const QString& key) const;
    // The key's one copy for the nodes to point to, for the program's life: picture keys are
    // few (those of the image lists), and most nodes of a tree name the same few.
    const QString* pictureKey(const QString& key) const;
    void detach(Node* node);
    void collectBranch(Node* node, std::vector<Node*>& out) const;
    std::vector<Node*>& siblingsOf(Node* parent) { return parent ? parent->m_children : m_roots; }
    static void renumber(std::vector<Node*>& nodes, std::size_t from = 0);
    void nodeChanged(Node* node);
    void applyExpanded(Node* node);
    void applyViewState();
    void onExpanded(const QModelIndex& index);
    void onCollapsed(const QModelIndex& index);
    void raiseNodeClickIfMoved(Node* before);

    TreeModel* m_model;
    ImageList* m_images = nullptr;
    // The last picture key found in the list (which only grows): the same text again is not
    // looked up for every node added.
    mutable QString m_imageFound;
    // The picture keys met last, looked for by their texts' storage before the program's list.
    mutable std::array<const QString*, 8> m_pictureKeys{};
    mutable std::size_t m_pictureNext = 0;  // the place the next one takes
    mutable std::size_t m_pictureLast = 0;  // the place of the one met last
    QString m_pathSeparator = QStringLiteral("\\");
    bool m_checkboxes = false;
    // The nodes' storage, filled in order; a block held by a NodePtr outlives the tree's hold.
    std::vector<std::shared_ptr<NodeBlock>> m_blocks;
    // Insertion order. A removal leaves null in its nodes' places, taken out when the order
    // is next asked for or the holes are half the list, so a removal is not a walk of all nodes.
    mutable std::vector<Node*> m_nodes;
    mutable std::size_t m_holes = 0;
    NodeKeyIndex m_byKey;
    std::vector<Node*> m_roots;
    Node* m_selected = nullptr;
    Node* m_dropHighlight = nullptr;
    bool m_suspended = false;
    bool m_syncing = false;  // the view follows the nodes: its signals are not the user's
    // The focus a press gave, told after the press (the control's own order: MouseDown first).
    bool m_focusAfterPress = false;
    // A node pressed with the left button that is chosen when the button comes up over it: a
    // press that becomes a drag leaves the selection (and the object open) as it was.
    QPersistentModelIndex m_pressed;
    // The focus went to a menu or another window, and comes back as it was.
    bool m_focusAway = false;
};

}  // namespace commoncontrols
