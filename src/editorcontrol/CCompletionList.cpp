/*
 * Keeps the completion rows in one sorted vector, shows them through a two-column model and
 * selects the row that matches a typed prefix. Content arrives row by row through AddItem, or as a
 * batch between BeginFill and EndFill, which notes keyword sets first and makes rows of them only
 * when they differ from the last ones. An empty batch on a hidden list just raises m_emptied, so
 * itemCount, the width getters and the selection methods test that flag, and ShowList drops the
 * kept rows before the view appears. Widths are measured on demand for Placement and the columns.
 */
#include "editorcontrol/CCompletionList.h"

#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBitmap>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace quilltext {

namespace {
// Rows sort by name without regard to case, as the list view of the keyword list does; two
// names equal in that order are one name.
bool nameBefore(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

// The rows as the view reads them: the name and the description column, the row's image.
class CCompletionList::Model : public QAbstractItemModel {
public:
    // The list is the model's parent object and so deletes it; the rows stay in the list and are
    // read through the reference.
    explicit Model(CCompletionList& list) : QAbstractItemModel(&list), m_list(list) {}

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        if (parent.isValid() || row < 0 || row >= rows() || column < 0 || column > 1) return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    // The tree is flat: no row has a parent or children, so a valid parent has 0 rows and gets no
    // index.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows(); }
    int columnCount(const QModelIndex&) const override { return 2; }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const Row& row = m_list.m_rows[std::size_t(index.row())];
        switch (role) {
            case Qt::DisplayRole: return index.column() == 0 ? row.name : row.description;
            case Qt::DecorationRole:
                // An image number outside m_icons, such as -1, leaves the row without an icon.
                if (index.column() == 0 && row.image >= 0 && row.image < static_cast<int>(m_list.m_icons.size()))
                    return m_list.m_icons[std::size_t(row.image)];
                return {};
            // Only the height counts here: ShowList sets the column widths itself, and Placement
            // reckons with kRowHeight pixels a row.
            case Qt::SizeHintRole: return index.column() == 0 ? QVariant(QSize(0, kRowHeight)) : QVariant();
            default: return {};
        }
    }

    // The begin and end calls must enclose the change to m_rows, or the view's idea of the rows
    // falls out of step with the vector.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void beginInsert(int row) { beginInsertRows(QModelIndex(), row, row); }
    void endInsert() { endInsertRows(); }

private:
    int rows() const { return static_cast<int>(m_list.m_rows.size()); }

    CCompletionList& m_list;
};

CCompletionList::CCompletionList(QWidget* owner, int maxRows)
    : QTreeView(owner), m_owner(owner), m_maxRows(maxRows), m_model(new Model(*this)) {
    setObjectName(QStringLiteral("CompletionList"));
    hide();
    // The model comes before the column widths, since the header has no sections to resize until a
    // model supplies them.
    setModel(m_model);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFrameShape(QFrame::Box);
    setIconSize(QSize(16, 16));
    setFocusPolicy(Qt::NoFocus);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // A description column of width 0 takes no room.
    header()->setMinimumSectionSize(0);
    // Stretching, on by default in a tree view, would hand the description column the spare width
    // even when it is set to 0.
    header()->setStretchLastSection(false);
    setColumnWidth(0, 0);
    setColumnWidth(1, 0);
    m_icons.push_back(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
}

CCompletionList::~CCompletionList() = default;

// Forgets the sources along with the rows, so a later fill of the same sets builds them anew.
void CCompletionList::ClearList() {
    m_pending.clear();
    m_pendingSources.clear();
    m_pendingLoose = false;
    m_sources.clear();
    m_fromSources = false;
    m_emptied = false;
    replaceRows({});
}

void CCompletionList::AddItem(const QString& name, const QString& description,
                              const std::shared_ptr<CKeyword>& keyword, int image) {
    if (m_filling) {
        if (!m_pendingLoose) {
            // Rows in the order they came: the sets named so far give theirs first.
            m_pendingLoose = true;
            // Taken out before the loop: with m_pendingLoose set, AddKeywords no longer notes a
            // set but calls back into AddItem, which appends each keyword to m_pending. Sets A and
            // B followed by a single item give A's rows, B's rows, then the item.
            const auto sources = std::move(m_pendingSources);
            m_pendingSources.clear();
            for (const Source& s : sources) AddKeywords(*s.set);
        }
        m_pending.push_back({name, description, keyword, image});
        return;
    }
    if (m_emptied) dropKeptRows();
    // The binary search relies on the rows being sorted by nameBefore, and finds both the place
    // and a possible duplicate: with "Alpha" and "gamma" listed, "BETA" goes in at row 1 and
    // "ALPHA" adds nothing.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), name,
                                     [](const Row& row, const QString& n) { return nameBefore(row.name, n); });
    if (at != m_rows.end() && sameName(at->name, name)) return;
    const int row = static_cast<int>(at - m_rows.begin());
    m_model->beginInsert(row);
    m_rows.insert(at, {name, description, keyword, image});
    m_model->endInsert();
    // The rows are no longer what the sets alone would give, so the next fill must not keep them.
    // A duplicate has returned above and leaves the sources valid.
    m_fromSources = false;
    m_sources.clear();
    if (image >= 0) m_images = true;
    m_measured = false;
}

void CCompletionList::AddKeywords(const CKeywordSet& set) {
    // Only the set's address and revision are noted here; its keywords are read later, so the set
    // must live until EndFill.
    if (m_filling && !m_pendingLoose) {
        m_pendingSources.push_back({&set, set.revision()});
        return;
    }
    const int icon = set.IconID();
    const int required = set.RequiredIconID();
    for (const auto& k : set.keywords()) AddItem(k->Name(), k->Description(), k, k->Required() ? required : icon);
}

void CCompletionList::BeginFill() {
    m_filling = true;
    m_pending.clear();
    m_pendingSources.clear();
    m_pendingLoose = false;
}

// Ends in one of three ways: the old rows are kept for equal sources, hidden behind m_emptied for
// an empty fill, or replaced by newly sorted ones.
void CCompletionList::EndFill() {
    m_filling = false;
    // Address, revision and order of the sets must all agree. Order matters because, of two equal
    // names, the one from the earlier set is kept.
    if (!m_pendingLoose && m_fromSources && m_pendingSources == m_sources) {
        // The same sets as they stood: the rows stay, nothing chosen, the first row on top.
        m_pendingSources.clear();
        m_emptied = false;
        selectionModel()->clear();
        scrollToTop();
        return;
    }
    // m_sources stays as it is, which lets the next fill compare against it. A visible list takes
    // the full path below, since kept rows would still be on screen.
    if (!m_pendingLoose && m_pendingSources.empty() && !m_visible) {
        // Nothing offered here (a place the caret passes on its way to a tag): the list is
        // empty, and the hidden view keeps the rows for the next place that offers them.
        m_emptied = true;
        selectionModel()->clear();
        return;
    }
    std::vector<Row> rows = std::move(m_pending);
    m_pending.clear();
    const bool fromSources = !m_pendingLoose;
    std::vector<Source> sources = std::move(m_pendingSources);
    m_pendingSources.clear();
    m_pendingLoose = false;
    if (fromSources) {
        std::size_t count = 0;
        for (const Source& s : sources) count += s.set->keywords().size();
        rows.reserve(count);
        for (const Source& s : sources) {
            const int icon = s.set->IconID();
            const int required = s.set->RequiredIconID();
            for (const auto& k : s.set->keywords())
                rows.push_back({k->Name(), k->Description(), k, k->Required() ? required : icon});
        }
    }
    sortAndFold(rows);
    m_emptied = false;
    replaceRows(std::move(rows));
    m_sources = fromSources ? std::move(sources) : std::vector<Source>();
    m_fromSources = fromSources;
}

void CCompletionList::sortAndFold(std::vector<Row>& rows) {
    // Stable: of names equal without regard to case the first added stays.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return nameBefore(a.name, b.name); });
    rows.erase(std::unique(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return sameName(a.name, b.name); }),
               rows.end());
}

