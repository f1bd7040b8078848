#include "mainwindow/frmMain.h"

#include "mainwindow/StartupScreens.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QEvent>

frmMain::frmMain(QWidget* parent) : FormMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lumivarde 4.0"));
    resize(platform::ui::Twips::toPxX(9615, this), platform::ui::Twips::toPxY(6780, this));
}

void frmMain::Form_Load() {
    bStartupScreenShown = true;
    vellumkit::VellumUtility::PrepareForm(this);
}

void frmMain::Form_Activate() { GlobalRoutines::CloseStartupScreens(); }

bool frmMain::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return FormMainWindow::event(e);
}
