#pragma once
// A list box or combo box as the list fillers see it: add an entry, learn its index, give
// it a number that identifies it.
#include <QString>

class QComboBox;
class QListWidget;

namespace GlobalRoutines {

class ItemList {
public:
    explicit ItemList(QComboBox* combo) : m_combo(combo) {}
    explicit ItemList(QListWidget* list) : m_list(list) {}

    void AddItem(const QString& text);
    // The index of the entry added last, -1 before the first.
    int NewIndex() const { return m_newIndex; }
    void setItemData(int index, int data);
    int ItemData(int index) const;
    int ListCount() const;
    QString List(int index) const;

private:
    QComboBox* m_combo = nullptr;
    QListWidget* m_list = nullptr;
    int m_newIndex = -1;
};

}  // namespace GlobalRoutines
