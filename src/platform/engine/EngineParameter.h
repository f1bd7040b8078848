#pragma once
// One named value: handed to a publication, read from a tag attribute, or a profile's
// identifier with its value, description and password flag.
#include <QString>

namespace lvengine {

class EngineParameter {
public:
    EngineParameter() = default;
    EngineParameter(QString name, QString value) : m_name(std::move(name)), m_value(std::move(value)) {}

    const QString& Name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    const QString& Value() const { return m_value; }
    void setValue(const QString& v) { m_value = v; }
    const QString& Description() const { return m_description; }
    void setDescription(const QString& v) { m_description = v; }
    bool IsPassword() const { return m_isPassword; }
    void setIsPassword(bool v) { m_isPassword = v; }
    // "" unless the identifier was renamed since the profile list's BeginEdit.
    const QString& PreviousName() const { return m_previousName; }
    void setPreviousName(const QString& v) { m_previousName = v; }
    // Tag attributes: the white space before the name, and the quote of the value.
    const QString& LeadingText() const { return m_leadingText; }
    void setLeadingText(const QString& v) { m_leadingText = v; }
    bool DoubleQuoted() const { return m_doubleQuoted; }
    void setDoubleQuoted(bool v) { m_doubleQuoted = v; }

private:
    QString m_name;
    QString m_value;
    QString m_description;
    bool m_isPassword = false;
    QString m_previousName;
    QString m_leadingText;
    bool m_doubleQuoted = false;
};

}  // namespace lvengine
