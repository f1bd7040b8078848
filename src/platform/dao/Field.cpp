/*
 * Converts values between their stored form and the field's type, and gives access to one column
 * of a recordset or to a column definition still being built. With an owner, reads and writes go
 * to the recordset by column index; without one, Value and setValue raise 3219. toStorage is the
 * strict way in, raising on values that do not fit, and fromStorage the way back. Both rest on the
 * small helpers at the top, which return nullopt for what they cannot convert and leave the choice
 * of error or fallback to the caller.
 */
#include "platform/dao/Field.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Recordset.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace dao {

namespace {

const QString kSource = QStringLiteral("DAO.Field");
// Used both to store dates and to show them. Milliseconds are lost, and for four-digit years the
// text sorts in time order.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Bool is left out on purpose: toNumber handles it first, and toDate must not take it for a day
// count.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// OLE dates count days from 1899-12-30.
QDateTime fromOleDate(double days) {
    // A day is 86400000 ms and the fraction is the time of day: 2.25 gives 1900-01-01 06:00.
    // Rounding to the millisecond removes the small errors of binary fractions.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return epoch.addMSecs(qint64(std::llround(days * 86400000.0)));
}

// True counts as -1, the value toStorage writes for it. Text is read in the C locale, so the
// decimal point does not depend on the user's settings.
std::optional<double> toNumber(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
    if (isNumber(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        if (ok) return d;
    }
    return std::nullopt;
}

// The two words are tried before numbers, so "true" and "2" both give true, "0" gives false and
// "yes" gives nullopt.
std::optional<bool> toBoolean(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    }
    if (const auto n = toNumber(v)) return *n != 0;
    return std::nullopt;
}

// A number is a day count, but text holding a number is not: 1.5 converts, while "1.5" matches no
// format and gives nullopt.
std::optional<QDateTime> toDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QString) {
        for (const QString& f : {kDateFormat, QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
            const QDateTime dt = QDateTime::fromString(v.toString().trimmed(), f);
            if (dt.isValid()) return dt;
        }
        // A time alone is a time of the day dates count from.
        const QTime t = QTime::fromString(v.toString().trimmed(), QStringLiteral("HH:mm:ss"));
        // "13:30:00" becomes 1899-12-30 13:30:00, which is day 0 plus the time.
        if (t.isValid()) return QDateTime(QDate(1899, 12, 30), t);
        return std::nullopt;
    }
    if (isNumber(v)) return fromOleDate(v.toDouble());
    return std::nullopt;
}

QString textOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads as "0.3".
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QLocale::c().toString(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(kDateFormat);
    if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

// Raises 3421 for what is no finite number and 3349 for one out of range. The limits are tested
// after rounding: with 0 to 255, 255.4 is taken as 255, but 255.5 rounds to 256 and raises. Halves
// go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
qint64 wholeNumber(const QVariant& v, qint64 low, qint64 high) {
    const auto n = toNumber(v);
    if (!n || !std::isfinite(*n)) DaoError::raise(3421, kSource);
    const double rounded = std::nearbyint(*n);  // half to even
    if (rounded < double(low) || rounded > double(high)) DaoError::raise(3349, kSource);
    return qint64(rounded);
}

}  // namespace

// Leaves m_owner null and m_index at -1, the state checkDefinition takes as still open to change.
Field::Field(const QString& name, int type, int size) {
    m_info = describeColumn(name, QString());
    m_info.type = type;
    static const QHash<int, int> sizes = {{dbBoolean, 1}, {dbByte, 1},    {dbInteger, 2}, {dbLong, 4},
                                          {dbCurrency, 8}, {dbSingle, 4}, {dbDouble, 8},  {dbDate, 8}};
    // Only a text field uses the size given, with 255 for zero or less. Other types have their
    // fixed size, or 0 when they are not in the table.
    m_info.size = type == dbText ? (size > 0 ? size : 255) : sizes.value(type, 0);
    m_info.allowZeroLength = false;  // DAO's default for a new field
}

Field::Field(Recordset* owner, int index, ColumnInfo info) : m_info(std::move(info)), m_owner(owner), m_index(index) {}

// A counter is reported as fixed as well; text, memo and binary fields, whose length varies, give
// 0.
qint32 Field::Attributes() const {
    if (m_info.counter) return dbAutoIncrField | dbFixedField;
    return (m_info.type == dbText || m_info.type == dbMemo || m_info.type == dbLongBinary) ? 0 : dbFixedField;
}

QString Field::DefaultValue() const { return m_owner ? m_info.defaultSql : m_defaultText; }

// The index is tested besides the owner because a column of a stored query has an index but no
// recordset.
void Field::checkDefinition() const {
    // Only a field not yet appended to a table can be changed.
    if (m_owner || m_index >= 0) DaoError::raise(3219, kSource);
}

void Field::setAttributes(qint32 attributes) {
    checkDefinition();
    // Only the counter bit is taken over; the other bits are ignored, and leaving it out clears
    // the counter.
    m_info.counter = (attributes & dbAutoIncrField) != 0;
}

void Field::setRequired(bool required) {
    checkDefinition();
    m_info.required = required;
}

void Field::setAllowZeroLength(bool allow) {
    checkDefinition();
    m_info.allowZeroLength = allow;
}

void Field::setDefaultValue(const QString& value) {
    checkDefinition();
    m_defaultText = value;
    // Converted by the type the field has now, so "5" on a Long field is kept as the integer 5.
    // Empty text means no default.
    m_info.defaultValue = value.isEmpty() ? QVariant() : toStorage(m_info, value, kSource);
}

QVariant Field::Value() const {
    if (!m_owner) DaoError::raise(3219, kSource);
    return m_owner->fieldValue(m_index);
}

