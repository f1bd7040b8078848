/*
 * Turns call stack entries into text lines with tab-separated columns; the index counts from 1
 * while the list behind it counts from 0.
 */
#include "platform/engine/EngineCallStack.h"

#include "platform/engine/EngineErrors.h"

#include <QStringList>

namespace lvengine {

QString EngineCallStack::Item(int index) const {
    if (index < 1 || index > Count())
        err::raise(err::SubscriptOutOfRange, QStringLiteral("EngineCallStack.Item"), QStringLiteral("Subscript out of range"));
    const Entry& e = m_entries[index - 1];
    return QString::number(e.id) + u'\t' + QString::number(e.kind) + u'\t' + e.name + u'\t' + parametersText(e.parameters);
}

// The pairs {a, 1} and {b, x y} give a="1" b="x y"; an empty list gives an empty text.
QString EngineCallStack::parametersText(const std::vector<std::pair<QString, QString>>& parameters) {
    QStringList out;
    for (const auto& [n, v] : parameters) out << n + QStringLiteral("=\"") + v + u'"';
    return out.join(u' ');
}

}  // namespace lvengine
