// The three-page example wizard built on the wizard frame control: running on its second
// page, and in design mode beside its page editor.
#include "screenshots/Screenshots.h"
#include "wizardframe/ThreePageWizard.h"

namespace {

automation::PropertyBag designedPages() {
    wizardtest::ThreePageWizard design(true);
    design.showAndPaint();
    design.designPages();
    automation::PropertyBag bag;
    design.Wizard1->WriteProperties(bag);
    return bag;
}

const lvtest::ScreenshotRegistration running("WizardLumivarde", [] {
    auto host = std::make_unique<wizardtest::ThreePageWizard>(false);
    host->Wizard1->ReadProperties(designedPages());
    host->showAndPaint();
    host->Wizard1->ShowNext();
    host->optKind1->setChecked(true);
    return std::unique_ptr<QWidget>(std::move(host));
});

const lvtest::ScreenshotRegistration designing("WizardLumivarde-design", [] {
    auto host = std::make_unique<wizardtest::ThreePageWizard>(true);
    host->Wizard1->ReadProperties(designedPages());
    return std::unique_ptr<QWidget>(std::move(host));
});

}  // namespace
