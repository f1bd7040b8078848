#include "platform/engine/EngineTemplates.h"

#include "platform/dao/DBEngine.h"
#include "platform/engine/EngineErrors.h"

#include <QFileInfo>

namespace lvengine {

EngineTemplates::EngineTemplates(QObject* parent) : QObject(parent) {}

EngineTemplates::~EngineTemplates() = default;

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
        const QString wanted = QFileInfo(dao::DBEngine::cleanPath(projectFile.FullPath())).canonicalFilePath();
        if (!m_project || !m_project->IsOpen() || wanted != m_project->ProjectFile().FullPath()) {
            auto own = std::make_shared<EngineProject>();
            own->OpenProject(projectFile, nullptr, true);
            m_project = std::move(own);
            justOpened = true;
        }
    }
    if (refresh && !justOpened) m_project->ReloadSettings();
    if (profileGiven) {
        if (!m_project->Profiles().ProfileExists(profileName))
            err::raise(err::NoSuchProfile, QStringLiteral("EngineTemplates.PrepareProject"),
                       QStringLiteral("The profile %1 does not exist.").arg(profileName));
        m_runProfile = profileName;
    } else {
        m_runProfile.clear();
    }
}

std::shared_ptr<ProjectProfile> EngineTemplates::RunProfile() const {
    if (!m_project) return nullptr;
    if (m_runProfile.isEmpty()) return m_project->Profiles().CurrentProfile();
    return m_project->Profiles().Items().Item(m_runProfile.toLower());
}

}  // namespace lvengine
