// The program Lumivarde: the start-up window opens first and brings up the main window.
#include "codeeditor/SyntaxModule.h"
#include "dialogs/PropertyDialogs.h"
#include "mainwindow/MainTreeHost.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmStartUp.h"
#include "panes/WindowPanes.h"
#include "publishing/PublishingInstall.h"
#include "platform/ui/Events.h"
#include "platform/ui/Fonts.h"
#include "store/modShared.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumivarde"));
    platform::ui::installFontSubstitutions();
    // An error escaping a handler of a click or a timer: the general error box, and the program goes on.
    platform::ui::setUnhandledEventErrorHandler(
        [](const platform::Error& error) { modShared::ShowErrorBox(error.description()); });
    // The subsystems the main window hosts, set before it loads.
    frmMain::setSubsystemInstaller([](frmMain& window) {
        mainwindow::InstallProjectTree(window);
        window.setSyntaxModule(new codeeditor::SyntaxModule(
            &window, [&window](const QString& sId, int lState) { window.menuState().SetMenuState(sId, lState); }));
        publishing::InstallPublishing(window);
        panes::InstallObjectPanes(window);
    });
    static dialogs::PropertyDialogs propertyDialogs;
    tree::setPropertyDialogs(&propertyDialogs);
    if (!frmStartUp::Start()) return 1;
    return app.exec();
}
