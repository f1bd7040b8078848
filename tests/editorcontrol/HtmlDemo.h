#pragma once
// The editor control programmed for HTML with a script block, comments and template tags,
// every span and keyword set through the control's dispatch ids as the syntax module does.
// Shared by the demo program and the screenshot.
#include "editorcontrol/CQuilltextCtrl.h"

#include <QString>
#include <memory>

namespace lvtest {

// A page of HTML that shows every span of the demo.
QString htmlDemoPage();

// A control with the HTML spans and keywords defined, showing text.
std::unique_ptr<quilltext::CQuilltextCtrl> makeHtmlDemo(const QString& text);

}  // namespace lvtest
