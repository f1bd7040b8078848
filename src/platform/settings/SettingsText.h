#pragma once
// How values are kept as texts in the settings store: Booleans "True"/"False", whole numbers
// in decimal. Reading fails with 13 "Type mismatch" or 6 "Overflow".
#include <QString>
#include <cstdint>

namespace platform::settings {

class SettingsText {
public:
    static QString fromBool(bool value);
    static QString fromLong(std::int32_t value);
    // "True" or "False" in any letter case, or a number (0 is False); blanks around are ignored.
    static bool toBool(const QString& text);
    // A decimal number with optional sign and fraction, rounded half to even, within 32 bits.
    static std::int32_t toLong(const QString& text);
};

}  // namespace platform::settings
