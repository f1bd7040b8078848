#pragma once
// The tool bar's profile combo "mnuPublishProfiles" and the two project settings dialogs the
// window opens under the settings lock: filling the combo with the current profile last,
// switching the profile, and the General Project Settings and Project Profiles dialogs.
#include "publishing/IPublicationLogs.h"

#include <functional>

namespace platform::toolbars {
class ToolBarManager;
}

namespace publishing {

class ProfileSelector : public IProjectProfiles {
public:
    struct Hooks {
        // The window's status-bar location of the current profile.
        std::function<void()> setLocationInStatusbar;
        // The project tree's selected key.
        std::function<QString()> selectedKey;
        std::function<void()> ftpDisconnect;
        std::function<void(bool)> clearDebugInfo;
    };

    explicit ProfileSelector(platform::toolbars::ToolBarManager& tools) : m_tools(tools) {}
    Hooks hooks;

    void FillProfiles() override;
    void PublishProfiles(const QString& sProfile) override;
    bool bFillingProfiles() const override { return m_filling; }
    bool StartProjectSettings(int& exitMode) override;
    bool StartProjectProfiles(int& exitMode, QString& sIdentifierToEdit) override;

private:
    platform::toolbars::ToolBarManager& m_tools;
    bool m_filling = false;
};

}  // namespace publishing
