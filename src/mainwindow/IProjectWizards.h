#pragma once
// What the main window asks of the project wizards. The wizards subsystem implements it;
// until it is there the New option and the commands that need a wizard are not offered.
#include <QString>

namespace mainwindow {

class IProjectWizards {
public:
    virtual ~IProjectWizards() = default;

    // Runs the new-project wizard; the path of the new project database, "" when cancelled.
    virtual QString MakeNewProject(bool bModal) = 0;
};

}  // namespace mainwindow
