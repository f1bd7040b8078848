/*
 * Converts setting texts to Booleans and numbers and back by C locale rules, so the decimal sign
 * is a point whatever the user's region. The strict readers reject a text that is not a number as
 * a whole, while the leading ones take the number it starts with. Both whole-number readers end in
 * the same rounding and range check.
 */
#include "platform/settings/SettingsText.h"

#include "platform/ui/Error.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace platform::settings {

namespace {

const QString kSource = QStringLiteral("Settings.SettingsText");

[[noreturn]] void mismatch() { throw Error(err::TypeMismatch, kSource, QStringLiteral("Type mismatch")); }

double toNumber(const QString& text) {
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || std::isnan(d)) mismatch();
    return d;
}

std::int32_t rounded(double value) {
    const double d = std::nearbyint(value);  // halves go to the even neighbour
    // Checked after rounding: 2147483647.4 passes, 2147483647.5 overflows. Infinity fails here
    // too, before a cast that would be undefined.
    if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max()))
        throw Error(err::Overflow, kSource, QStringLiteral("Overflow"));
    return static_cast<std::int32_t>(d);
}

}  // namespace

QString SettingsText::fromBool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString SettingsText::fromLong(std::int32_t value) { return QString::number(value); }

bool SettingsText::toBool(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    return toNumber(t) != 0.0;
}

std::int32_t SettingsText::toLong(const QString& text) { return rounded(toNumber(text)); }

double SettingsText::leadingNumber(const QString& text) {
    // "12.5 pt" gives 12.5 and "-.5x" gives -0.5. Exponents are not matched, so "1e3" gives 1.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = number.match(text);
    return m.hasMatch() ? QLocale::c().toDouble(m.captured(0).trimmed()) : 0.0;
}

std::int32_t SettingsText::leadingLong(const QString& text) { return rounded(leadingNumber(text)); }

}  // namespace platform::settings
