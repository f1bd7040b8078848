#pragma once
// What the main window remembers per node key while a project is open: the caret in the
// code of an object last left, and the parameter values last used to publish it. Items are
// replaced, never changed in place, so a holder of an item keeps the values it was given.
#include "platform/engine/EngineParameterList.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

namespace tree {

class classTreeInfoItem {
public:
    std::int32_t lCursorInfo = -1;
    std::shared_ptr<lvengine::ParameterDictionary> dicParameters;
};

class classTreeInfo {
public:
    void Clear() { m_items.clear(); }
    void RemoveInfoItem(const QString& sKey) { m_items.remove(sKey); }
    void RemoveParams(const QString& sKey);
    // lCursorPos -1 keeps a remembered caret, null parameters keep remembered values; the
    // empty key stores nothing.
    void AddInfoItem(const QString& sKey, std::shared_ptr<lvengine::ParameterDictionary> dicParameters,
                     std::int32_t lCursorPos);
    std::shared_ptr<const classTreeInfoItem> GetInfoItem(const QString& sKey) const { return m_items.value(sKey); }
    int Count() const { return static_cast<int>(m_items.size()); }

private:
    // Keys compared exactly.
    QHash<QString, std::shared_ptr<const classTreeInfoItem>> m_items;
};

}  // namespace tree