void Field::setValue(const QVariant& value) {
    if (!m_owner) DaoError::raise(3219, kSource);
    m_owner->setFieldValue(m_index, value);
}

// Values other than bytes are measured by their text, so a True counts 4.
qint64 Field::FieldSize() const {
    const QVariant v = Value();
    if (v.isNull()) return 0;
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray().size() : textOf(v).size();
}

// Offsets start at 0 and use FieldSize's units: offset 2 and count 3 of "abcdef" give "cde". Null
// stays Null, so a caller can tell it from an empty piece.
QVariant Field::GetChunk(qint64 offset, qint64 count) const {
    const QVariant v = Value();
    if (v.isNull()) return QVariant();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().mid(offset, count);
    return textOf(v).mid(offset, count);
}

// A stored text of a text field, or a stored integer of a Long or Boolean field, is read as
// it is stored; every other value goes through Value.
QString Field::AsText() const {
    // An untyped column does not take the shortcut, because fromStorage hands its values on in
    // whatever type they were stored. When storedText declines, Value is used.
    if (m_owner && !m_info.untyped && (m_info.type == dbText || m_info.type == dbMemo)) {
        QString text;
        if (m_owner->storedText(m_index, text)) return text;
    }
    const QVariant v = Value();
    return v.isNull() ? QString() : textOf(v);
}

qint32 Field::AsLong() const {
    if (m_owner && !m_info.untyped && (m_info.type == dbLong || m_info.type == dbBoolean)) {
        qint64 n = 0;
        bool isNull = false;
        if (m_owner->storedInteger(m_index, n, isNull)) {
            // Any stored non-zero reads as -1, the same result toNumber gives for True on the
            // slower way.
            if (m_info.type == dbBoolean) return n != 0 ? -1 : 0;
            // Repeats the check of fromStorage, so a Long out of range raises 3349 whichever way
            // it is read.
            if (n < INT32_MIN || n > INT32_MAX) DaoError::raise(3349, kSource);
            return qint32(n);
        }
    }
    const QVariant v = Value();
    return v.isNull() ? 0 : qint32(wholeNumber(v, INT32_MIN, INT32_MAX));
}

bool Field::AsBool() const {
    if (m_owner && !m_info.untyped && (m_info.type == dbLong || m_info.type == dbBoolean)) {
        qint64 n = 0;
        bool isNull = false;
        if (m_owner->storedInteger(m_index, n, isNull)) {
            // The range matters even for a yes or no answer: without this test the shortcut would
            // return True where Value raises.
            if (m_info.type == dbLong && (n < INT32_MIN || n > INT32_MAX)) DaoError::raise(3349, kSource);
            return n != 0;
        }
    }
    const QVariant v = Value();
    if (v.isNull()) return false;
    const auto b = toBoolean(v);
    // Text that is neither True, False nor a number raises here instead of counting as False.
    if (!b) DaoError::raise(3421, kSource);
    return *b;
}

// More lenient than toStorage: a Boolean that cannot be read becomes False and a date an invalid
// QDateTime, where toStorage raises 3421. Null and untyped values pass unchanged.
QVariant Field::fromStorage(const ColumnInfo& c, const QVariant& stored) {
    if (stored.isNull() || c.untyped) return stored;
    switch (c.type) {
    case dbBoolean:
        return toBoolean(stored).value_or(false);
    case dbByte:
        return QVariant::fromValue(quint8(stored.toLongLong()));
    case dbInteger:
        return QVariant::fromValue(qint16(stored.toLongLong()));
    case dbLong: {
        const qint64 v = stored.toLongLong();
        if (v < INT32_MIN || v > INT32_MAX) DaoError::raise(3349, kSource);
        return qint32(v);
    }
    case dbCurrency:
    case dbDouble:
        return stored.toDouble();
    case dbSingle:
        return float(stored.toDouble());
    case dbDate:
        return toDate(stored).value_or(QDateTime());
    case dbLongBinary:
        // Text found in a binary column is returned as its UTF-8 bytes.
        return stored.typeId() == QMetaType::QByteArray ? stored : QVariant(textOf(stored).toUtf8());
    default:
        return textOf(stored);
    }
}

// `source` names the caller in the errors raised, since other classes such as Database convert
// through here too.
QVariant Field::toStorage(const ColumnInfo& c, const QVariant& value, const QString& source) {
    // A Boolean column has no Null: a missing value is stored as 0, which is False.
    if (value.isNull()) return c.type == dbBoolean ? QVariant(0) : QVariant();
    switch (c.type) {
    case dbBoolean: {
        const auto b = toBoolean(value);
        if (!b) DaoError::raise(3421, source);
        return *b ? -1 : 0;
    }
    case dbByte:
        return wholeNumber(value, 0, 255);
    case dbInteger:
        return wholeNumber(value, INT16_MIN, INT16_MAX);
    case dbLong:
        return wholeNumber(value, INT32_MIN, INT32_MAX);
    case dbCurrency:
    case dbSingle:
    case dbDouble: {
        const auto n = toNumber(value);
        if (!n) DaoError::raise(3421, source);
        return *n;
    }
    case dbDate: {
        const auto d = toDate(value);
        if (!d || !d->isValid()) DaoError::raise(3421, source);
        // Stored as text in one fixed form, whatever form the date came in.
        return d->toString(kDateFormat);
    }
    case dbLongBinary:
        return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : textOf(value).toUtf8();
    case dbText: {
        const QString text = textOf(value);
        // Length is counted in UTF-16 units, and a size of 0 means no limit. With size 5, "abcdef"
        // raises 3163 rather than being cut.
        if (c.size > 0 && text.size() > c.size) DaoError::raise(3163, source);
        return text;
    }
    default:
        return textOf(value);
    }
}

}  // namespace dao
