#pragma once
// What the main window asks of the project wizards: the new-project wizard, the import
// wizard with its list of renamed objects, the frameset wizard and the window that
// synchronises the project database with the external objects, and the Publication Script
// wizard. The wizards subsystem implements it; until it is there the New option and the
// commands that need a wizard are not offered, and closing a project does not synchronise.
#include "mainwindow/ISeam.h"

#include <QString>

namespace mainwindow {

class IProjectWizards : public ISeam {
public:
    // "mnuFileNewProject" also stands for the New option of the open, new or recent dialog;
    // "mnuProjectSynchronize" for the synchronisation when a project closes.
    static const QStringList& CommandKeys() {
        static const QStringList keys = {"mnuFileNewProject", "mnuFileImport", "mnuProjectSynchronize",
                                         "mnuWizardFrameset", "mnuWizardPublicationScript"};
        return keys;
    }

    // Runs the new-project wizard; the path of the new project database, "" when cancelled.
    virtual QString MakeNewProject(bool bModal) = 0;

    // The synchronise-objects window, modal.
    virtual void ShowSynchronizeObjects() {}
    // The import wizard, modal: the objects that received new names (empty when none); the
    // renamed-objects window shows such a list without blocking and is unloaded when loaded.
    virtual QString StartImport() { return {}; }
    virtual void ShowRenamedObjects(const QString& /*sList*/) {}
    virtual void UnloadRenamedObjects() {}
    // The frameset wizard, modal.
    virtual void ShowFramesetWizard() {}
    // The Publication Script wizard, modal: the Publish tags to add to the publication script
    // the code pane shows (the wizard takes it into use itself), or "" when it made a new
    // publication script holding them or nothing was chosen.
    virtual QString ConstructPublicationScript() { return {}; }
};

}  // namespace mainwindow
