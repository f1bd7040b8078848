// The Syntax Coloring dialog as File > Syntax Color Settings... opens it over the shipped
// syntax folder, and with the HTML tags chosen, their format and preview shown.
#include "codeeditor/frmSyntaxSettings.h"
#include "platform/system/Paths.h"
#include "screenshots/Screenshots.h"
#include "store/classApplicationSettings.h"

#include <QCoreApplication>

namespace {

std::unique_ptr<codeeditor::frmSyntaxSettings> dialog() {
    platform::Paths::SetProgramFolderForTests(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    if (!objApplicationSettings) {
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->ReadSettings();
    }
    auto d = std::make_unique<codeeditor::frmSyntaxSettings>(nullptr, nullptr);
    d->ensureLoaded();
    return d;
}

const lvtest::ScreenshotRegistration opened("frmSyntaxSettings", [] { return std::unique_ptr<QWidget>(dialog()); });

const lvtest::ScreenshotRegistration htmlTags("frmSyntaxSettings-HTMLTags", [] {
    auto d = dialog();
    d->ClickNode(QStringLiteral("htmlmain"));
    return std::unique_ptr<QWidget>(std::move(d));
});

}  // namespace
