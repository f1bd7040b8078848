#pragma once
// Named windows rendered to PNG files by `make screenshot`. Each file in this folder
// registers its windows with a static Registration.
#include <QWidget>
#include <functional>
#include <memory>

namespace lvtest {

using ScreenshotFactory = std::function<std::unique_ptr<QWidget>()>;

struct ScreenshotRegistration {
    ScreenshotRegistration(const char* name, ScreenshotFactory factory);
};

}  // namespace lvtest
