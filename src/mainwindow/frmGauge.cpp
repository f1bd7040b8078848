/*
 * Shows progress of long work in one small window that callers share. The window is kept in a
 * guarded pointer: instance() builds and loads it when there is none, InitGauge sets the range and
 * title and shows it, SetGauge moves the bar, and CloseGauge lets go of it. bGaugeShown is set on
 * loading and cleared on closing or destruction, so callers can test for a gauge without creating
 * one.
 */
#include "mainwindow/frmGauge.h"

#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

using platform::ui::Twips;

namespace {

QPointer<frmGauge>& theGauge() {
    static QPointer<frmGauge> gauge;
    return gauge;
}

}  // namespace

frmGauge::frmGauge(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmGauge"));
    setWindowTitle(QStringLiteral("Loading"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(Twips::toPxX(4545, this), Twips::toPxY(675, this));
    labTitle = new QLabel(QStringLiteral("Loading..."), this);
    labTitle->setObjectName(QStringLiteral("labTitle"));
    Twips::setGeometryTwips(labTitle, 690, 60, 3735, 255);
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/icons/project.svg")));
    Twips::setGeometryTwips(icon, 120, 120, 480, 480);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    Twips::setGeometryTwips(frame, 660, 360, 3765, 210);
    gaLoading = new QProgressBar(frame);
    gaLoading->setObjectName(QStringLiteral("gaLoading"));
    gaLoading->setTextVisible(false);
    Twips::setGeometryTwips(gaLoading, 15, 15, 3735, 180);
}

frmGauge::~frmGauge() {
    bGaugeShown = false;
}

frmGauge& frmGauge::instance() {
    if (!theGauge()) {
        theGauge() = new frmGauge();
        theGauge()->setAttribute(Qt::WA_DeleteOnClose);
        theGauge()->ensureLoaded();
    }
    return *theGauge();
}

frmGauge* frmGauge::loaded() { return theGauge(); }

void frmGauge::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    bGaugeShown = true;
}

void frmGauge::InitGauge(std::int32_t lMax, QWidget*, const QString& sTitle) {
    // A QProgressBar with the range 0 to 0 shows an endless busy animation, so a maximum of 0
    // becomes 1.
    platform::tryStep([&] { gaLoading->setRange(0, lMax == 0 ? 1 : lMax); });
    platform::tryStep([&] { labTitle->setText(sTitle); });
    platform::tryStep([&] { show(); });
    QApplication::processEvents();
}

// With a maximum of 13, a value of 15 sets both the bar and the caller's variable to 13, and the
// caller's next addition starts from 13.
void frmGauge::SetGauge(std::int32_t& lValue) {
    if (gaLoading->maximum() == 0) lValue = 1;
    else if (lValue > gaLoading->maximum()) lValue = gaLoading->maximum();
    gaLoading->setValue(lValue);
    QApplication::processEvents();
}

void frmGauge::CloseGauge() {
    hide();
    QApplication::processEvents();
    // WA_DeleteOnClose deletes the window later, not inside close(). Clearing the pointer first
    // makes the next instance() build a new window instead of reusing the closing one.
    theGauge() = nullptr;
    bGaugeShown = false;
    close();
}
