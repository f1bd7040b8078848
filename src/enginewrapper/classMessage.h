/*
 * Holds one message as plain texts and a status that listeners read through a shared pointer in
 * the Message events, so the receivers of one event see the same object.
 */
#pragma once
// The wrapper's copy of one engine message.
#include "enginewrapper/WrapperTypes.h"

namespace enginewrapper {

class classMessage {
public:
    const QString& TemplateParameters() const { return m_templateParameters; }
    void setTemplateParameters(const QString& v) { m_templateParameters = v; }
    enumMessage Status() const { return m_status; }
    void setStatus(enumMessage v) { m_status = v; }
    const QString& Title() const { return m_title; }
    void setTitle(const QString& v) { m_title = v; }
    const QString& Message() const { return m_message; }
    void setMessage(const QString& v) { m_message = v; }
    const QString& TemplateName() const { return m_templateName; }
    void setTemplateName(const QString& v) { m_templateName = v; }
    const QString& ComponentName() const { return m_componentName; }
    void setComponentName(const QString& v) { m_componentName = v; }

private:
    QString m_templateParameters;
    // A message whose status nobody sets counts as normal, which frmTest prints in black without a
    // heading word.
    enumMessage m_status = smMessageNormal;
    QString m_title;
    QString m_message;
    QString m_templateName;
    // Empty when there is no component to name; frmTest then leaves that line out.
    QString m_componentName;
};

}  // namespace enginewrapper