// Every whole change of content passes here, so the image flag and the measured widths cannot
// outlive the rows they were taken from.
void CCompletionList::replaceRows(std::vector<Row> rows) {
    m_model->beginReset();
    m_rows = std::move(rows);
    m_model->endReset();
    m_images = std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.image >= 0; });
    m_measured = false;
}

void CCompletionList::dropKeptRows() {
    m_emptied = false;
    m_sources.clear();
    m_fromSources = false;
    replaceRows({});
}

// Runs at the first question after a change of rows or font; with no rows both widths come out as
// 0.
void CCompletionList::measure() const {
    if (m_measured) return;
    m_widestName = 0;
    m_widestDescription = 0;
    for (const Row& row : m_rows) {
        m_widestName = std::max(m_widestName, widthOf(row.name));
        m_widestDescription = std::max(m_widestDescription, widthOf(row.description));
    }
    m_measured = true;
}

int CCompletionList::widestName() const {
    if (m_emptied) return 0;
    measure();
    return m_widestName;
}

int CCompletionList::widestDescription() const {
    if (m_emptied) return 0;
    measure();
    return m_widestDescription;
}

int CCompletionList::widthOf(const QString& text) const {
    if (text.isEmpty()) return 0;
    // The cache is keyed by text and outlives the rows, so measuring again after one added item is
    // mostly lookups.
    const auto it = m_widths.constFind(text);
    if (it != m_widths.constEnd()) return *it;
    const int w = QFontMetrics(font()).horizontalAdvance(text);
    m_widths.insert(text, w);
    return w;
}

