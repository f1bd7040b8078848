/*
 * Stores one immutable item per node key; each change builds a new item and puts it in place of
 * the old one.
 */
#include "tree/classTreeInfo.h"

namespace tree {

void classTreeInfo::RemoveParams(const QString& sKey) {
    auto it = m_items.find(sKey);
    if (it == m_items.end()) return;
    // The copy shares the dictionary with the old item; resetting its pointer leaves the old
    // item's values intact.
    auto item = std::make_shared<classTreeInfoItem>(**it);
    item->dicParameters.reset();
    *it = std::move(item);
}

void classTreeInfo::AddInfoItem(const QString& sKey, std::shared_ptr<lvengine::ParameterDictionary> dicParameters,
                                std::int32_t lCursorPos) {
    auto item = std::make_shared<classTreeInfoItem>();
    item->lCursorInfo = lCursorPos;
    item->dicParameters = std::move(dicParameters);
    if (auto old = m_items.value(sKey)) {
        // The old item must be read before it is removed below.
        if (lCursorPos == -1) item->lCursorInfo = old->lCursorInfo;
        if (!item->dicParameters) item->dicParameters = old->dicParameters;
        m_items.remove(sKey);
    }
    if (sKey.isEmpty()) return;
    m_items.insert(sKey, std::move(item));
}

}  // namespace tree
