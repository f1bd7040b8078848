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
    // The number at the start of a text, as the program's numeric conversion reads it: blanks
    // before it skipped, an optional sign and fraction; 0 when the text starts with none.
    static double leadingNumber(const QString& text);
    // That number rounded half to even; 6 "Overflow" beyond 32 bits.
    static std::int32_t leadingLong(const QString& text);
};

}  // namespace platform::settings
