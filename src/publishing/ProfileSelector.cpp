/*
 * Fills the tool bar's profile combo, switches the project's current profile and starts the two
 * settings dialogs. While the combo is rebuilt m_filling is set, so that a listener can ask
 * bFillingProfiles() and tell the rebuild from a user's choice. The hooks are optional, and each
 * is tested before its call.
 */
#include "publishing/ProfileSelector.h"

#include "platform/engine/EngineProject.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "publishing/frmProjectProfiles.h"
#include "publishing/frmSettings.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QComboBox>

namespace publishing {

namespace {
const QString kCombo = QStringLiteral("mnuPublishProfiles");
}

void ProfileSelector::FillProfiles() {
    m_filling = true;
    try {
        auto& tool = m_tools.Tools(kCombo);
        tool.ComboClear();
        const auto& project = GlobalRoutines::objProject();
        const QString current = project ? project->Profiles().CurrentName() : QString();
        if (!current.isEmpty()) {
            // The current profile is left out here and added after the loop, so its index is the
            // count minus one. With no current profile the combo stays empty.
            for (const auto& profile : project->Profiles().Items().Items())
                if (profile && profile->Name() != current) tool.ComboAddItem(profile->Name());
            tool.ComboAddItem(current);
            if (QComboBox* box = tool.comboBox()) tool.setComboListIndex(box->count() - 1);
        }
    } catch (...) {
        // Without this reset a failed fill would leave bFillingProfiles() true for good.
        m_filling = false;
        throw;
    }
    m_filling = false;
    if (hooks.setLocationInStatusbar) hooks.setLocationInStatusbar();
}

void ProfileSelector::PublishProfiles(const QString& sProfile) {
    // A project must be open. The profile is switched first, so that the stored user state and the
    // status bar follow the new one.
    auto& project = *GlobalRoutines::objProject();
    project.setCurrentProfile(sProfile);
    const QString user = objApplicationSettings->sUsername;
    project.StoreUserState(user, user, hooks.selectedKey ? hooks.selectedKey() : QString());
    if (hooks.setLocationInStatusbar) hooks.setLocationInStatusbar();
    if (hooks.ftpDisconnect) hooks.ftpDisconnect();
    if (hooks.clearDebugInfo) hooks.clearDebugInfo(false);
}

bool ProfileSelector::StartProjectSettings(int& exitMode) { return frmSettings::Start(exitMode); }

bool ProfileSelector::StartProjectProfiles(int& exitMode, QString& sIdentifierToEdit) {
    return frmProjectProfiles::Start(exitMode, sIdentifierToEdit);
}

}  // namespace publishing
