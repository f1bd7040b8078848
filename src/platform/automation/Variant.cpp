#include "platform/automation/Variant.h"

#include "platform/ui/Error.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace automation {

namespace {

// Marked noreturn so that functions and visitor branches can end in it without returning a value.
[[noreturn]] void mismatch() {
    throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Automation.Variant"), QStringLiteral("Type mismatch"));
}
[[noreturn]] void overflow() {
    throw platform::Error(platform::err::Overflow, QStringLiteral("Automation.Variant"), QStringLiteral("Overflow"));
}

double parseNumber(const QString& text) {
    bool ok = false;
    // Surrounding blanks are dropped, but the rest must be a number as a whole: " 1.5 " gives 1.5
    // and "12px" raises the mismatch.
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) mismatch();
    return d;
}

template <typename Int>
Int toInteger(const Variant& v) {
    double d = toDouble(v);
    d = std::nearbyint(d);  // halves to even, as the automation conversions round
    // Checked after rounding and before the cast, which would be undefined for a value out of
    // range. For 16 bits 32767.4 rounds to 32767 and fits, while 32767.5 rounds to 32768 and
    // overflows.
    if (d < std::numeric_limits<Int>::min() || d > std::numeric_limits<Int>::max()) overflow();
    return static_cast<Int>(d);
}

}  // namespace

bool isEmpty(const Variant& v) { return std::holds_alternative<std::monostate>(v); }

// True counts as -1 and an empty value as 0; dates, pictures, objects and byte arrays do not
// convert.
double toDouble(const Variant& v) {
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return 0.0;
            else if constexpr (std::is_same_v<T, bool>) return x ? -1.0 : 0.0;
            else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> ||
                               std::is_same_v<T, double>)
                return static_cast<double>(x);
            else if constexpr (std::is_same_v<T, QString>) return parseNumber(x);
            else mismatch();
        },
        v);
}

std::int16_t toInt16(const Variant& v) { return toInteger<std::int16_t>(v); }
std::int32_t toInt32(const Variant& v) { return toInteger<std::int32_t>(v); }

QByteArray toBytes(const Variant& v) {
    if (const auto* b = std::get_if<QByteArray>(&v)) return *b;
    if (const auto* s = std::get_if<QString>(&v)) return s->toLatin1();
    if (isEmpty(v)) return QByteArray();
    mismatch();
}

bool toBool(const Variant& v) {
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    if (const auto* s = std::get_if<QString>(&v)) {
        // The two words are tried before the number, so "TRUE" and "2" are both true, "0" is false
        // and "yes" raises the mismatch from parseNumber.
        const QString t = s->trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    }
    return toDouble(v) != 0.0;
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as "0.3".
QString toString(const Variant& v) {
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return QString();
            else if constexpr (std::is_same_v<T, bool>) return x ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>)
                return QString::number(x);
            else if constexpr (std::is_same_v<T, double>) return QLocale::c().toString(x, 'g', 15);
            else if constexpr (std::is_same_v<T, QString>) return x;
            else if constexpr (std::is_same_v<T, QDateTime>) return x.toString(Qt::ISODate);
            else mismatch();
        },
        v);
}

QImage toImage(const Variant& v) {
    if (const auto* i = std::get_if<QImage>(&v)) return *i;
    if (isEmpty(v)) return QImage();
    mismatch();
}

// The result shares ownership of the object with the Variant; an empty value gives a null pointer.
std::shared_ptr<IDispatchById> toObject(const Variant& v) {
    if (const auto* o = std::get_if<std::shared_ptr<IDispatchById>>(&v)) return *o;
    if (isEmpty(v)) return nullptr;
    mismatch();
}

}  // namespace automation
