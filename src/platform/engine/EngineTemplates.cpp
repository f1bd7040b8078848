/*
 * Publishes templates of one bound project, one run at a time. PrepareProject chooses the project
 * and the profile; the publishing methods then all go through publishCall, which creates an
 * EngineRun on its stack. While that run lasts, m_run points to it, and the stepping, pausing and
 * stopping methods and the state queries work through this pointer. The user log, the run cache
 * and the log transaction can outlive a call, so that the items of a list, marked by first and
 * last, share them.
 */
#include "platform/engine/EngineTemplates.h"

#include "platform/dao/DBEngine.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/EnginePublishLog.h"
#include "platform/engine/EngineRun.h"
#include "platform/ui/Events.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

namespace lvengine {

EngineTemplates::EngineTemplates(QObject* parent) : QObject(parent) {}

// Commits log rows still pending when a list was left before its last item.
EngineTemplates::~EngineTemplates() { commitLogs(); }

void EngineTemplates::refuseWhileRunning(const char* member) const {
    if (m_running)
        err::raise(err::EngineRunning, QStringLiteral("EngineTemplates.") + QLatin1String(member),
                   QStringLiteral("The publishing engine is already running."));
}

void EngineTemplates::beginRun() {
    refuseWhileRunning("Publish");
    m_running = true;
}

void EngineTemplates::PrepareProject(const vellumkit::VellumFileName& projectFile, std::shared_ptr<EngineProject> project,
                                     bool refresh, bool profileGiven, const QString& profileName, const QString& lastArgument) {
    PrepareProject(projectFile, std::move(project), refresh, profileGiven, profileName, 0, lastArgument);
}

void EngineTemplates::PrepareProject(const vellumkit::VellumFileName& projectFile, std::shared_ptr<EngineProject> project,
                                     bool refresh, bool profileGiven, const QString& profileName, int,
                                     const QString&) {
    refuseWhileRunning("PrepareProject");
    bool justOpened = false;
    if (project) {
        m_project = std::move(project);
    } else {
        // The canonical path makes different spellings of one file compare equal, so the open
        // project is reused; for a file that does not exist it is empty.
        const QString wanted = QFileInfo(dao::DBEngine::cleanPath(projectFile.FullPath())).canonicalFilePath();
        if (!m_project || !m_project->IsOpen() || wanted != m_project->ProjectFile().FullPath()) {
            // Opened in a local first: if OpenProject raises, the project bound before stays in
            // place.
            auto own = std::make_shared<EngineProject>();
            own->OpenProject(projectFile, nullptr, true);
            m_project = std::move(own);
            justOpened = true;
        }
    }
    // Applies to a project that was passed in or already bound; one opened just above is not
    // loaded twice.
    if (refresh && !justOpened) m_project->ReloadSettings();
    if (profileGiven) {
        if (!m_project->Profiles().ProfileExists(profileName))
            err::raise(err::NoSuchProfile, QStringLiteral("EngineTemplates.PrepareProject"),
                       QStringLiteral("The profile %1 does not exist.").arg(profileName));
        m_runProfile = profileName;
    } else {
        // An empty name makes RunProfile use the project's current profile at the time of the run.
        m_runProfile.clear();
    }
}

std::shared_ptr<ProjectProfile> EngineTemplates::RunProfile() const {
    if (!m_project) return nullptr;
    if (m_runProfile.isEmpty()) return m_project->Profiles().CurrentProfile();
    return m_project->Profiles().Items().Item(m_runProfile.toLower());
}

bool EngineTemplates::DebugMode() const { return m_run && m_run->debugMode(); }

bool EngineTemplates::IsPaused() const { return m_run && m_run->paused(); }

std::shared_ptr<EngineBreakInfo> EngineTemplates::BreakInfo() const { return m_run ? m_run->breakInfo() : nullptr; }

const EngineCallStack& EngineTemplates::CallStack() const {
    // Gives callers a valid reference to an empty stack when nothing is running.
    static const EngineCallStack idle;
    return m_run ? m_run->callStack() : idle;
}

void EngineTemplates::PublishListItem(int id, int runMode, const QString& userName, bool writeLogs,
                                      const ParameterDictionary* values, bool first, bool last) {
    // A runMode of -1 turns debugging on; other values publish without it.
    publishCall(id, runMode == -1, false, userName, writeLogs, values, first, last);
}

void EngineTemplates::PublishObject(int id, int runMode, const QString& userName, bool writeLogs,
                                    const ParameterDictionary* values, bool first, bool last) {
    publishCall(id, runMode == -1, false, userName, writeLogs, values, first, last);
}

void EngineTemplates::PublishTemplate(int id, int runMode, const ParameterDictionary* values, int) {
    // LOGNAME is used only when USER is not set. Being first and last at once, the call gets its
    // own user log and cache, and its log rows are committed at the end.
    publishCall(id, runMode == -1, false, qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")), m_logging, values, true, true);
}

void EngineTemplates::StartStepping(int id, const QString& userName, bool writeLogs, const ParameterDictionary* values) {
    publishCall(id, true, true, userName, writeLogs, values, true, true);
}

void EngineTemplates::publishCall(int id, bool debug, bool stepping, const QString& userName, bool writeLogs,
                                  const ParameterDictionary* values, bool first, bool last) {
    refuseWhileRunning("Publish");
    if (!m_project || !m_project->IsOpen())
        err::raise(err::NoProjectBound, QStringLiteral("EngineTemplates.Publish"),
                   QStringLiteral("No project is bound to the publishing engine."));
    const auto profile = RunProfile();
    if (!profile)
        err::raise(err::NoSuchProfile, QStringLiteral("EngineTemplates.Publish"),
                   QStringLiteral("The profile %1 does not exist.").arg(m_runProfile));
    beginRun();
    // Locals are destroyed in reverse order, also on an exception: m_run is cleared, the run is
    // destroyed, the cache and the log transaction are dealt with, and endRun comes last. Moving
    // these declarations changes that order.
    const auto done = qScopeGuard([&] { endRun(); });
    EngineRun::Call call;
    call.debug = debug;
    call.stepping = stepping;
    call.userName = userName;
    call.writeLogs = writeLogs && m_logging;
    // Later items of a list reuse the id of the first; an item not marked as first still gets a
    // log if there has been none. The id is 0 when no logs are written.
    if (first || !m_hasUserLog) {
        m_userLogId = call.writeLogs ? EnginePublishLog(*m_project).createUserLog(userName) : 0;
        m_hasUserLog = true;
        if (call.writeLogs) platform::ui::raiseEvent([&] { emit UserLogCreated(); });
    }
    call.userLogId = m_userLogId;
    if (first || !m_cache) m_cache = std::make_shared<EngineRunCache>(*m_project);
    // The log rows of a list publication are committed together: at its last item, at a
    // stop or failure, or once control is back in the event loop between items.
    if (call.writeLogs && !m_logTransaction) {
        dao::Engine().BeginTrans();
        m_logTransaction = true;
    }
    // Stays false if publish raises, so an exception drops the cache and commits the logs just as
    // a stop does.
    bool finished = false;
    const auto dropCache = qScopeGuard([&] {
        if (last || !finished) {
            m_cache.reset();
            commitLogs();
        } else if (m_logTransaction && !std::exchange(m_commitPosted, true)) {
            QTimer::singleShot(0, this, [this] {
                m_commitPosted = false;
                // The timer can fire inside an event loop that a run keeps going. It then leaves
                // the transaction alone, and as m_commitPosted is already cleared, the end of that
                // run commits or posts again.
                if (!m_running) commitLogs();
            });
        }
    });
    EngineRun run(*this, m_project, profile, call, m_cache);
    m_run = &run;
    const auto detach = qScopeGuard([&] { m_run = nullptr; });
    finished = run.publish(id, values);
    if (finished && last) platform::ui::raiseEvent([&] { emit CheckHyperlinks(); });
}

void EngineTemplates::commitLogs() {
    // The flag is cleared before the commit, so a repeated call does nothing and the destructor,
    // the timer and the end of an item can all call this.
    if (!std::exchange(m_logTransaction, false)) return;
    platform::tryStep([] { dao::Engine().CommitTrans(); });
}

bool EngineTemplates::StepInto() { return m_run && m_run->resume(EngineRun::Resume::StepInto); }

bool EngineTemplates::StepOver() { return m_run && m_run->resume(EngineRun::Resume::StepOver); }

bool EngineTemplates::ContinuePublication() { return m_run && m_run->resume(EngineRun::Resume::Continue); }

bool EngineTemplates::PausePublication() { return m_run && m_run->pause(); }

bool EngineTemplates::StopPublication() {
    if (!m_run) return false;
    m_run->stop();
    // True says only that there was a run to stop; publishCall still does its own cleanup when
    // publish returns.
    return true;
}

}  // namespace lvengine
