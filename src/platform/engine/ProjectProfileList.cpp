/*
 * Keeps the profiles in step with one shared list of identifier names: adding, renaming or
 * removing an identifier changes the dictionary of each profile and m_identifierOrder together.
 * Dictionary keys are lower-cased, while the names themselves keep their case. BeginEdit takes a
 * snapshot of the names, and later renames and removals refer back to it, so the records speak of
 * the names from before the edit.
 */
#include "platform/engine/ProjectProfileList.h"

namespace lvengine {

ProjectProfileList::ProjectProfileList() = default;

std::shared_ptr<ProjectProfile> ProjectProfileList::CurrentProfile() const {
    // An empty or unknown current name gives null, so callers have to test the result.
    const QString key = m_currentName.toLower();
    return m_items.Exists(key) ? m_items.Item(key) : nullptr;
}

void ProjectProfileList::setCurrentName(const QString& name) {
    if (!m_items.Exists(name.toLower()))
        err::raise(err::NoSuchProfile, QStringLiteral("ProjectProfileList.CurrentName"),
                   QStringLiteral("The profile %1 does not exist.").arg(name));
    // The spelling comes from the profile and not from the caller: "default" selects "Default".
    m_currentName = m_items.Item(name.toLower())->Name();
}

std::shared_ptr<ProjectProfile> ProjectProfileList::AddProfile(const QString& name, bool copyValues) {
    if (ProfileExists(name))
        err::raise(err::ProfileExists, QStringLiteral("ProjectProfileList.AddProfile"),
                   QStringLiteral("A profile with this name already exists."));
    std::shared_ptr<ProjectProfile> p;
    if (const auto current = CurrentProfile()) {
        p = current->clone(name, copyValues);
    } else {
        p = std::make_shared<ProjectProfile>();
        p->setName(name);
    }
    m_items.Add(name.toLower(), p);
    // The first profile added to a list without a current name becomes the current one.
    if (m_currentName.isEmpty()) m_currentName = name;
    return p;
}

void ProjectProfileList::RemoveProfile(const QString& lowerName) {
    if (m_items.Count() <= 1)
        err::raise(err::LastProfile, QStringLiteral("ProjectProfileList.RemoveProfile"),
                   QStringLiteral("The last profile of a project cannot be deleted."));
    const bool wasCurrent = lowerName.compare(m_currentName, Qt::CaseInsensitive) == 0;
    m_items.Remove(lowerName);
    // At least two profiles were there before the removal, so front() has an item to return.
    if (wasCurrent) m_currentName = m_items.Items().front()->Name();
}

bool ProjectProfileList::RenameProfile(const QString& oldName, const QString& newName, const QStringList& storedNames) {
    // A change of case alone, "default" to "Default", skips the clash test, which would otherwise
    // find the profile itself and refuse.
    const bool sameProfile = oldName.compare(newName, Qt::CaseInsensitive) == 0;
    if (!sameProfile && (ProfileExists(newName) || storedNames.contains(newName, Qt::CaseInsensitive))) return false;
    const auto profile = m_items.Item(oldName.toLower());
    const bool wasCurrent = oldName.compare(m_currentName, Qt::CaseInsensitive) == 0;
    profile->setName(newName);
    // The key has to follow the name, or lookups by the new name would fail.
    m_items.Rekey(oldName.toLower(), newName.toLower());
    if (wasCurrent) m_currentName = newName;
    return true;
}

void ProjectProfileList::BeginEdit() {
    m_namesAtBeginEdit = m_identifierOrder;
    m_removed.clear();
    // Empty previous names make the first rename after this point record the name from the new
    // snapshot.
    for (const auto& p : m_items.Items())
        for (const auto& id : p->Identifiers()->Items()) id->setPreviousName(QString());
}

void ProjectProfileList::RenameIdentifier(const QString& oldName, const QString& newName, bool isPassword) {
    if (!IdentifierExists(oldName)) noSuchIdentifier(oldName);
    const bool sameName = oldName.compare(newName, Qt::CaseInsensitive) == 0;
    if (!sameName && IdentifierExists(newName))
        err::raise(err::IdentifierExists, QStringLiteral("ProjectProfileList.RenameIdentifier"),
                   QStringLiteral("An identifier with this name already exists."));
    // The search needs no end test, because IdentifierExists has already found the name in this
    // list.
    int at = 0;
    while (m_identifierOrder.at(at).compare(oldName, Qt::CaseInsensitive) != 0) ++at;
    for (const auto& p : m_items.Items()) {
        const auto id = p->Identifiers()->Item(oldName.toLower());
        // The name recorded at BeginEdit; an identifier added since then has none.
        if (id->PreviousName().isEmpty()) {
            // Only the first rename finds the name in the snapshot. "Host" renamed to "Server" and
            // then to "Node" keeps "Host" as its previous name.
            for (const QString& recorded : m_namesAtBeginEdit)
                if (recorded.compare(oldName, Qt::CaseInsensitive) == 0) id->setPreviousName(recorded);
        }
        id->setName(newName);
        id->setIsPassword(isPassword);
        p->Identifiers()->Rekey(oldName.toLower(), newName.toLower());
    }
    // Replacing the entry in place keeps the identifier's position in the order.
    m_identifierOrder[at] = newName;
}

void ProjectProfileList::RemoveIdentifier(const QString& name) {
    if (!IdentifierExists(name)) return;
    QString recordedName;
    for (const auto& p : m_items.Items()) {
        const auto id = p->Identifiers()->Item(name.toLower());
        // The record needs the name from BeginEdit: "Host" renamed to "Server" and then removed is
        // listed as "Host".
        if (!id->PreviousName().isEmpty()) recordedName = id->PreviousName();
        p->Identifiers()->Remove(name.toLower());
    }
    // No rename was recorded, so the snapshot is asked. An identifier added since BeginEdit is not
    // in it and leaves no removal record.
    if (recordedName.isEmpty())
        for (const QString& recorded : m_namesAtBeginEdit)
            if (recorded.compare(name, Qt::CaseInsensitive) == 0) recordedName = recorded;
    if (!recordedName.isEmpty()) m_removed << recordedName;
    m_identifierOrder.removeIf([&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

QString ProjectProfileList::RemovedIdentifier(int i) const {
    if (i < 1 || i > m_removed.size())
        err::raise(err::SubscriptOutOfRange, QStringLiteral("ProjectProfileList.RemovedIdentifier"),
                   QStringLiteral("Subscript out of range"));
    return m_removed.at(i - 1);
}

bool ProjectProfileList::IdentifierExists(const QString& name) const {
    return m_identifierOrder.contains(name, Qt::CaseInsensitive);
}

void ProjectProfileList::AddIdentifier(const QString& name, bool isPassword) {
    if (IdentifierExists(name))
        err::raise(err::IdentifierExists, QStringLiteral("ProjectProfileList.AddIdentifier"),
                   QStringLiteral("An identifier with this name already exists."));
    // Each profile gets an object of its own, because the values differ from profile to profile.
    for (const auto& p : m_items.Items()) {
        auto id = std::make_shared<EngineParameter>(name, QString());
        id->setIsPassword(isPassword);
        p->Identifiers()->Add(name.toLower(), std::move(id));
    }
    m_identifierOrder << name;
}

void ProjectProfileList::SetIdentifier(const QString& name, const QString& value, bool allProfiles, bool isPassword,
                                       const QString& description) {
    if (!IdentifierExists(name)) noSuchIdentifier(name);
    const auto current = CurrentProfile();
    for (const auto& p : m_items.Items()) {
        const auto id = p->Identifiers()->Item(name.toLower());
        // Without allProfiles, only the current profile's value changes; the flag and the
        // description below are still written to each profile, to keep them equal.
        if (allProfiles || p == current) id->setValue(value);
        id->setIsPassword(isPassword);
        id->setDescription(description);
    }
}

QString ProjectProfileList::IdentifierValue(const QString& name) const {
    const auto current = CurrentProfile();
    // noSuchIdentifier does not return, so current is not null below.
    if (!current || !current->Identifiers()->Exists(name.toLower())) noSuchIdentifier(name);
    return current->Identifiers()->Item(name.toLower())->Value();
}

QString ProjectProfileList::IdentifierDescription(const QString& name) const {
    const auto current = CurrentProfile();
    if (!current || !current->Identifiers()->Exists(name.toLower())) noSuchIdentifier(name);
    return current->Identifiers()->Item(name.toLower())->Description();
}

QStringList ProjectProfileList::IdentifierNames() const { return m_identifierOrder; }

void ProjectProfileList::assign(ProfileDictionary items, const QString& currentName, const QStringList& identifierOrder) {
    m_items = std::move(items);
    m_identifierOrder = identifierOrder;
    m_namesAtBeginEdit.clear();
    m_removed.clear();
    m_currentName = currentName;
    // The lookup uses the new items, so they must be in place first. A current name that matches
    // no profile gives way to the first one; with no profiles it stays as given.
    if (!CurrentProfile() && m_items.Count() > 0) m_currentName = m_items.Items().front()->Name();
}

void ProjectProfileList::noSuchIdentifier(const QString& name) {
    err::raise(err::NoSuchIdentifier, QStringLiteral("ProjectProfileList"),
               QStringLiteral("There is no identifier called %1").arg(name));
}

}  // namespace lvengine
