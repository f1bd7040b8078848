#pragma once
// The project wizards as the main window reaches them (mainwindow::IProjectWizards): each
// command is served once its window is there.
#include "mainwindow/IProjectWizards.h"

namespace projectwizards {

class IWizardsHost;

class ProjectWizards : public mainwindow::IProjectWizards {
public:
    explicit ProjectWizards(IWizardsHost& host) : m_host(host) {}

    QStringList ServedKeys() const override {
        return {QStringLiteral("mnuProjectSynchronize"), QStringLiteral("mnuWizardFrameset"),
                QStringLiteral("mnuFileNewProject"), QStringLiteral("mnuWizardPublicationScript"),
                QStringLiteral("mnuFileImport")};
    }
    QString MakeNewProject(bool bModal) override;
    void ShowSynchronizeObjects() override;
    QString StartImport() override;
    void ShowRenamedObjects(const QString& sList) override;
    void UnloadRenamedObjects() override;
    void ShowFramesetWizard() override;
    QString ConstructPublicationScript() override;

private:
    IWizardsHost& m_host;
};

}  // namespace projectwizards
