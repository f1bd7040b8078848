/*
 * Presents a QTreeWidget as a flat list of ListItem rows with optional keys, and turns Qt's mouse,
 * key and focus events into signals with positions in twips. Rows are completed in MakeItem before
 * Add or AddItems hands them to the widget, which then owns them. The hash m_byKey holds plain
 * pointers to the same rows, so whatever removes a row or changes its key must update the hash as
 * well. Indexes given to callers start at 1, those of the widget at 0.
 */
#include "platform/commoncontrols/ListView.h"

#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

namespace commoncontrols {

using platform::Error;
namespace err = platform::err;

namespace {
const QString kSource = QStringLiteral("ListView.ListItems");
}  // namespace

ListItem::ListItem(ListView* list, QString key) : m_list(list), m_key(std::move(key)) {}

void ListItem::setSmallIcon(const QString& key) {
    // Comes first so that an unknown key raises before the item has changed.
    if (m_list) m_list->checkImage(key);
    if (key.isEmpty() && m_smallIcon.isEmpty()) return;  // no picture before or after
    m_smallIcon = key;
    // Without an image list the key is still remembered, but no picture shows.
    if (key.isEmpty() || !m_list || !m_list->m_images)
        setIcon(0, QIcon());
    else
        setIcon(0, m_list->m_images->Icon(key));
}

void ListItem::setForeColor(std::uint32_t color) {
    m_foreColor = color;
    const QColor c = platform::ui::oleToQColor(color, m_list ? m_list->palette() : QPalette());
    // An item with no column data yet reports no columns; the minimum of 1 still colours its first
    // one.
    for (int i = 0; i < std::max(1, columnCount()); ++i) setForeground(i, c);
}

void ListItem::EnsureVisible() {
    if (m_list) m_list->scrollToItem(this);
}

// An item the widget does not hold is found at -1, which makes its index 0.
int ListItem::Index() const { return m_list ? m_list->indexOfTopLevelItem(const_cast<ListItem*>(this)) + 1 : 0; }

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setColumnCount(1);
    setHeaderLabels({QString()});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) { emit ColumnClick(section + 1); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // The widget reports changes of any item data, so other columns and lists without check
        // boxes are filtered out, and m_settingCheck silences the changes setCheckboxes makes
        // itself.
        if (m_settingCheck || column != 0 || !m_checkboxes) return;
        if (auto* li = dynamic_cast<ListItem*>(item)) emit ItemCheck(*li);
    });
}

// An empty key means no picture and passes, as does any key while no image list is set.
void ListView::checkImage(const QString& key) const {
    if (!key.isEmpty() && m_images && !m_images->contains(key))
        throw Error(err::ElementNotFound, QStringLiteral("ImageList.ListImages"), QStringLiteral("Element not found"));
}

void ListView::updateHeaders() {
    // One blank column stays when there are no headers, so the rows still have a place for their
    // text.
    setColumnCount(std::max(1, m_columns));
    setHeaderLabels(m_headers.isEmpty() ? QStringList{QString()} : m_headers);
}

void ListView::AddColumnHeader(const QString& text, double widthTwips) {
    m_headers << text;
    ++m_columns;
    updateHeaders();
    // Has to follow updateHeaders, since the column must exist before it can take a width.
    setColumnWidth(m_columns - 1, platform::ui::Twips::toPxX(widthTwips, this));
}

void ListView::ClearColumnHeaders() {
    m_headers.clear();
    m_columns = 0;
    updateHeaders();
}

double ListView::ColumnWidth(int i) const {
    if (i < 1 || i > m_columns) throw Error(err::IndexOutOfBounds, QStringLiteral("ListView.ColumnHeaders"),
                                            QStringLiteral("Index out of bounds"));
    // Read from the widget, so a column the user has dragged gives its present width.
    return platform::ui::Twips::fromPxX(columnWidth(i - 1), this);
}

// Makes a row without listing it: neither the widget nor m_byKey knows it until Add or AddItems
// takes it. Two rows made in advance can therefore carry the same key, which AddItems detects.
ListItem* ListView::MakeItem(const QString& key, const QString& text, const QString& smallIcon) {
    if (!key.isEmpty() && m_byKey.contains(key))
        throw Error(err::KeyNotUnique, kSource, QStringLiteral("Key is not unique in collection"));
    if (!key.isEmpty() && key.front().isDigit()) throw Error(err::InvalidKey, kSource, QStringLiteral("Invalid key"));
    // Checked before the item exists, so that the same check inside setSmallIcon passes and no
    // exception loses the bare pointer.
    checkImage(smallIcon);
    // Made whole before the list holds it: changes to an item the view does not show yet
    // announce nothing.
    auto* item = new ListItem(this, key);
    item->setFlags(item->flags() | Qt::ItemNeverHasChildren);
    item->QTreeWidgetItem::setText(0, text);
    // A row shows a box only once it has a check state, so it is given one even though it starts
    // unchecked.
    if (m_checkboxes) item->setCheckState(0, Qt::Unchecked);
    item->setSmallIcon(smallIcon);
    return item;
}

