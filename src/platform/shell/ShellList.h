#pragma once
// The shell file list: the folders and files of one folder, as a plain list or with details
// (size, type, date). Items are numbered from 0 in display order: folders first, then files,
// each by name regardless of case.
#include <QString>
#include <QStringList>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform::shell {

class ShellList : public QWidget {
    Q_OBJECT
public:
    enum class ListView { List = 0, Details = 1 };

    explicit ShellList(QWidget* parent = nullptr);

    // The folder shown; setting it lists that folder afresh (a folder that does not exist
    // shows an empty list and is kept as the current folder).
    QString CurrentFolder() const { return m_folder; }
    void setCurrentFolder(const QString& folder);
    // Lists the current folder again.
    void Refresh();

    // Patterns separated by ";", matched case-blind against file names (folders always show);
    // empty shows every file.
    QString FileFilter() const { return m_filter; }
    void setFileFilter(const QString& filter);

    bool MultiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool multiSelect);

    ListView View() const { return m_view; }
    void setView(ListView view);

    // ListItems: Count, and each item's full path, folder flag and selection (from 0).
    int Count() const;
    QString ItemPath(int index) const;
    bool ItemIsFolder(int index) const;
    bool ItemSelected(int index) const;
    void setItemSelected(int index, bool selected);
    // Makes the item the focused one, as the user moving to it does (raises ItemFocused).
    void FocusItem(int index);
    // The index of the item with that full path, -1 when the list has none.
    int IndexOf(const QString& path) const;

signals:
    // The user moved to an item (keyboard or mouse), or code focused one.
    void ItemFocused(int index);
    // The list shows another folder (a folder opened by a double-click, or set by code).
    void FolderChanged(const QString& folder);

private:
    void fill();
    QTreeWidgetItem* item(int index) const;
    void itemActivated(QTreeWidgetItem* it);

    QTreeWidget* m_items = nullptr;
    QString m_folder;
    QString m_filter;
    QStringList m_patterns;
    bool m_multiSelect = false;
    ListView m_view = ListView::List;
};

}  // namespace platform::shell
