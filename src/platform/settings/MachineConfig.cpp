/*
 * Finds one value by walking down the INI groups, one part of the key at a time, and taking the
 * stored spelling of each name before using it. The file is opened afresh for each call, and value
 * is assigned only on success, so a caller's preset default survives a miss.
 */
#include "platform/settings/MachineConfig.h"

#include "platform/system/Paths.h"

#include <QFileInfo>
#include <QSettings>

namespace platform::settings {

namespace {
QString storedName(const QStringList& names, const QString& wanted, bool& found) {
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) {
            found = true;
            return n;
        }
    found = false;
    return wanted;
}
}  // namespace

bool MachineConfig::QueryValue(const QString& key, const QString& name, QString& value) {
    const QString file = Paths::MachineConfigFile();
    if (!QFileInfo(file).isFile()) return false;
    QSettings s(file, QSettings::IniFormat);
    QString path = key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bool found = false;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        s.beginGroup(storedName(s.childGroups(), part, found));
        if (!found) return false;
    }
    const QString stored = storedName(s.childKeys(), name, found);
    if (!found) return false;
    const QVariant v = s.value(stored);
    // QSettings reads an unquoted a,b as a list of two texts; joining them restores "a,b".
    value = v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
    return true;
}

}  // namespace platform::settings
