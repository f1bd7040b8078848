#include "platform/engine/ParameterDefinition.h"

#include <QStringList>

namespace lvengine {

QString ParameterDefinition::Dump() const {
    return QStringList{m_name, m_description, QString::number(m_optional), m_valueList, m_defaultValue,
                       QString::number(m_sublistType)}
        .join(QLatin1Char(';'));
}

void ParameterDefinition::SetDump(const QString& text) {
    const QStringList f = text.split(QLatin1Char(';'));
    const auto field = [&](int i) { return i < f.size() ? f.at(i) : QString(); };
    const auto number = [&](int i) {
        bool ok = false;
        const int n = field(i).trimmed().toInt(&ok);
        return ok ? n : 0;
    };
    m_name = field(0);
    m_description = field(1);
    m_optional = number(2);
    m_valueList = field(3);
    m_defaultValue = field(4);
    m_sublistType = number(5);
}

std::vector<std::shared_ptr<ParameterDefinition>> ParameterDefinition::ListFromText(const QString& parameters) {
    std::vector<std::shared_ptr<ParameterDefinition>> list;
    for (const QString& field : parameters.split(QChar(0), Qt::SkipEmptyParts)) {
        auto d = std::make_shared<ParameterDefinition>();
        d->SetDump(field);
        list.push_back(std::move(d));
    }
    return list;
}

}  // namespace lvengine
