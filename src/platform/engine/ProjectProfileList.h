#pragma once
// The project's publication profiles with the current one, and the identifiers that
// every profile shares (each with its own value). Works in memory until the project
// saves its settings.
#include "platform/engine/ProjectProfile.h"

#include <QStringList>

namespace lvengine {

using ProfileDictionary = Dictionary<std::shared_ptr<ProjectProfile>>;

class ProjectProfileList {
public:
    ProjectProfileList();

    // Profiles by lower-cased name, in stored order.
    ProfileDictionary& Items() { return m_items; }
    const ProfileDictionary& Items() const { return m_items; }
    const QString& CurrentName() const { return m_currentName; }
    std::shared_ptr<ProjectProfile> CurrentProfile() const;
    // 63016 for a name no profile has.
    void setCurrentName(const QString& name);
    // The profile whose identifiers the editor offers: the current one.
    std::shared_ptr<ProjectProfile> EditorProfile() const { return CurrentProfile(); }
    bool ProfileExists(const QString& name) const { return m_items.Exists(name.toLower()); }

    // A copy of the current profile's properties and identifiers (values only with
    // copyValues); 63022 for a name in use.
    std::shared_ptr<ProjectProfile> AddProfile(const QString& name, bool copyValues);
    // 63023 for the last profile; the first remaining one becomes current when the
    // current one goes.
    void RemoveProfile(const QString& lowerName);
    // False when newName names another profile here or among storedNames.
    bool RenameProfile(const QString& oldName, const QString& newName, const QStringList& storedNames = {});

    // Records the identifier names as they stand, for the rename and removal records.
    void BeginEdit();
    void RenameIdentifier(const QString& oldName, const QString& newName, bool isPassword);
    void RemoveIdentifier(const QString& name);
    int RemovedIdentifierCount() const { return static_cast<int>(m_removed.size()); }
    // From 1.
    QString RemovedIdentifier(int i) const;

    bool IdentifierExists(const QString& name) const;
    // In every profile with the value ""; 63024 for a name in use.
    void AddIdentifier(const QString& name, bool isPassword);
    // The value in the current or every profile; the flag and the description belong to
    // the identifier. 63025 for an unknown name.
    void SetIdentifier(const QString& name, const QString& value, bool allProfiles, bool isPassword,
                       const QString& description);
    QString IdentifierValue(const QString& name) const;
    QString IdentifierDescription(const QString& name) const;
    // The identifier names in stored order, as written.
    QStringList IdentifierNames() const;

    // Replaces everything with a loaded state (the project's reload); drops the records.
    void assign(ProfileDictionary items, const QString& currentName, const QStringList& identifierOrder);

private:
    [[noreturn]] static void noSuchIdentifier(const QString& name);

    ProfileDictionary m_items;
    QString m_currentName;
    QStringList m_identifierOrder;
    QStringList m_namesAtBeginEdit;
    QStringList m_removed;
};

}  // namespace lvengine
