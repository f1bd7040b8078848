#pragma once
// Values of late-bound calls, and their conversions as automation performs them.
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <variant>

namespace automation {

struct IDispatchById;

using Variant = std::variant<std::monostate, bool, std::int16_t, std::int32_t, double, QString, QDateTime, QImage,
                             std::shared_ptr<IDispatchById>, QByteArray /*byte arrays*/>;

bool isEmpty(const Variant& v);

// Conversions raise 13 "Type mismatch" where the value does not convert and 6 "Overflow"
// where a number does not fit.
bool toBool(const Variant& v);
std::int16_t toInt16(const Variant& v);
std::int32_t toInt32(const Variant& v);
double toDouble(const Variant& v);
QString toString(const Variant& v);
QImage toImage(const Variant& v);
std::shared_ptr<IDispatchById> toObject(const Variant& v);
// A byte array as it is, a text as its Latin-1 bytes; an empty value gives no bytes.
QByteArray toBytes(const Variant& v);

}  // namespace automation
