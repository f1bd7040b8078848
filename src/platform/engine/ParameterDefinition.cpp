/*
 * Converts a parameter definition to its one-line text and back. Dump, DumpIs and SetDump share
 * one field order, which differs from the order of the members, so a change to it must be made in
 * all three. Reading is lenient, while DumpIs demands exactly the text that Dump writes.
 */
#include "platform/engine/ParameterDefinition.h"

#include <QStringList>

#include <charconv>

namespace lvengine {

QString ParameterDefinition::Dump() const {
    const QString optional = QString::number(m_optional), sublist = QString::number(m_sublistType);
    QString dump;
    // The 5 stands for the semicolons between the six fields.
    dump.reserve(m_name.size() + m_description.size() + optional.size() + m_valueList.size() + m_defaultValue.size() +
                 sublist.size() + 5);
    for (const QString* field : {&m_name, &m_description, &optional, &m_valueList, &m_defaultValue}) {
        dump += *field;
        dump += QLatin1Char(';');
    }
    dump += sublist;
    return dump;
}

bool ParameterDefinition::DumpIs(QStringView text) const {
    // The numbers as QString::number writes them.
    char numbers[2][12];
    // to_chars writes no terminator, so the view's length comes from the returned end. Twelve
    // characters hold the longest int, "-2147483648".
    const auto number = [&](int i, int v) {
        return QLatin1StringView(numbers[i], std::to_chars(numbers[i], numbers[i] + sizeof numbers[i], v).ptr - numbers[i]);
    };
    const QLatin1StringView optional = number(0, m_optional), sublist = number(1, m_sublistType);
    qsizetype at = 0;
    // Each field in turn, then a ";" after all but the last, which ends the text.
    const auto next = [&](auto field, bool last) {
        const qsizetype n = field.size();
        // The length test must come first, as sliced needs its range inside the text; it also
        // reserves room for the ";".
        if (text.size() - at < n + (last ? 0 : 1) || text.sliced(at, n) != field) return false;
        at += n;
        if (last) return at == text.size();
        return text[at++] == u';';
    };
    // The first field that differs ends the comparison.
    return next(QStringView(m_name), false) && next(QStringView(m_description), false) && next(optional, false) &&
           next(QStringView(m_valueList), false) && next(QStringView(m_defaultValue), false) && next(sublist, true);
}

// "Size;;1" gives the name Size, an empty description, Optional 1, empty texts for the rest and
// SublistType 0.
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
    // The fields are views into parameters; SetDump copies what it keeps, so the definitions do
    // not depend on that text.
    for (QStringView field : QStringView(parameters).tokenize(QChar(0), Qt::SkipEmptyParts)) {
        auto d = std::make_shared<ParameterDefinition>();
        d->SetDump(field);
        list.push_back(std::move(d));
    }
    return list;
}

}  // namespace lvengine
