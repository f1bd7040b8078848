#include "platform/engine/EngineCallStack.h"

#include "platform/engine/EngineErrors.h"

namespace lvengine {

QString EngineCallStack::Item(int index) const {
    if (index < 1 || index > Count())
        err::raise(err::SubscriptOutOfRange, QStringLiteral("EngineCallStack.Item"), QStringLiteral("Subscript out of range"));
    const Entry& e = m_entries[index - 1];
    return QString::number(e.id) + u'\t' + QString::number(e.kind) + u'\t' + e.name + u'\t' + e.parameters;
}

}  // namespace lvengine
