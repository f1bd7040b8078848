/*
 * Keeps a control's properties as a vector of name and value pairs, searched from the front
 * without regard to case, and moves them to and from JSON. Writes end in the two-argument
 * WriteProperty, which replaces a value in place or appends, so a name occurs once and keeps its
 * first position. Typed reads turn the stored QVariant into a Variant and leave the conversion
 * rules to the Variant functions. Form data is a JSON object with one bag for each control, built
 * with toJson and read back with fromJson.
 */
#include "platform/automation/PropertyBag.h"

#include "platform/automation/Variant.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QWidget>
#include <cmath>

namespace automation {

namespace {

Variant toVariant(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Bool: return v.toBool();
        case QMetaType::Short: return static_cast<std::int16_t>(v.toInt());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            const qlonglong n = v.toLongLong();
            // A whole number within 32 bits becomes an int32, a larger one a double: 3000000000
            // turns into 3e9, so that readInt32 raises an overflow instead of wrapping round.
            if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<std::int32_t>(n);
            return static_cast<double>(n);
        }
        case QMetaType::Double:
        case QMetaType::Float: return v.toDouble();
        case QMetaType::QString: return v.toString();
        default:
            // A null, such as a JSON null, becomes the empty Variant, which the typed reads give
            // as 0, False or an empty text.
            if (!v.isValid() || v.isNull()) return Variant();
            if (v.canConvert<QString>()) return v.toString();
            throw platform::Error(platform::err::TypeMismatch, QStringLiteral("Automation.PropertyBag"),
                                  QStringLiteral("Type mismatch"));
    }
}

}  // namespace

int PropertyBag::indexOf(const QString& name) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    const int i = indexOf(name);
    return i < 0 ? defaultValue : m_entries[i].second;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value) {
    const int i = indexOf(name);
    // Replacing keeps both the position and the spelling of the name as first written.
    if (i < 0) m_entries.emplace_back(name, value);
    else m_entries[i].second = value;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    // The stored entry has to go, or an older value would outlive the write: after 5, writing 0
    // with default 0 removes the entry, and a read gives its caller's default again.
    if (value == defaultValue) {
        remove(name);
        return;
    }
    WriteProperty(name, value);
}

bool PropertyBag::contains(const QString& name) const { return indexOf(name) >= 0; }

void PropertyBag::remove(const QString& name) {
    const int i = indexOf(name);
    if (i >= 0) m_entries.erase(m_entries.begin() + i);
}

std::vector<QString> PropertyBag::names() const {
    std::vector<QString> out;
    for (const auto& e : m_entries) out.push_back(e.first);
    return out;
}

bool PropertyBag::readBool(const QString& name, bool defaultValue) const {
    const int i = indexOf(name);
    // The default stands in only for a missing entry; one that is stored but empty is converted,
    // here to False.
    return i < 0 ? defaultValue : toBool(toVariant(m_entries[i].second));
}

std::int16_t PropertyBag::readInt16(const QString& name, std::int16_t defaultValue) const {
    const int i = indexOf(name);
    // The range check is in toInt16: a stored 40000 raises an overflow and 2.5 reads as 2.
    return i < 0 ? defaultValue : toInt16(toVariant(m_entries[i].second));
}

std::int32_t PropertyBag::readInt32(const QString& name, std::int32_t defaultValue) const {
    const int i = indexOf(name);
    return i < 0 ? defaultValue : toInt32(toVariant(m_entries[i].second));
}

double PropertyBag::readDouble(const QString& name, double defaultValue) const {
    const int i = indexOf(name);
    return i < 0 ? defaultValue : toDouble(toVariant(m_entries[i].second));
}

QString PropertyBag::readString(const QString& name, const QString& defaultValue) const {
    const int i = indexOf(name);
    return i < 0 ? defaultValue : toString(toVariant(m_entries[i].second));
}

