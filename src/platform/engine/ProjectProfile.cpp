/*
 * Expands the header's property list into a table of names and kinds, the defaults of a new
 * profile and a conversion by kind. The enum, the table and m_values share the list's order, so
 * one index serves all three.
 */
#include "platform/engine/ProjectProfile.h"

namespace lvengine {
namespace {

template <typename T>
constexpr ProjectProfile::Kind kindOf() {
    if constexpr (std::is_same_v<T, bool>) return ProjectProfile::Kind::Boolean;
    else if constexpr (std::is_same_v<T, int>) return ProjectProfile::Kind::Number;
    else return ProjectProfile::Kind::Text;
}

}  // namespace

const std::array<ProjectProfile::PropertyInfo, ProjectProfile::PropertyCount>& ProjectProfile::Properties() {
    static const std::array<PropertyInfo, PropertyCount> table{{
#define LV_INFO(name, type, def) {#name, kindOf<type>()},
        LV_PROFILE_PROPERTIES(LV_INFO)
#undef LV_INFO
    }};
    return table;
}

ProjectProfile::ProjectProfile() : m_identifiers(std::make_shared<ParameterDictionary>()) {
#define LV_DEFAULT(name, type, def) m_values[P_##name] = QVariant::fromValue(type(def));
    LV_PROFILE_PROPERTIES(LV_DEFAULT)
#undef LV_DEFAULT
}

void ProjectProfile::setProperty(int p, const QVariant& v) {
    switch (Properties()[p].kind) {
        // -1, 1 and "True" give true; 0 and "false" give false. The word needs its own test
        // because toInt() makes 0 of it.
        case Kind::Boolean: m_values[p] = QVariant(v.toInt() != 0 || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0); break;
        case Kind::Number: m_values[p] = QVariant(v.toInt()); break;
        case Kind::Text: m_values[p] = QVariant(v.toString()); break;
    }
}

std::shared_ptr<ProjectProfile> ProjectProfile::clone(const QString& name, bool copyValues) const {
    // The copy keeps profile id 0, since it has no row of its own yet.
    auto p = std::make_shared<ProjectProfile>();
    p->m_name = name;
    p->m_values = m_values;
    for (const QString& key : m_identifiers->Keys()) {
        // Each identifier becomes a new object, so that clearing the copy's value leaves this
        // profile's value alone.
        auto id = std::make_shared<EngineParameter>(*m_identifiers->Item(key));
        if (!copyValues) id->setValue(QString());
        id->setPreviousName(QString());
        p->m_identifiers->Add(key, std::move(id));
    }
    return p;
}

}  // namespace lvengine
