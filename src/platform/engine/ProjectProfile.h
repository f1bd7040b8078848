#pragma once
// One publication profile: its name, its identifiers with their values, and the 26
// properties in the profiles dialog's order.
#include "platform/engine/EngineParameterList.h"

#include <QVariant>
#include <array>

namespace lvengine {

// name, value type, default of a new profile. The Profiles table has one column per entry.
#define LV_PROFILE_PROPERTIES(X)                  \
    X(ServerLocation, QString, QString())         \
    X(URLPrefix, QString, QString())              \
    X(DefaultExtension, QString, QString())       \
    X(DefaultServerExtension, QString, QString()) \
    X(DoubleLFReplacement, QString, QString())    \
    X(ReplaceDoubleLF, bool, false)               \
    X(HyperlinkMode, int, -1)                     \
    X(RemoveTabsLinefeeds, bool, false)           \
    X(FTPServer, QString, QString())              \
    X(FTPPort, int, 21)                           \
    X(FTPUsername, QString, QString())            \
    X(FTPPassword, QString, QString())            \
    X(FTPFirewallUsername, QString, QString())    \
    X(FTPFirewallPassword, QString, QString())    \
    X(ConfirmPublication, bool, true)             \
    X(FTPFirewallType, int, 0)                    \
    X(FTPFirewallHost, QString, QString())        \
    X(FTPFirewallPort, int, 0)                    \
    X(FTPDirectoryError, int, 0)                  \
    X(UnixLinefeeds, bool, false)                 \
    X(PassiveConnection, bool, false)             \
    X(CopyResources, bool, true)                  \
    X(DefaultResourceLocation, QString, QString()) \
    X(IgnoreDebugTags, bool, false)               \
    X(SuspendCacheWarnings, bool, false)          \
    X(VisibleInPublisher, bool, false)

class ProjectProfile {
public:
    enum Property {
#define LV_ENUM(name, type, def) P_##name,
        LV_PROFILE_PROPERTIES(LV_ENUM)
#undef LV_ENUM
        PropertyCount
    };
    enum class Kind { Text, Boolean, Number };
    struct PropertyInfo {
        const char* name;
        Kind kind;
    };
    static const std::array<PropertyInfo, PropertyCount>& Properties();

    ProjectProfile();

    const QString& Name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    // The row id in the Profiles table, 0 before the profile was saved.
    int ProfileId() const { return m_profileId; }
    void setProfileId(int v) { m_profileId = v; }
    // This profile's identifier values by lower-cased name.
    std::shared_ptr<ParameterDictionary> Identifiers() const { return m_identifiers; }
    void setIdentifiers(std::shared_ptr<ParameterDictionary> d) { m_identifiers = std::move(d); }

#define LV_ACCESSORS(name, type, def)                                        \
    type name() const { return m_values[P_##name].value<type>(); }           \
    void set##name(const type& v) { m_values[P_##name] = QVariant::fromValue(v); }
    LV_PROFILE_PROPERTIES(LV_ACCESSORS)
#undef LV_ACCESSORS
    // Aliases of the new-project wizard and the document import.
    QString Extension() const { return DefaultExtension(); }
    void setExtension(const QString& v) { setDefaultExtension(v); }
    QString ServerScriptExtension() const { return DefaultServerExtension(); }
    void setServerScriptExtension(const QString& v) { setDefaultServerExtension(v); }

    // Generic access by property, for storing and copying.
    const QVariant& property(int p) const { return m_values[p]; }
    void setProperty(int p, const QVariant& v);

    // A copy with the same properties; identifiers copied with or without their values.
    std::shared_ptr<ProjectProfile> clone(const QString& name, bool copyValues) const;

private:
    QString m_name;
    int m_profileId = 0;
    std::shared_ptr<ParameterDictionary> m_identifiers;
    std::array<QVariant, PropertyCount> m_values;
};

}  // namespace lvengine
