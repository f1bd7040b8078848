// The editor control demo with a word selected and a range highlighted.
#include "HtmlDemo.h"
#include "platform/automation/IDispatchById.h"
#include "screenshots/Screenshots.h"

namespace {

using automation::Invoke;
using automation::Variant;

enum ControlId { SelStart = 8, SelLength = 9, Highlight = 15 };

std::unique_ptr<QWidget> demo() {
    const QString page = lvtest::htmlDemoPage();
    auto ctrl = lvtest::makeHtmlDemo(page);
    const auto d = ctrl->dispatch();
    ctrl->grab();  // measures the font, so that the view knows what it shows
    // The visitor's name selected, the included file highlighted.
    std::vector<Variant> start{static_cast<std::int32_t>(page.indexOf(QStringLiteral("visitor}}</b>")))};
    d->invoke(SelStart, Invoke::Put, start);
    std::vector<Variant> length{std::int32_t(7)};
    d->invoke(SelLength, Invoke::Put, length);
    std::vector<Variant> highlight{static_cast<std::int32_t>(page.indexOf(QStringLiteral("row.lmvt"))), std::int32_t(8),
                                   std::int32_t(255 | (240 << 8) | (160 << 16))};
    d->invoke(Highlight, Invoke::Method, highlight);
    return ctrl;
}

const lvtest::ScreenshotRegistration registration("Quilltext", demo);

}  // namespace
