#pragma once
// The publishing engine's main object: bound to a project by PrepareProject, it runs the
// publications. This is the binding and the run state; the publish, step and debugging
// members and the events belong to the publishing side of the engine.
#include "platform/engine/EngineBreakInfo.h"
#include "platform/engine/EngineBreakpoints.h"
#include "platform/engine/EngineCallStack.h"
#include "platform/engine/EngineLogEntry.h"
#include "platform/engine/EngineMessage.h"
#include "platform/engine/EngineProject.h"

#include <QObject>
#include <memory>

namespace lvengine {

class EngineRun;
class EngineRunCache;

class EngineTemplates : public QObject {
    Q_OBJECT
public:
    explicit EngineTemplates(QObject* parent = nullptr);
    ~EngineTemplates() override;

    // Binds the engine to a project: the given one, else its own project object, opened
    // when it has none or its file differs. refresh reads that project's settings and
    // profiles again; with profileGiven that profile serves the runs (63016 when the
    // project has none of that name), else the current one. options is 0 at every call;
    // the last argument (a project name or a password) is neither kept nor shown.
    // 63010 while a publication runs.
    void PrepareProject(const vellumkit::VellumFileName& projectFile, std::shared_ptr<EngineProject> project,
                        bool refresh, bool profileGiven, const QString& profileName, int options,
                        const QString& lastArgument);
    void PrepareProject(const vellumkit::VellumFileName& projectFile, std::shared_ptr<EngineProject> project,
                        bool refresh, bool profileGiven, const QString& profileName, const QString& lastArgument);

    // The bound project, null before PrepareProject.
    std::shared_ptr<EngineProject> Project() const { return m_project; }
    // The profile the runs use.
    std::shared_ptr<ProjectProfile> RunProfile() const;
    // True while a publish or step call is in progress (paused included).
    bool IsRunning() const { return m_running; }
    // A debug run (run mode -1) is in progress; it waits at a break.
    bool DebugMode() const;
    bool IsPaused() const;
    // Where the run waits, while paused; else nothing.
    std::shared_ptr<EngineBreakInfo> BreakInfo() const;
    // The objects the run is inside (empty when idle).
    const EngineCallStack& CallStack() const;
    EngineBreakpoints& Breakpoints() { return m_breakpoints; }

    // Options of the runs.
    bool BreakAtTextCodeElements() const { return m_breakAtText; }
    void setBreakAtTextCodeElements(bool v) { m_breakAtText = v; }
    bool IgnoreWarnings() const { return m_ignoreWarnings; }
    void setIgnoreWarnings(bool v) { m_ignoreWarnings = v; }
    bool ShowFTPMessages() const { return m_showFtpMessages; }
    void setShowFTPMessages(bool v) { m_showFtpMessages = v; }
    // Whether runs write UserLog and PublishLog rows (default True).
    bool Logging() const { return m_logging; }
    void SetLogging(bool v) { m_logging = v; }

    // Publishes one template or script and returns when the run has ended. runMode -1 is a
    // debug run. values: EngineParameter records by lower-cased name, or nothing. first
    // starts a user log (so does a call while this engine has none); last ends the call
    // with CheckHyperlinks unless it was stopped. 63010 while running, 63011 unbound.
    void PublishListItem(int id, int runMode, const QString& userName, bool writeLogs, const ParameterDictionary* values,
                         bool first, bool last);
    void PublishObject(int id, int runMode, const QString& userName, bool writeLogs, const ParameterDictionary* values,
                       bool first, bool last);
    // PublishObject with the login name, the logging option, first and last.
    void PublishTemplate(int id, int runMode, const ParameterDictionary* values, int flags = 0);
    // A debug run that breaks before the object's first tag.
    void StartStepping(int id, const QString& userName, bool writeLogs, const ParameterDictionary* values);
    // While paused: run on to the next element (into a component it enters), to the next
    // one at the same or an outer level, or to the next breakpoint. False when not paused.
    bool StepInto();
    bool StepOver();
    bool ContinuePublication();
    // A debug run breaks before its next breakable element; False in a plain run or idle.
    bool PausePublication();
    // Ends the run at the next element boundary, also when paused; False when idle.
    bool StopPublication();

signals:
    void UserLogCreated();
    void MessageEx(std::shared_ptr<lvengine::EngineMessage> message, QString* formatted);
    void Message(std::shared_ptr<lvengine::EngineMessage> message);
    void Message2(const QString& text, const QString& title);
    void Break();
    void CodeCompleted(int kind, int id);
    void XMLParseError(const QString& reason, const QString& text, int line, int position, int length,
                       int absolutePosition, bool* continueRun);
    void LogAdded(std::shared_ptr<lvengine::EngineLogEntry> entry);
    void TemplatePublished(const QString& name);
    void CheckHyperlinks();

protected:
    // The publishing side marks its runs; 63010 when one is already in progress.
    void beginRun();
    void endRun() { m_running = false; }
    void refuseWhileRunning(const char* member) const;

private:
    void publishCall(int id, bool debug, bool stepping, const QString& userName, bool writeLogs,
                     const ParameterDictionary* values, bool first, bool last);
    void commitLogs();

    std::shared_ptr<EngineProject> m_project;
    QString m_runProfile;
    bool m_running = false;
    bool m_breakAtText = false;
    bool m_ignoreWarnings = false;
    bool m_showFtpMessages = true;
    bool m_logging = true;
    int m_userLogId = 0;
    bool m_hasUserLog = false;
    bool m_logTransaction = false;
    bool m_commitPosted = false;  // the commit between items is waiting in the event queue
    EngineBreakpoints m_breakpoints;
    EngineRun* m_run = nullptr;
    // Shared by the items of a list publication until its last item.
    std::shared_ptr<EngineRunCache> m_cache;
};

}  // namespace lvengine
