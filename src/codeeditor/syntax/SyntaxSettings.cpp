/*
 * Reads and saves texts in one section of the settings store and converts them on the way out. The
 * typed getters all go through GetSyntaxSetting and fall back to the caller's default when a
 * conversion raises platform::Error.
 */
#include "codeeditor/syntax/SyntaxSettings.h"

#include "platform/settings/SettingsStore.h"
#include "platform/settings/SettingsText.h"

namespace GlobalRoutines {

namespace {
// Application and section names are part of each lookup, so changing either makes settings already
// saved read as absent.
const QString kApp = QStringLiteral("Lumivarde 4.0");
const QString kSyntaxSection = QStringLiteral("Syntax");
}  // namespace

QString GetSyntaxSetting(const QString& sKey, const QString& sDefault) {
    return platform::settings::SettingsStore::GetSetting(kApp, kSyntaxSection, sKey, sDefault);
}

void SaveSyntaxSetting(const QString& sKey, const QString& sValue) {
    platform::settings::SettingsStore::SaveSetting(kApp, kSyntaxSection, sKey, sValue);
}

QString GetSyntaxFormat(const QString& sKey, const QString& sDefault) {
    const QString stored = GetSyntaxSetting(sKey, sDefault);
    try {
        classSyntaxSetting format;
        // Parsed only to see whether it raises; the object is discarded and the text returned as
        // stored.
        format.SetAll(stored);
        return stored;
    } catch (const platform::Error&) {
        return sDefault;
    }
}

bool GetSyntaxBool(const QString& sKey, bool bDefault) {
    try {
        // The default travels as text too, so an absent key takes the same conversion as a stored
        // value.
        return platform::settings::SettingsText::toBool(
            GetSyntaxSetting(sKey, platform::settings::SettingsText::fromBool(bDefault)));
    } catch (const platform::Error&) {
        return bDefault;
    }
}

int GetSyntaxLong(const QString& sKey, int lDefault) {
    try {
        return platform::settings::SettingsText::toLong(GetSyntaxSetting(sKey, QString::number(lDefault)));
    } catch (const platform::Error&) {
        return lDefault;
    }
}

}  // namespace GlobalRoutines
