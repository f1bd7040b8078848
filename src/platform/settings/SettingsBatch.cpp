/*
 * Keeps the open batches as a stack linked through m_outer, with innermost() as its top, so that
 * code saving a setting can find and share the QSettings object of its application. Batches must
 * end in reverse order of creation, because each destructor puts its own m_outer back on top.
 */
#include "platform/settings/SettingsBatch.h"

#include "platform/settings/SettingsStore.h"
#include "platform/ui/Error.h"

#include <QSettings>

namespace platform::settings {

namespace {
SettingsBatch*& innermost() {
    static SettingsBatch* batch = nullptr;
    return batch;
}
}  // namespace

SettingsBatch::SettingsBatch(const QString& app)
    : m_app(app), m_settings(SettingsStore::Open(app)),
      m_outer(innermost()) {
    innermost() = this;
}

SettingsBatch::~SettingsBatch() {
    innermost() = m_outer;
    if (m_settings) m_settings->sync();  // errors ignored: the failure that left the batch goes on
}

void SettingsBatch::Commit() {
    if (!m_settings) return;
    m_settings->sync();
    const QSettings::Status status = m_settings->status();
    const QString file = m_settings->fileName();
    // From here current() passes over this batch and the destructor writes nothing more; status
    // and file name had to be read first.
    m_settings.reset();
    if (status != QSettings::NoError)
        throw Error(err::PathFileAccess, QStringLiteral("Settings.SettingsBatch"),
                    QStringLiteral("Path/File access error: %1").arg(file));
}

QSettings* SettingsBatch::current(const QString& app) {
    for (SettingsBatch* b = innermost(); b; b = b->m_outer)
        if (b->m_app == app && b->m_settings) return b->m_settings.get();
    return nullptr;
}

}  // namespace platform::settings