ListItem* ListView::Add(int index, const QString& key, const QString& text, const QString& smallIcon) {
    // Owned here until the index has been checked, so a bad index frees the row again.
    std::unique_ptr<ListItem> made(MakeItem(key, text, smallIcon));
    if (index < 0 || index > Count() + 1)
        throw Error(err::IndexOutOfBounds, kSource, QStringLiteral("Index out of bounds"));
    ListItem* item = made.release();
    // Both 0 and Count() + 1 append. With three rows, 2 inserts at the widget's position 1, 4
    // appends and 5 raises.
    if (index == 0 || index == Count() + 1)
        addTopLevelItem(item);
    else
        insertTopLevelItem(index - 1, item);
    if (!key.isEmpty()) m_byKey.insert(key, item);
    return item;
}

void ListView::AddItems(std::vector<std::unique_ptr<ListItem>> items) {
    // The keys go straight into the list's index; a key met before takes out again the ones
    // this call put in, and adds none.
    m_byKey.reserve(m_byKey.size() + qsizetype(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const QString& key = items[i]->Key();
        if (key.isEmpty()) continue;
        if (m_byKey.contains(key)) {
            // Each key before i was absent when this call inserted it, so rows already listed keep
            // theirs. For new keys a, b, a the third row takes out a and b, and the vector frees
            // all three rows.
            for (size_t j = 0; j < i; ++j)
                if (!items[j]->Key().isEmpty()) m_byKey.remove(items[j]->Key());
            throw Error(err::KeyNotUnique, kSource, QStringLiteral("Key is not unique in collection"));
        }
        m_byKey.insert(key, items[i].get());
    }
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(items.size()));
    // Ownership is released only now that no key can fail, and the widget receives the rows in one
    // insertion.
    for (auto& item : items) rows << item.release();
    addTopLevelItems(rows);
}

void ListItem::setKey(const QString& key) {
    // Needed before the duplicate check, which would otherwise find the item itself.
    if (key == m_key) return;
    if (!key.isEmpty() && m_list->m_byKey.contains(key))
        throw Error(err::KeyNotUnique, QStringLiteral("ListItem.Key"), QStringLiteral("Key is not unique in collection"));
    // The old entry goes before m_key changes, or the hash would keep the row under a key it no
    // longer has. An empty new key leaves the row listed but unindexed.
    if (!m_key.isEmpty()) m_list->m_byKey.remove(m_key);
    m_key = key;
    if (!key.isEmpty()) m_list->m_byKey.insert(key, this);
}

ListItem* ListView::find(const QString& key) const { return key.isEmpty() ? nullptr : m_byKey.value(key, nullptr); }

ListItem* ListView::Items(const QString& key) const {
    ListItem* item = find(key);
    if (!item) throw Error(err::ElementNotFound, kSource, QStringLiteral("Element not found"));
    return item;
}

ListItem* ListView::Items(int index) const {
    if (index < 1 || index > Count()) throw Error(err::IndexOutOfBounds, kSource, QStringLiteral("Index out of bounds"));
    // The cast relies on the rows being ListItems, the only kind Add and AddItems insert.
    return static_cast<ListItem*>(topLevelItem(index - 1));
}

void ListView::Remove(int index) {
    ListItem* item = Items(index);
    // Dropped while the item is alive to supply its key; left in, the entry would point to a
    // deleted row. The widget gives up ownership in takeTopLevelItem, hence the delete.
    m_byKey.remove(item->m_key);
    delete takeTopLevelItem(index - 1);
}

void ListView::Remove(const QString& key) { Remove(Items(key)->Index()); }

void ListView::Clear() {
    // Emptied first, so that no lookup made while the widget deletes its rows can reach one of
    // them.
    m_byKey.clear();
    clear();
}

