#include "platform/engine/ParameterDefinition.h"

#include <QStringList>

namespace lvengine {

QString ParameterDefinition::Dump() const {
    const QString optional = QString::number(m_optional), sublist = QString::number(m_sublistType);
    QString dump;
    dump.reserve(m_name.size() + m_description.size() + optional.size() + m_valueList.size() + m_defaultValue.size() +
                 sublist.size() + 5);
    for (const QString* field : {&m_name, &m_description, &optional, &m_valueList, &m_defaultValue}) {
        dump += *field;
        dump += QLatin1Char(';');
    }
    dump += sublist;
    return dump;
}

void ParameterDefinition::SetDump(QStringView text) {
    QStringView f[6];
    int n = 0;
    for (QStringView part : text.tokenize(QLatin1Char(';'))) {
        if (n == 6) break;
        f[n++] = part;
    }
    const auto number = [&](int i) {
        bool ok = false;
        const int v = f[i].trimmed().toInt(&ok);
        return ok ? v : 0;
    };
    m_name = f[0].toString();
    m_description = f[1].toString();
    m_optional = number(2);
    m_valueList = f[3].toString();
    m_defaultValue = f[4].toString();
    m_sublistType = number(5);
}

std::vector<std::shared_ptr<ParameterDefinition>> ParameterDefinition::ListFromText(const QString& parameters) {
    std::vector<std::shared_ptr<ParameterDefinition>> list;
    for (QStringView field : QStringView(parameters).tokenize(QChar(0), Qt::SkipEmptyParts)) {
        auto d = std::make_shared<ParameterDefinition>();
        d->SetDump(field);
        list.push_back(std::move(d));
    }
    return list;
}

}  // namespace lvengine
