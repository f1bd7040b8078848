#pragma once
// The wizard relay: pages and the page collection ask it for the control each time they
// need it and keep no reference to the control themselves.
#include <functional>

namespace wizardframe {

class WizardNavigation;

class classIntermediair {
public:
    // Event GiveMeYou: the control's handler puts itself into the argument.
    std::function<void(WizardNavigation*& objWizard)> GiveMeYou;

    // Raises GiveMeYou and returns what the handler handed (null when no one answered).
    WizardNavigation* GetWizard() const {
        WizardNavigation* wizard = nullptr;
        if (GiveMeYou) GiveMeYou(wizard);
        return wizard;
    }
};

}  // namespace wizardframe
