/*
 * Gives a combo box and a list widget one interface by forwarding each call to whichever pointer
 * the constructor set.
 */
#include "store/ItemList.h"

#include <QComboBox>
#include <QListWidget>

namespace GlobalRoutines {

void ItemList::AddItem(const QString& text) {
    if (m_combo) {
        m_combo->addItem(text);
        // The widgets append at the end, so the new index is count - 1: the third entry gets 2.
        // Callers pass it on to setItemData.
        m_newIndex = m_combo->count() - 1;
    } else {
        m_list->addItem(text);
        m_newIndex = m_list->count() - 1;
    }
}

void ItemList::setItemData(int index, int data) {
    if (m_combo) m_combo->setItemData(index, data);
    else m_list->item(index)->setData(Qt::UserRole, data);
}

int ItemList::ItemData(int index) const {
    return m_combo ? m_combo->itemData(index).toInt() : m_list->item(index)->data(Qt::UserRole).toInt();
}

int ItemList::ListCount() const { return m_combo ? m_combo->count() : m_list->count(); }

QString ItemList::List(int index) const { return m_combo ? m_combo->itemText(index) : m_list->item(index)->text(); }

}  // namespace GlobalRoutines
