#pragma once
// The common controls' list view in report view: keyed items with a caption, sub-items
// for the further columns, a small picture of an attached image list, a tag and a check
// box; column headers with widths in twips; single or multiple selection. Selecting from
// code raises no ItemClick.
#include <QHash>
#include <QString>
#include <QTreeWidget>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Keys.h"

namespace commoncontrols {

class ImageList;
class ListView;

class ListItem : public QTreeWidgetItem {
public:
    const QString& Key() const { return m_key; }
    // A key another item holds raises 35602.
    void setKey(const QString& key);
    QString Text() const { return text(0); }
    void setText(const QString& text) { QTreeWidgetItem::setText(0, text); }
    // Sub-item i (from 1) is column i + 1.
    QString SubItems(int i) const { return text(i); }
    void setSubItems(int i, const QString& text) { QTreeWidgetItem::setText(i, text); }
    const QVariant& Tag() const { return m_tag; }
    void setTag(const QVariant& tag) { m_tag = tag; }
    bool Selected() const { return isSelected(); }
    void setSelected(bool selected) { QTreeWidgetItem::setSelected(selected); }
    bool Checked() const { return checkState(0) == Qt::Checked; }
    void setChecked(bool checked) { setCheckState(0, checked ? Qt::Checked : Qt::Unchecked); }
    const QString& SmallIcon() const { return m_smallIcon; }
    // A key the attached image list lacks raises 35601; the empty key shows no picture.
    void setSmallIcon(const QString& key);
    std::uint32_t ForeColor() const { return m_foreColor; }
    void setForeColor(std::uint32_t color);
    void EnsureVisible();
    // Place in the list, from 1.
    int Index() const;

    ListItem(ListView* list, QString key);

private:
    friend class ListView;
    ListView* m_list;
    QString m_key;
    QString m_smallIcon;
    QVariant m_tag;
    std::uint32_t m_foreColor = 0x80000008u;
};

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    void setSmallIcons(ImageList* images) { m_images = images; }
    ImageList* smallIcons() const { return m_images; }

    // ColumnHeaders.Add (appended), Count, Clear; width in twips.
    void AddColumnHeader(const QString& text, double widthTwips);
    int ColumnHeaderCount() const { return m_columns; }
    void ClearColumnHeaders();
    double ColumnWidth(int i) const;  // i from 1, in twips

    // ListItems.Add: index 0 appends, else the item goes at that place (from 1); duplicate
    // key 35602, an unknown picture 35601.
    ListItem* Add(int index, const QString& key, const QString& text, const QString& smallIcon = QString());
    // Filling the list with many items at its end in one step: each item is made with Add's
    // checks but not yet listed (MakeItem), its sub-items and tag are set, and then the list
    // takes them all at once (AddItems), laying itself out once. A key that two of them, or
    // one of them and a listed item, share raises 35602 and adds none.
    ListItem* MakeItem(const QString& key, const QString& text, const QString& smallIcon = QString());
    void AddItems(std::vector<std::unique_ptr<ListItem>> items);
    // ListItems(key) (35601 when missing), ListItems(i) from 1 (35600 outside).
    ListItem* Items(const QString& key) const;
    ListItem* Items(int index) const;
    ListItem* find(const QString& key) const;
    int Count() const { return topLevelItemCount(); }
    void Remove(int index);
    void Remove(const QString& key);
    void Clear();

    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void setMultiSelect(bool on);
    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);
    bool LabelEdit() const { return m_labelEdit; }
    void setLabelEdit(bool on) { m_labelEdit = on; }
    // Case-insensitive sort by the first column.
    bool Sorted() const { return m_sorted; }
    void setSorted(bool on);

    // The focused item; setting it raises no ItemClick.
    ListItem* SelectedItem() const;
    void setSelectedItem(ListItem* item);
    // The selected items in list order.
    std::vector<ListItem*> selectedListItems() const;
    ListItem* HitTest(double xTwips, double yTwips) const;

signals:
    void ItemClick(commoncontrols::ListItem& item);
    void ItemCheck(commoncontrols::ListItem& item);
    void ColumnClick(int column);
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();
    void KeyDown(platform::ui::KeyArgs& key);
    // Button 1 left, 2 right, 4 middle; coordinates in twips.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class ListItem;
    void checkImage(const QString& key) const;
    void updateHeaders();

    ImageList* m_images = nullptr;
    QHash<QString, ListItem*> m_byKey;
    QStringList m_headers;
    int m_columns = 0;
    bool m_checkboxes = false;
    bool m_labelEdit = false;
    bool m_sorted = false;
    bool m_settingCheck = false;
    // The focus went to a pop-up menu or another window.
    bool m_focusAway = false;
};

}  // namespace commoncontrols
