#pragma once
// Defers the file write of the settings saved in its lifetime to Commit(), which raises a
// write failure as a single save does. A batch left without Commit (an exception on the way)
// still writes what was set, ignoring errors, so keys written before a failure stay written.
#include <QString>
#include <memory>

class QSettings;

namespace platform::settings {

class SettingsBatch {
public:
    explicit SettingsBatch(const QString& app);
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

    void Commit();

    // The open batch of an application, or null.
    static QSettings* current(const QString& app);

private:
    QString m_app;
    std::unique_ptr<QSettings> m_settings;
    SettingsBatch* m_outer = nullptr;
};

}  // namespace platform::settings