void CCompletionList::changeEvent(QEvent* event) {
    // Cached widths belong to the old font. The columns themselves keep their size until the next
    // ShowList.
    if (event->type() == QEvent::FontChange) {
        m_widths.clear();
        m_measured = false;
    }
    QTreeView::changeEvent(event);
}

// The bitmap is stretched to 16 by 16 without regard to its proportions, and pixels of maskColor
// become transparent. The result is the image number for AddItem; the first added image gets 1, as
// the constructor has taken 0.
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
    // The fixed margins are a minimum; neededWidth wins where the scroll bar or a thick frame asks
    // for more.
    int w = std::max(m_descriptions ? widestName() + widestDescription() + 56 : widestName() + 44, neededWidth());
    int h = kRowHeight * std::min(itemCount(), m_maxRows);
    int x = point.x();
    if (x + w > right) {
        // Past the right edge the list moves left. If it is wider than the client area it takes
        // the full width instead and grows by 16 pixels in height.
        x = right - w;
        if (x < left) {
            w = right - left;
            h += 16;
            x = left;
        }
    }
    int y = point.y() + lineHeight;
    if (y + h > bottom) {
        // The roomier side of the line wins, and the height is cut to fit. With top 0, bottom 200,
        // a caret line at 100 of height 16 and h 136, there are 84 pixels below and 100 above, so
        // the list runs from 0 to 100.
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
    int w = widestName() + 28 + (m_descriptions ? widestDescription() + 12 : 0) + 2 * frameWidth();
    // With a widest name of 100, no descriptions, a frame of 1 and a scroll bar of 17, nine rows
    // at a limit of eight need 147 pixels, more than the 144 Placement would otherwise give.
    if (itemCount() > m_maxRows) w += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return w;
}

void CCompletionList::Place(QPoint point, const QRect& clientRect, int lineHeight) {
    setGeometry(Placement(point, clientRect, lineHeight));
    update();
}

void CCompletionList::ShowList() {
    // Must precede show(), or the rows of the last content would appear in a list that counts as
    // empty.
    if (m_emptied) dropKeptRows();
    setColumnWidth(0, widestName() + 28);
    setColumnWidth(1, m_descriptions ? widestDescription() + 12 : 0);
    show();
    raise();
    m_visible = true;
}

void CCompletionList::HideList() {
    hide();
    m_visible = false;
}

void CCompletionList::SelectPrefix(const QString& prefix) {
    // The rows that start with the prefix, in any case, follow one another from the first
    // row not before it.
    selectionModel()->clear();
    if (m_emptied) return;
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), prefix,
                                     [](const Row& row, const QString& p) { return nameBefore(row.name, p); });
    // The search only yields the first name not before the prefix, which need not start with it:
    // "c" among "alpha" and "delta" lands on "delta" and selects nothing. An empty prefix selects
    // the first row.
    if (at == m_rows.end() || !at->name.startsWith(prefix, Qt::CaseInsensitive) ||
        !at->name.toUpper().startsWith(prefix.toUpper()))
        return;
    const QModelIndex index = m_model->index(static_cast<int>(at - m_rows.begin()), 0, QModelIndex());
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void CCompletionList::SelectFirst() {
    if (itemCount() == 0) return;
    selectionModel()->setCurrentIndex(m_model->index(0, 0, QModelIndex()),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Reads the selection, not the current index. With nothing selected the name is cleared and the
// result is null.
std::shared_ptr<CKeyword> CCompletionList::GetSelected(QString& name) const {
    const QItemSelection selection = selectionModel()->selection();
    if (m_emptied || selection.isEmpty()) {
        name.clear();
        return nullptr;
    }
    const Row& row = m_rows[std::size_t(selection.first().top())];
    name = row.name;
    return row.keyword;
}

int CCompletionList::currentRow() const {
    const QModelIndex index = currentIndex();
    return index.isValid() && !m_emptied ? index.row() : -1;
}

QRect CCompletionList::rowRect(int row) const { return visualRect(m_model->index(row, 0, QModelIndex())); }

// Only the four moving keys act on the list; an ignored event goes on to the parent widget.
void CCompletionList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down: QTreeView::keyPressEvent(event); break;
        default: event->ignore();
    }
}

void CCompletionList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_owner) return;
    emit CharToOwner(13);  // a character, not a key: the owner raises no KeyDown for it
}

}  // namespace quilltext
