/*
 * Nested busy periods share one count, so the override cursor changes at the outermost pair.
 */
#include "platform/ui/BusyCursor.h"

#include <QApplication>

namespace platform::ui {

namespace {
int g_level = 0;
}

void HourglassOn() {
    // The count moves even without a QApplication, which keeps pairs balanced.
    if (g_level++ == 0 && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void HourglassOff() {
    if (g_level == 0) return;
    if (--g_level == 0 && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::restoreOverrideCursor();
    }
}

int hourglassLevel() { return g_level; }

}  // namespace platform::ui
