#include "editorcontrol/CCompletionList.h"

#include "editorcontrol/CKeyword.h"

#include <QApplication>
#include <QBitmap>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

namespace quilltext {

namespace {
// Rows sort by name without regard to case, as the list view of the keyword list does.
bool nameBefore(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}
class Item : public QTreeWidgetItem {
public:
    bool operator<(const QTreeWidgetItem& other) const override { return nameBefore(text(0), other.text(0)); }
};
}  // namespace

CCompletionList::CCompletionList(QWidget* owner, int maxRows) : QTreeWidget(owner), m_owner(owner), m_maxRows(maxRows) {
    setObjectName(QStringLiteral("CompletionList"));
    hide();
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Col1"), QStringLiteral("Col2")});
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::Box);
    setIconSize(QSize(16, 16));
    setFocusPolicy(Qt::NoFocus);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // A description column of width 0 takes no room.
    header()->setMinimumSectionSize(0);
    header()->setStretchLastSection(false);
    setColumnWidth(0, 0);
    setColumnWidth(1, 0);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    m_icons.push_back(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
}

void CCompletionList::ClearList() {
    for (const auto& pending : m_pending) delete pending.second;
    m_pending.clear();
    clear();
    m_keywords.clear();
    m_foldedNames.clear();
    m_count = 0;
    m_widestName = 0;
    m_widestDescription = 0;
    m_images = false;
}

void CCompletionList::AddItem(const QString& name, const QString& description,
                              const std::shared_ptr<CKeyword>& keyword, int image) {
    if (!m_foldedNames.insert(name.toCaseFolded()).second) return;
    auto* item = new Item;
    item->setText(0, name);
    item->setText(1, description);
    item->setSizeHint(0, QSize(0, kRowHeight));
    if (image >= 0) {
        m_images = true;
        if (image < static_cast<int>(m_icons.size())) item->setIcon(0, m_icons[image]);
    }
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(m_keywords.size()));
    m_keywords.push_back(keyword);
    if (m_filling) {
        m_pending.emplace_back(name, item);
    } else {
        if (!isSortingEnabled()) setSortingEnabled(true);
        addTopLevelItem(item);
    }
    m_widestName = std::max(m_widestName, widthOf(name));
    m_widestDescription = std::max(m_widestDescription, widthOf(description));
    ++m_count;
}

void CCompletionList::EndFill() {
    m_filling = false;
    if (m_pending.empty()) return;
    // Sorted once here rather than item by item as the view inserts them.
    std::sort(m_pending.begin(), m_pending.end(),
              [](const auto& a, const auto& b) { return nameBefore(a.first, b.first); });
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(m_pending.size()));
    for (const auto& pending : m_pending) items << pending.second;
    m_pending.clear();
    const bool merge = topLevelItemCount() > 0;
    setSortingEnabled(false);
    addTopLevelItems(items);
    header()->setSortIndicator(0, Qt::AscendingOrder);
    if (merge) setSortingEnabled(true);
}

int CCompletionList::widthOf(const QString& text) {
    if (text.isEmpty()) return 0;
    const auto it = m_widths.constFind(text);
    if (it != m_widths.constEnd()) return *it;
    const int w = QFontMetrics(font()).horizontalAdvance(text);
    m_widths.insert(text, w);
    return w;
}

void CCompletionList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) m_widths.clear();
    QTreeWidget::changeEvent(event);
}

int CCompletionList::AddImage(const QImage& bitmap, QRgb maskColor) {
    QPixmap pixmap = QPixmap::fromImage(bitmap.scaled(16, 16));
    pixmap.setMask(pixmap.createMaskFromColor(QColor(maskColor), Qt::MaskInColor));
    m_icons.emplace_back(pixmap);
    return static_cast<int>(m_icons.size()) - 1;
}

QRect CCompletionList::Placement(QPoint point, const QRect& clientRect, int lineHeight) const {
    const int left = clientRect.left();
    const int right = clientRect.left() + clientRect.width();
    const int top = clientRect.top();
    const int bottom = clientRect.top() + clientRect.height();
    int w = std::max(m_descriptions ? m_widestName + m_widestDescription + 56 : m_widestName + 44, neededWidth());
    int h = kRowHeight * std::min(m_count, m_maxRows);
    int x = point.x();
    if (x + w > right) {
        x = right - w;
        if (x < left) {
            w = right - left;
            h += 16;
            x = left;
        }
    }
    int y = point.y() + lineHeight;
    if (y + h > bottom) {
        const int below = bottom - y;
        const int above = point.y() - top;
        if (below < above) {
            y = std::max(point.y() - h, top);
            h = point.y() - y;
        } else {
            h = below;
        }
    }
    return QRect(x, y, w, h);
}

int CCompletionList::neededWidth() const {
    // The columns, the frame and, past the visible rows, the vertical scroll bar.
    int w = m_widestName + 28 + (m_descriptions ? m_widestDescription + 12 : 0) + 2 * frameWidth();
    if (m_count > m_maxRows) w += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return w;
}

void CCompletionList::Place(QPoint point, const QRect& clientRect, int lineHeight) {
    setGeometry(Placement(point, clientRect, lineHeight));
    update();
}

void CCompletionList::ShowList() {
    setColumnWidth(0, m_widestName + 28);
    setColumnWidth(1, m_descriptions ? m_widestDescription + 12 : 0);
    show();
    raise();
    m_visible = true;
}

void CCompletionList::HideList() {
    hide();
    m_visible = false;
}

void CCompletionList::SelectPrefix(const QString& prefix) {
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < topLevelItemCount() && !found; ++i)
        if (topLevelItem(i)->text(0).startsWith(prefix, Qt::CaseInsensitive)) found = topLevelItem(i);
    clearSelection();
    setCurrentItem(nullptr);
    if (found && found->text(0).toUpper().startsWith(prefix.toUpper())) {
        setCurrentItem(found);
        found->setSelected(true);
        scrollToItem(found);
    }
}

void CCompletionList::SelectFirst() {
    if (topLevelItemCount() == 0) return;
    setCurrentItem(topLevelItem(0));
    topLevelItem(0)->setSelected(true);
}

std::shared_ptr<CKeyword> CCompletionList::GetSelected(QString& name) const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    if (items.isEmpty()) {
        name.clear();
        return nullptr;
    }
    name = items.front()->text(0);
    return m_keywords[items.front()->data(0, Qt::UserRole).toULongLong()];
}

void CCompletionList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down: QTreeWidget::keyPressEvent(event); break;
        default: event->ignore();
    }
}

void CCompletionList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_owner) return;
    emit CharToOwner(13);  // a character, not a key: the owner raises no KeyDown for it
}

}  // namespace quilltext
