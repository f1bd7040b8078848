/*
 * Holds the start-up flags shared across the program and clears the busy cursor, start-up window
 * and loading gauge in one call that can be repeated.
 */
#include "mainwindow/StartupScreens.h"

#include "mainwindow/frmGauge.h"
#include "mainwindow/frmStartUp.h"
#include "platform/vellumkit/VellumUtility.h"

bool bStartupScreenShown = false;
bool bInitFailed = false;
bool bNewProjectWizardShown = false;

namespace GlobalRoutines {

void CloseStartupScreens() {
    vellumkit::VellumUtility::HourglassOff();
    if (bStartupScreenShown) {
        frmStartUp::Unload();
        bStartupScreenShown = false;
    }
    if (bGaugeShown && frmGauge::loaded()) frmGauge::loaded()->CloseGauge();
}

}  // namespace GlobalRoutines
