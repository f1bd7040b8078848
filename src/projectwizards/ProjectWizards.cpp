#include "projectwizards/ProjectWizards.h"

#include "projectwizards/frmRenamedObjects.h"
#include "projectwizards/frmWizardFrameset.h"
#include "projectwizards/frmSynchronizeObjects.h"

namespace projectwizards {

void ProjectWizards::ShowSynchronizeObjects() { frmSynchronizeObjects::Show(m_host); }

void ProjectWizards::ShowRenamedObjects(const QString& sList) { frmRenamedObjects::Start(m_host, sList); }

void ProjectWizards::UnloadRenamedObjects() { frmRenamedObjects::Unload(); }

void ProjectWizards::ShowFramesetWizard() { frmWizardFrameset::Show(m_host); }

}  // namespace projectwizards
