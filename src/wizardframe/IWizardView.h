#pragma once
// What the wizard's navigation needs of the control on the screen: the host's mode, the
// contained controls, the page picture, the buttons and the events.
#include "platform/ui/ContainedControl.h"
#include "wizardframe/WizardEvents.h"

#include <QString>
#include <optional>
#include <vector>

namespace wizardframe {

class IWizardView {
public:
    virtual ~IWizardView() = default;

    // True when the host is in design mode.
    virtual bool DesignTime() const = 0;
    // The contained controls fetched when the control became visible; none before that.
    virtual std::optional<std::vector<platform::ui::ContainedControl>> ContainedControls() const = 0;
    // Shows the image-list image with that key in the page picture (none when it fails).
    virtual void ShowPageImage(const QString& key) = 0;

    virtual void setBackEnabled(bool on) = 0;
    virtual void setNextEnabled(bool on) = 0;
    virtual void setFinishEnabled(bool on) = 0;
    virtual void MakeNextDefault() = 0;
    virtual void MakeFinishDefault() = 0;
    virtual void ClearDefaultButton() = 0;

    virtual void RaiseNextClick(NextClickArgs& args) = 0;
    virtual void RaisePreviousClick(PreviousClickArgs& args) = 0;
    virtual void RaiseFinishReached(const QString& key) = 0;
    virtual void RaisePageShown(PageShownArgs& args) = 0;
};

}  // namespace wizardframe
