#pragma once
// What the main window asks of the code wizards: the object browser, a modeless window.
// The code-wizards subsystem implements it; until it is there its command is disabled.
namespace mainwindow {

class ICodeWizards {
public:
    virtual ~ICodeWizards() = default;

    virtual void ShowObjectBrowser() = 0;
};

}  // namespace mainwindow
