#pragma once
// The publishing engine's main object: bound to a project by PrepareProject, it runs the
// publications. This is the binding and the run state; the publish, step and debugging
// members and the events belong to the publishing side of the engine.
#include "platform/engine/EngineProject.h"

#include <QObject>
#include <memory>

namespace lvengine {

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

protected:
    // The publishing side marks its runs; 63010 when one is already in progress.
    void beginRun();
    void endRun() { m_running = false; }
    void refuseWhileRunning(const char* member) const;

private:
    std::shared_ptr<EngineProject> m_project;
    QString m_runProfile;
    bool m_running = false;
};

}  // namespace lvengine
