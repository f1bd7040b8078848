#pragma once
// The wrapper as a control without a user interface: on a host's window it shows only its
// picture, 450 x 480 twips. Hosts call it late-bound by member name (DispIdOfName, then
// invoke); its events are the class's, TemplatePublished passing the name by value.
#include "enginewrapper/classEngineWrapper.h"
#include "platform/automation/IDispatchById.h"

#include <QWidget>

namespace enginewrapper {

class ucEngineWrapper : public QWidget, public automation::IDispatchById {
    Q_OBJECT
public:
    enum DispIds { dispLogFile = 1, dispLoggingActive, dispInitialized, dispEngineIsRunning, dispInit, dispStartPublication,
                   dispStopPublication, dispResetParams, dispAddParam };

    explicit ucEngineWrapper(QWidget* parent = nullptr);
    ~ucEngineWrapper() override;

    // The dispatch id of a member by its name (letter case ignored), 0 for none.
    static std::int32_t DispIdOfName(const QString& name);
    automation::Variant invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& args) override;

    classEngineWrapper& wrapper() { return m_wrapper; }

signals:
    void ProjectInitialized();
    void PublicationFinished();
    void PublicationStarted();
    void Message(std::shared_ptr<enginewrapper::classMessage> objMessage);
    void PublicationCancelled();
    void TemplatePublished(const QString& sTemplateName);
    void FilePublished(QString* sFile);
    void URLPublished(QString* sURL);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    classEngineWrapper m_wrapper;
};

}  // namespace enginewrapper
