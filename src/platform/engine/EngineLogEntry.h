#pragma once
// What LogAdded hands over for one finished document or script run.
#include "platform/vellumkit/VellumFileName.h"

#include <QString>

namespace lvengine {

class EngineLogEntry {
public:
    // The PublishLog row's ID, 0 when the run writes no log rows.
    int LogId() const { return m_logId; }
    void setLogId(int v) { m_logId = v; }
    // True for a publication script, which writes no file.
    bool Skip() const { return m_skip; }
    void setSkip(bool v) { m_skip = v; }
    const vellumkit::VellumFileName& File() const { return m_file; }
    void setFile(const vellumkit::VellumFileName& v) { m_file = v; }
    const QString& URL() const { return m_url; }
    void setURL(const QString& v) { m_url = v; }
    int TemplateId() const { return m_templateId; }
    void setTemplateId(int v) { m_templateId = v; }
    const QString& Name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }

private:
    int m_logId = 0;
    bool m_skip = false;
    vellumkit::VellumFileName m_file;
    QString m_url;
    int m_templateId = 0;
    QString m_name;
};

}  // namespace lvengine