void ListView::setMultiSelect(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::setCheckboxes(bool on) {
    m_checkboxes = on;
    m_settingCheck = true;
    for (int i = 0; i < Count(); ++i) {
        // Switching on resets each row to unchecked. Switching off clears the role altogether,
        // because an unchecked state would still draw an empty box.
        if (on)
            topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        else
            topLevelItem(i)->setData(0, Qt::CheckStateRole, QVariant());
    }
    m_settingCheck = false;
}

void ListView::setSorted(bool on) {
    m_sorted = on;
    if (on) {
        // The widget's own sorting stays off, so a header click only emits ColumnClick; the rows
        // present are sorted once by their first column. Switching off leaves them as they stand.
        setSortingEnabled(false);
        sortItems(0, Qt::AscendingOrder);
    }
}

// This is the current row, the one with the keyboard position; with multiple selection,
// selectedListItems gives the whole set from top to bottom.
ListItem* ListView::SelectedItem() const { return static_cast<ListItem*>(currentItem()); }

void ListView::setSelectedItem(ListItem* item) {
    if (!item) {
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(item);
}

std::vector<ListItem*> ListView::selectedListItems() const {
    std::vector<ListItem*> out;
    for (int i = 0; i < Count(); ++i)
        if (topLevelItem(i)->isSelected()) out.push_back(static_cast<ListItem*>(topLevelItem(i)));
    return out;
}

ListItem* ListView::HitTest(double xTwips, double yTwips) const {
    const QPoint p(platform::ui::Twips::toPxX(xTwips, this), platform::ui::Twips::toPxY(yTwips, this));
    return static_cast<ListItem*>(itemAt(p));
}

void ListView::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Emitted before the widget handles the press, so a handler still sees the old selection.
    emit MouseDown(platform::ui::vbButtonOf(e->button()), platform::ui::vbShiftOf(e->modifiers()),
                   platform::ui::Twips::fromPxX(p.x(), this), platform::ui::Twips::fromPxY(p.y(), this));
    QTreeWidget::mousePressEvent(e);
    // The row is looked up after the press has been handled, so ItemClick finds the selection up
    // to date and no pointer from before the handlers ran is used.
    if (auto* item = static_cast<ListItem*>(itemAt(p)); item && e->button() == Qt::LeftButton) emit ItemClick(*item);
}

void ListView::mouseMoveEvent(QMouseEvent* e) {
    // The base class is not called, so its own drag handling does not run.
    const QPoint p = e->position().toPoint();
    emit MouseMove(platform::ui::vbButtonsOf(e->buttons()), platform::ui::vbShiftOf(e->modifiers()),
                   platform::ui::Twips::fromPxX(p.x(), this), platform::ui::Twips::fromPxY(p.y(), this));
}

void ListView::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    QTreeWidget::mouseReleaseEvent(e);
    emit MouseUp(platform::ui::vbButtonOf(e->button()), platform::ui::vbShiftOf(e->modifiers()),
                 platform::ui::Twips::fromPxX(p.x(), this), platform::ui::Twips::fromPxY(p.y(), this));
    // Follows MouseUp, for the left button alone, and also comes when the pointer is over no row.
    if (e->button() == Qt::LeftButton) emit Click();
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
    QTreeWidget::mouseDoubleClickEvent(e);
    emit DblClick();
}

void ListView::keyPressEvent(QKeyEvent* e) {
    platform::ui::KeyArgs key{platform::ui::vbKeyCode(e), platform::ui::vbShiftOf(e->modifiers())};
    emit KeyDown(key);
    // A KeyDown handler swallows the key by setting KeyCode to 0; the widget then never sees it.
    if (key.KeyCode == 0) {
        e->accept();
        return;
    }
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(e);
    // Moving to another row by keyboard counts as a click on it; a key that leaves the current row
    // unchanged emits nothing.
    if (currentItem() && currentItem() != before) emit ItemClick(*static_cast<ListItem*>(currentItem()));
}

void ListView::focusInEvent(QFocusEvent* e) {
    QTreeWidget::focusInEvent(e);
    // The focus it had, back after a pop-up menu or another window: no new focus, so what the
    // menu's entry runs finds the list as the menu found it.
    const bool back = e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason;
    // The exchange clears the flag whatever the reason, so it covers one return only. Focus lost
    // to a pop-up and regained from it emits no GotFocus; regained by Tab, it does.
    if (std::exchange(m_focusAway, false) && back) return;
    emit GotFocus();
}

void ListView::focusOutEvent(QFocusEvent* e) {
    QTreeWidget::focusOutEvent(e);
    // LostFocus is still emitted for a pop-up or another window; only the GotFocus on return is
    // held back.
    m_focusAway = e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason;
    emit LostFocus();
}

}  // namespace commoncontrols
