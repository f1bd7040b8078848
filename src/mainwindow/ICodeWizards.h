#pragma once
// What the main window asks of the code wizards: the object browser, a modeless window.
// The code-wizards subsystem implements it; until it is there its command is disabled.
#include "mainwindow/ISeam.h"

namespace mainwindow {

class ICodeWizards : public ISeam {
public:
    static const QStringList& CommandKeys() {
        static const QStringList keys = {"mnuWizardObjectBrowser"};
        return keys;
    }

    virtual void ShowObjectBrowser() = 0;
};

}  // namespace mainwindow
