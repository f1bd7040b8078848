#pragma once
// Publishes templates of a project for hosts other than the main program: point it at a
// project database, collect parameter values, start the publication of one template by
// name and receive the engine's progress as simple events; a plain text log keeps what it
// relays. The engine's own objects stay inside.
#include "enginewrapper/WrapperTypes.h"
#include "enginewrapper/classMessage.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QObject>
#include <QVariantList>
#include <memory>
#include <vector>

namespace lvengine {
class EngineTemplates;
class EngineMessage;
class EngineLogEntry;
}  // namespace lvengine

namespace enginewrapper {

class classEngineWrapper : public QObject {
    Q_OBJECT
public:
    explicit classEngineWrapper(QObject* parent = nullptr);
    ~classEngineWrapper() override;

    const QString& LogFile() const { return m_logFile; }
    void setLogFile(const QString& v) { m_logFile = v; }
    bool LoggingActive() const { return m_loggingActive; }
    void setLoggingActive(bool v) { m_loggingActive = v; }
    bool Initialized() const { return m_initialized; }
    // False without an engine object, else whether it runs.
    bool EngineIsRunning() const;

    // Takes the project file for the next publications (it is opened at each start).
    void Init(const QString& sFile = QString());
    // A new, empty collection for hosts that cannot make one.
    QVariantList GetCollection() const { return {}; }
    // Publishes the template with the collected parameters and returns when the run ended.
    void StartPublication(const QString& sTemplateName, const QString& sProfile = QString(),
                          const QString& sPassword = QString());
    // The template's id, -1 when the project has none of that name or cannot be read.
    int GetTemplateId(const QString& sTemplateName) const;
    void StopPublication();
    void ResetParams() { m_params.clear(); }
    void AddParam(const QString& sName, const QString& sValue) { m_params.push_back({sName, sValue}); }

signals:
    void ProjectInitialized();
    void PublicationFinished();
    void PublicationStarted();
    void Message(std::shared_ptr<enginewrapper::classMessage> objMessage);
    void PublicationCancelled();
    void TemplatePublished(QString* sTemplateName);
    void FilePublished(QString* sFile);
    void URLPublished(QString* sURL);

private:
    void newEngine();
    void relayMessage(const std::shared_ptr<lvengine::EngineMessage>& message);
    void relayLogEntry(const std::shared_ptr<lvengine::EngineLogEntry>& entry);
    // One line of the text log (when LoggingActive); the first line of this object deletes
    // the old file.
    void log(const QString& text);

    bool m_initialized = false;
    vellumkit::VellumFileName m_projectFile;
    bool m_cancelled = false;
    bool m_loggingActive = false;
    QString m_logFile;
    bool m_logStarted = false;
    std::vector<ParamType> m_params;
    std::unique_ptr<lvengine::EngineTemplates> m_objTemplates;
};

}  // namespace enginewrapper
