#include "projectwizards/ProjectWizards.h"

#include "projectwizards/frmRenamedObjects.h"
#include "projectwizards/frmSynchronizeObjects.h"

namespace projectwizards {

void ProjectWizards::ShowSynchronizeObjects() { frmSynchronizeObjects::Show(m_host); }

void ProjectWizards::ShowRenamedObjects(const QString& sList) { frmRenamedObjects::Start(m_host, sList); }

void ProjectWizards::UnloadRenamedObjects() { frmRenamedObjects::Unload(); }

}  // namespace projectwizards
