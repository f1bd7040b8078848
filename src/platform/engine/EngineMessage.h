#pragma once
// One message of a publication: an error, a warning, plain text or a debug message, with
// the template, its parameters and the component it came from.
#include <QString>

namespace lvengine {

class EngineMessage {
public:
    enum Statuses { Error = 0, Warning = 1, PlainText = 2, Debug = 3 };

    int Status() const { return m_status; }
    void setStatus(int v) { m_status = v; }
    const QString& Title() const { return m_title; }
    void setTitle(const QString& v) { m_title = v; }
    const QString& Message() const { return m_message; }
    void setMessage(const QString& v) { m_message = v; }
    const QString& TemplateName() const { return m_templateName; }
    void setTemplateName(const QString& v) { m_templateName = v; }
    // name="value" pairs joined by blanks.
    const QString& TemplateParameters() const { return m_templateParameters; }
    void setTemplateParameters(const QString& v) { m_templateParameters = v; }
    const QString& ComponentName() const { return m_componentName; }
    void setComponentName(const QString& v) { m_componentName = v; }

private:
    int m_status = PlainText;
    QString m_title;
    QString m_message;
    QString m_templateName;
    QString m_templateParameters;
    QString m_componentName;
};

}  // namespace lvengine