std::uint32_t PropertyBag::readColor(const QString& name, std::uint32_t defaultValue) const {
    const int i = indexOf(name);
    if (i < 0) return defaultValue;
    // Read as a double, since that holds both the signed and the unsigned 32-bit range exactly.
    // The cast then goes through a 64-bit integer, because a negative double has no defined
    // conversion to an unsigned type: -2147483643 becomes 0x80000005.
    const double d = toDouble(toVariant(m_entries[i].second));
    if (d < INT32_MIN || d > UINT32_MAX)
        throw platform::Error(platform::err::Overflow, QStringLiteral("Automation.PropertyBag"), QStringLiteral("Overflow"));
    // Stored signed (system colours are negative Longs) or unsigned.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(d));
}

QImage PropertyBag::readPicture(const QString& name) const {
    const QString path = readString(name, QString());
    return path.isEmpty() ? QImage() : QImage(path);
}

void PropertyBag::writeExtent(const QWidget& w) {
    const double twipsW = platform::ui::Twips::width(&w);
    const double twipsH = platform::ui::Twips::height(&w);
    // An inch is 1440 twips or 2540 hundredths of a millimetre, which makes the factor 2540/1440 =
    // 127/72; a width of 1440 twips is stored as 2540.
    WriteProperty(QStringLiteral("_ExtentX"), static_cast<int>(std::lround(twipsW * 127.0 / 72.0)));
    WriteProperty(QStringLiteral("_ExtentY"), static_cast<int>(std::lround(twipsH * 127.0 / 72.0)));
}

QJsonObject PropertyBag::toJson() const {
    // JSON objects do not keep member order, so the order travels as a list of pairs.
    QJsonArray entries;
    for (const auto& [name, value] : m_entries) entries.append(QJsonArray{name, QJsonValue::fromVariant(value)});
    return QJsonObject{{QStringLiteral("entries"), entries}};
}

// Reads two shapes: the list of pairs toJson writes, as in {"entries": [["Left", 120], ["Top",
// 60]]}, and a plain object whose members are the properties, taken in the order QJsonObject
// iterates them. Names that differ only in case fall together, the last value winning.
PropertyBag PropertyBag::fromJson(const QJsonObject& object) {
    PropertyBag bag;
    const QJsonValue entries = object.value(QStringLiteral("entries"));
    if (entries.isArray()) {
        for (const QJsonValue& e : entries.toArray()) {
            const QJsonArray pair = e.toArray();
            // A malformed pair is passed over and the rest of the bag is still read.
            if (pair.size() != 2 || !pair.at(0).isString()) continue;
            bag.WriteProperty(pair.at(0).toString(), pair.at(1).toVariant());
        }
    } else {
        for (auto it = object.begin(); it != object.end(); ++it) bag.WriteProperty(it.key(), it.value().toVariant());
    }
    return bag;
}

std::map<QString, PropertyBag> PropertyBag::readFormData(const QString& path) {
    const QString source = QStringLiteral("Automation.PropertyBag.readFormData");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::FileNotFound, source, QStringLiteral("File not found"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        throw platform::Error(platform::err::InvalidFileFormat, source, QStringLiteral("Invalid file format"));
    std::map<QString, PropertyBag> bags;
    const QJsonObject controls = doc.object();
    // Members that are not objects are skipped, so they get no bag.
    for (auto it = controls.begin(); it != controls.end(); ++it)
        if (it.value().isObject()) bags.emplace(it.key(), fromJson(it.value().toObject()));
    return bags;
}

void PropertyBag::writeFormData(const QString& path, const std::map<QString, PropertyBag>& bags) {
    QJsonObject controls;
    for (const auto& [name, bag] : bags) controls.insert(name, bag.toJson());
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // open, write or commit leaves the previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(controls).toJson()) < 0 || !file.commit())
        throw platform::Error(platform::err::PathFileAccess, QStringLiteral("Automation.PropertyBag.writeFormData"),
                              QStringLiteral("Path/File access error"));
}

}  // namespace automation
