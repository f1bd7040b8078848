#pragma once
// The per-user settings store: texts addressed by application, section and key, in the INI
// file "<user config folder>/<application>.ini". Sections and keys are found ignoring case;
// a stored key keeps its spelling, a new one is written as given.
#include <QString>

#include <memory>

class QSettings;

namespace platform::settings {

class SettingsStore {
public:
    // The stored text, or the default when the key is missing ("" when present and empty).
    static QString GetSetting(const QString& app, const QString& section, const QString& key,
                              const QString& defaultValue = QString());
    // Writes at once, unless a batch is open; a failure raises 75 "Path/File access error".
    static void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
    // The file that holds an application's settings.
    static QString FileOf(const QString& app);
    // The settings object of the file; the first use in a run removes a lock that a run
    // killed while writing the file left beside it.
    static std::unique_ptr<QSettings> Open(const QString& app);
};

}  // namespace platform::settings
