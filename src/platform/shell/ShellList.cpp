/*
 * Lists one folder in a QTreeWidget used as a flat table, where the row number is the public
 * index. Each change of folder or filter and each refresh rebuilds the rows from disk, so an index
 * holds only until the next of these. Path and folder flag are kept as data on column 0, and
 * lookups read them from there rather than from the shown text. Listeners of FolderChanged are
 * called after the rebuild and so see the new rows.
 */
#include "platform/shell/ShellList.h"
#include "platform/ui/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace platform::shell {

namespace {
constexpr int kPathRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

// Kilobytes are rounded up: 1024 bytes show as 1 KB, 1025 as 2 KB.
QString sizeText(qint64 bytes) {
    if (bytes < 1024) return QStringLiteral("%1 bytes").arg(bytes);
    return QStringLiteral("%1 KB").arg(QLocale::system().toString((bytes + 1023) / 1024));
}
}  // namespace

ShellList::ShellList(QWidget* parent) : QWidget(parent), m_items(new QTreeWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_items);
    m_items->setRootIsDecorated(false);
    m_items->setUniformRowHeights(true);
    m_items->setColumnCount(4);
    m_items->setHeaderLabels({tr("Name"), tr("Size"), tr("Type"), tr("Modified")});
    m_items->setSelectionMode(QAbstractItemView::SingleSelection);
    m_items->setAllColumnsShowFocus(true);
    setView(ListView::List);
    connect(m_items, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        // Current is null when the list loses its current item, as when it is emptied.
        if (current) emit ItemFocused(m_items->indexOfTopLevelItem(current));
    });
    connect(m_items, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* it, int) { itemActivated(it); });
}

void ShellList::setCurrentFolder(const QString& folder) {
    // An empty name means no folder and must be kept apart, since QDir would take it for the
    // working directory.
    const QString cleaned = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
    const bool changed = cleaned != m_folder;
    m_folder = cleaned;
    fill();
    // The rows are always rebuilt, but the signal goes out only for a different cleaned path:
    // "/usr/" after "/usr" is silent. This also ends the exchange with a bound combo or tree.
    if (changed) emit FolderChanged(m_folder);
}

void ShellList::Refresh() { fill(); }

void ShellList::setFileFilter(const QString& filter) {
    m_filter = filter;
    m_patterns.clear();
    // " *.txt ; *.cpp;" gives the two patterns *.txt and *.cpp, while FileFilter still returns the
    // text as given. A filter of blanks alone leaves no pattern and shows every file.
    for (const QString& part : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (!p.isEmpty()) m_patterns << p;
    }
    fill();
}

void ShellList::setMultiSelect(bool multiSelect) {
    m_multiSelect = multiSelect;
    m_items->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::SingleSelection);
}

void ShellList::setView(ListView view) {
    m_view = view;
    const bool details = view == ListView::Details;
    m_items->setHeaderHidden(!details);
    // The fill sets these columns in both views, so switching needs no new listing.
    for (int c = 1; c < 4; ++c) m_items->setColumnHidden(c, !details);
}

int ShellList::Count() const { return m_items->topLevelItemCount(); }

// Range check for the methods that take an index: it raises instead of returning null, so they use
// the result directly.
QTreeWidgetItem* ShellList::item(int index) const {
    if (index < 0 || index >= Count())
        throw platform::Error(35600, QStringLiteral("ShellList.ListItems"), QStringLiteral("Index out of bounds"));
    return m_items->topLevelItem(index);
}

QString ShellList::ItemPath(int index) const { return item(index)->data(0, kPathRole).toString(); }
bool ShellList::ItemIsFolder(int index) const { return item(index)->data(0, kFolderRole).toBool(); }
bool ShellList::ItemSelected(int index) const { return item(index)->isSelected(); }

void ShellList::setItemSelected(int index, bool selected) {
    QTreeWidgetItem* it = item(index);
    // The index is checked before this, so a bad one leaves the selection as it was. In single
    // mode the old choice is cleared first, leaving one item selected at most.
    if (selected && !m_multiSelect) m_items->clearSelection();
    it->setSelected(selected);
}

void ShellList::FocusItem(int index) {
    QTreeWidgetItem* it = item(index);
    // Setting the current item again raises no change signal from the tree, so ItemFocused is sent
    // by hand; otherwise the handler set up in the constructor sends it.
    if (m_items->currentItem() == it) {
        emit ItemFocused(index);
        return;
    }
    m_items->setCurrentItem(it);
}

// Compares cleaned paths letter for letter: "/usr/lib/" finds "/usr/lib", but a relative path
// finds nothing because the rows hold absolute ones.
int ShellList::IndexOf(const QString& path) const {
    const QString wanted = QDir::cleanPath(path);
    for (int i = 0; i < Count(); ++i)
        if (m_items->topLevelItem(i)->data(0, kPathRole).toString() == wanted) return i;
    return -1;
}

void ShellList::fill() {
    m_items->clear();
    if (m_folder.isEmpty()) return;
    QDir dir(m_folder);
    if (!dir.exists()) return;
    QList<QRegularExpression> patterns;
    for (const QString& p : m_patterns)
        patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                                       QRegularExpression::CaseInsensitiveOption);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    QFileIconProvider icons;
    QList<QTreeWidgetItem*> items;
    for (const QFileInfo& info : entries) {
        const bool folder = info.isDir();
        if (!folder && !patterns.isEmpty()) {
            bool matched = false;
            for (const auto& re : patterns)
                if (re.match(info.fileName()).hasMatch()) {
                    matched = true;
                    break;
                }
            if (!matched) continue;
        }
        auto* it = new QTreeWidgetItem;
        it->setText(0, info.fileName());
        it->setIcon(0, icons.icon(info));
        if (!folder) it->setText(1, sizeText(info.size()));
        it->setText(2, folder ? tr("Folder") : info.suffix().toUpper());
        it->setText(3, QLocale::system().toString(info.lastModified(), QLocale::ShortFormat));
        it->setData(0, kPathRole, QDir::cleanPath(info.absoluteFilePath()));
        it->setData(0, kFolderRole, folder);
        items << it;
    }
    // Rows go in the order of entries, which makes the sorted order the index order.
    m_items->addTopLevelItems(items);
}

void ShellList::itemActivated(QTreeWidgetItem* it) {
    if (!it || !it->data(0, kFolderRole).toBool()) return;
    // The path is taken out as a text of its own, because the refill deletes this item.
    setCurrentFolder(it->data(0, kPathRole).toString());
}

}  // namespace platform::shell
