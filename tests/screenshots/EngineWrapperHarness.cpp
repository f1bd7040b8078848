// The engine wrapper's harness window as it opens.
#include "Screenshots.h"
#include "enginewrapper/frmTest.h"

namespace {

const lvtest::ScreenshotRegistration harness("LVEngineWrapperTest", [] {
    auto form = std::make_unique<enginewrapper::frmTest>();
    form->ensureLoaded();
    return std::unique_ptr<QWidget>(std::move(form));
});

}  // namespace
