// The program Lumivarde: the start-up window opens first and brings up the main window.
#include "mainwindow/ProgramSubsystems.h"
#include "mainwindow/frmStartUp.h"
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
    mainwindow::InstallProgramSubsystems();
    if (!frmStartUp::Start()) return 1;
    return app.exec();
}
