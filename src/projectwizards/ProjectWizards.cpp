/*
 * Hands each wizard command to a static entry point of the window that carries it out, passing the
 * host along wherever that window needs one. Apart from the host reference no state is kept here,
 * so the host must outlive this object. Strings the windows return go back to the caller
 * unchanged.
 */
#include "projectwizards/ProjectWizards.h"

#include "projectwizards/frmRenamedObjects.h"
#include "projectwizards/frmWizardFrameset.h"
#include "projectwizards/frmWizardNewProject.h"
#include "projectwizards/frmWizardScript.h"
#include "projectwizards/frmSynchronizeObjects.h"
#include "projectwizards/frmWizardImport.h"

namespace projectwizards {

void ProjectWizards::ShowSynchronizeObjects() { frmSynchronizeObjects::Show(m_host); }

QString ProjectWizards::StartImport() { return frmWizardImport::Start(m_host); }

void ProjectWizards::ShowRenamedObjects(const QString& sList) { frmRenamedObjects::Start(m_host, sList); }

void ProjectWizards::UnloadRenamedObjects() { frmRenamedObjects::Unload(); }

QString ProjectWizards::MakeNewProject(bool bModal) { return frmWizardNewProject::MakeNewProject(m_host, bModal); }

void ProjectWizards::ShowFramesetWizard() { frmWizardFrameset::Show(m_host); }

}  // namespace projectwizards

namespace projectwizards {

QString ProjectWizards::ConstructPublicationScript() { return frmWizardScript::ConstructCode(m_host); }

}  // namespace projectwizards
