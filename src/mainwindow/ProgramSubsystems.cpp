/*
 * Registers the code that equips the main window with its subsystems and gives the project tree
 * its property dialogs. The installer is just stored here and runs later, with the window it is
 * given, so InstallProgramSubsystems has to be called before that window loads.
 */
#include "mainwindow/ProgramSubsystems.h"

#include "codeeditor/SyntaxModule.h"
#include "codewizards/CodeWizards.h"
#include "databases/ContentDatabases.h"
#include "dialogs/PropertyDialogs.h"
#include "mainwindow/MainTreeHost.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/frmMain.h"
#include "panes/WindowPanes.h"
#include "projectwizards/ProjectWizardsInstall.h"
#include "publishing/PublishingInstall.h"
#include "relations/RelationsInstall.h"
#include "search/SearchInstall.h"

namespace mainwindow {

void InstallProgramSubsystems() {
    frmMain::setSubsystemInstaller([](frmMain& window) {
        InstallProjectTree(window);
        // The callbacks hold the window by reference and ask for menuState() at each call, so they
        // are valid only as long as the window lives.
        window.setCodeWizards(new codewizards::CodeWizards(
            &window, &window.codeEditorHost(), [&window](const QString& sId) { return window.menuState().MenuEnabled(sId); }));
        window.setSyntaxModule(new codeeditor::SyntaxModule(
            &window, [&window](const QString& sId, int lState) { window.menuState().SetMenuState(sId, lState); },
            &window.codeEditorHost()));
        // The publishing hub takes the panes it finds at its installation.
        panes::InstallObjectPanes(window);
        publishing::InstallPublishing(window);
        databases::InstallContentDatabases(window);
        databases::InstallDatabaseWizards(window);
        projectwizards::InstallProjectWizards(window);
        relations::InstallRelations(window);
        search::InstallSearch(window);
    });
    // Static, because the tree keeps using the pointer after this function has returned.
    static dialogs::PropertyDialogs propertyDialogs;
    tree::setPropertyDialogs(&propertyDialogs);
}

}  // namespace mainwindow
