#include "platform/settings/SettingsStore.h"

#include "platform/settings/SettingsBatch.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"

#include <QLockFile>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <memory>

namespace platform::settings {

namespace {

// QSettings takes "/" and "\" as group separators; syntax files may name such keys.
QString escapeKey(QString key) {
    key.replace(QLatin1Char('%'), QLatin1String("%25"));
    key.replace(QLatin1Char('/'), QLatin1String("%2F"));
    key.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return key;
}

// The stored spelling of a name, found ignoring case; the name as given when none is stored.
QString storedName(const QStringList& names, const QString& wanted) {
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return n;
    return wanted;
}

// An unquoted comma in a hand-edited file makes QSettings read a list.
QString valueText(const QVariant& v) {
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// A run killed while it wrote the file leaves the lock beside it, naming a process that is
// gone: the first use of the file in this run takes such a lock and lets it go, which
// removes it. A lock of a run still writing is left alone.
void removeStaleLock(const QString& file) {
    static QSet<QString> checked;
    if (checked.contains(file)) return;
    checked.insert(file);
    QLockFile lock(file + QStringLiteral(".lock"));
    if (lock.tryLock(0)) lock.unlock();
}

std::unique_ptr<QSettings> openStore(const QString& app) { return SettingsStore::Open(app); }

}  // namespace

std::unique_ptr<QSettings> SettingsStore::Open(const QString& app) {
    const QString file = FileOf(app);
    removeStaleLock(file);
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QString SettingsStore::FileOf(const QString& app) {
    return Paths::UserConfigFolder() + QLatin1Char('/') + app + QStringLiteral(".ini");
}

QString SettingsStore::GetSetting(const QString& app, const QString& section, const QString& key,
                                  const QString& defaultValue) {
    std::unique_ptr<QSettings> own;
    QSettings* s = SettingsBatch::current(app);
    if (!s) {
        own = openStore(app);
        s = own.get();
    }
    const QStringList groups = s->childGroups();
    const QString group = storedName(groups, section);
    if (!groups.contains(group)) return defaultValue;
    s->beginGroup(group);
    const QStringList keys = s->childKeys();
    const QString name = storedName(keys, escapeKey(key));
    const QString value = keys.contains(name) ? valueText(s->value(name)) : defaultValue;
    s->endGroup();
    return value;
}

void SettingsStore::SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    std::unique_ptr<QSettings> own;
    QSettings* s = SettingsBatch::current(app);
    if (!s) {
        own = openStore(app);
        s = own.get();
    }
    s->beginGroup(storedName(s->childGroups(), section));
    s->setValue(storedName(s->childKeys(), escapeKey(key)), value);
    s->endGroup();
    if (!own) return;
    own->sync();
    if (own->status() != QSettings::NoError)
        throw Error(err::PathFileAccess, QStringLiteral("Settings.SettingsStore"),
                    QStringLiteral("Path/File access error: %1").arg(own->fileName()));
}

}  // namespace platform::settings
