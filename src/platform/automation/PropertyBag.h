#pragma once
// A control's stored property set: ordered, names compared ignoring case.
#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace automation {

class PropertyBag {
public:
    // The stored value, or the default for a missing entry.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = QVariant()) const;
    // Writes the value; with a default, an entry equal to it is omitted (and a stored one removed).
    void WriteProperty(const QString& name, const QVariant& value);
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue);

    bool contains(const QString& name) const;
    void remove(const QString& name);
    void clear() { m_entries.clear(); }
    std::vector<QString> names() const;
    int count() const { return static_cast<int>(m_entries.size()); }

    // Typed reads convert as automation does and raise 13 for a value that does not convert.
    bool readBool(const QString& name, bool defaultValue) const;
    std::int16_t readInt16(const QString& name, std::int16_t defaultValue) const;
    std::int32_t readInt32(const QString& name, std::int32_t defaultValue) const;
    double readDouble(const QString& name, double defaultValue) const;
    QString readString(const QString& name, const QString& defaultValue) const;
    // Colours are stored as &H00BBGGRR& values (or system colours with bit 31 set).
    std::uint32_t readColor(const QString& name, std::uint32_t defaultValue) const;
    // Pictures are stored as resource or file paths; a missing entry gives a null image.
    QImage readPicture(const QString& name) const;

    // The framework's extent entries, in hundredths of a millimetre, from a widget's size.
    void writeExtent(const QWidget& w);

    // Stored form: a JSON object whose member order is the bag's order.
    QJsonObject toJson() const;
    static PropertyBag fromJson(const QJsonObject& object);

    // A window's stored form data: one bag per hosted control, by the control's name, in a JSON
    // file or resource (":/forms/<frmName>.json"). Reading raises 53 for a missing file and 321
    // for one that is not form data; writing raises 75 when the file cannot be written.
    static std::map<QString, PropertyBag> readFormData(const QString& path);
    static void writeFormData(const QString& path, const std::map<QString, PropertyBag>& bags);

private:
    int indexOf(const QString& name) const;
    std::vector<std::pair<QString, QVariant>> m_entries;
};

}  // namespace automation
