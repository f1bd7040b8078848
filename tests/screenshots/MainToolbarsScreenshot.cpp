// The main window's menu bar and tool bars with their pictures, as installed from the tool table.
#include "mainwindow/MainImages.h"
#include "mainwindow/MainTools.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/toolbars/ToolBarManager.h"
#include "screenshots/Screenshots.h"

#include <QMainWindow>

namespace {
const lvtest::ScreenshotRegistration mainToolbars("MainToolbars", [] {
    auto window = std::make_unique<QMainWindow>();
    window->setCentralWidget(new QWidget);
    auto* tools = new platform::toolbars::ToolBarManager(*window);
    tools->Install(mainwindow::MainTools::Definitions());
    auto* imlMain = new commoncontrols::ImageList(window.get());
    mainwindow::MainImages::Fill(*imlMain);
    for (const auto& [tool, image] : mainwindow::MainTools::MenuImages())
        tools->Tools(tool).setPicture(imlMain->Picture(image));
    window->resize(1000, 120);
    return std::unique_ptr<QWidget>(std::move(window));
});
}  // namespace
