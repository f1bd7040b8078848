/*
 * Shows the progress of long work in a small window that is reached through one shared pointer.
 * InitGauge makes or reuses the window, SetGauge moves the bar and lets events run from time to
 * time, and CloseGauge hides it and gives it up. InitGauge has to come first, as the other two do
 * nothing without a window. Cancel stops nothing by itself: it sets bCancel, and the work has to
 * ask for it through scanProgress and end on its own.
 */
#include "relations/frmGaugeRelationships.h"

#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "relations/IMainTreeLink.h"
#include "store/GaugeState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

using platform::ui::Twips;

// Stays outside the namespaces because the macro declares a function that has to be found at
// global scope. It registers the resources that hold the icon.
static void initGaugeResources() { Q_INIT_RESOURCE(relations); }

namespace {

QPointer<frmGaugeRelationships>& theGauge() {
    // The guarded pointer turns null when the window is destroyed, so callers test it and never
    // meet a dangling one.
    static QPointer<frmGaugeRelationships> gauge;
    return gauge;
}

// Input is let in at most this often while the work goes on (and always at the start).
constexpr int kEventsEveryMs = 30;

}  // namespace

namespace relations {

namespace {
IScanProgress* g_testProgress = nullptr;
}

IScanProgress& scanProgress() {
    static GaugeWindowProgress window;
    return g_testProgress ? *g_testProgress : window;
}

// Keeps the pointer without owning it: the test's object has to outlive its use, and null brings
// the window back.
void setScanProgressForTests(IScanProgress* progress) { g_testProgress = progress; }

}  // namespace relations

frmGaugeRelationships::frmGaugeRelationships(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmGaugeRelationships"));
    initGaugeResources();
    setWindowTitle(QStringLiteral("Relationships"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(Twips::toPxX(4545, this), Twips::toPxY(1095, this));
    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(QIcon(QStringLiteral(":/relations/relationships.svg")).pixmap(32, 32));
    Twips::setGeometryTwips(picIcon, 120, 120, 480, 480);
    labTitle = new QLabel(QStringLiteral("Scanning code"), this);
    labTitle->setObjectName(QStringLiteral("labTitle"));
    Twips::setGeometryTwips(labTitle, 690, 60, 3735, 255);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    Twips::setGeometryTwips(frame, 660, 360, 3765, 210);
    gaLoading = new QProgressBar(frame);
    gaLoading->setObjectName(QStringLiteral("gaLoading"));
    gaLoading->setTextVisible(false);
    // Measured inside the frame: 15 twips on each side of 3765 by 210 leave 3735 by 180.
    Twips::setGeometryTwips(gaLoading, 15, 15, 3735, 180);
    butCancel = new QPushButton(QStringLiteral("Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    Twips::setGeometryTwips(butCancel, 3180, 645, 1245, 330);
    connect(butCancel, &QPushButton::clicked, this, [this] { butCancel_Click(); });
}

frmGaugeRelationships::~frmGaugeRelationships() {
    // A closed window goes later, maybe after the next one has loaded.
    if (!theGauge() || theGauge() == this) bGaugeShown = false;
}

frmGaugeRelationships* frmGaugeRelationships::Loaded() { return theGauge(); }

void frmGaugeRelationships::Form_Load() {
    bCancel = false;
    if (!m_cancelButton) {
        setFixedHeight(Twips::toPxY(1080, this));
        butCancel->hide();
    }
    vellumkit::VellumUtility::PrepareForm(this);
    bGaugeShown = true;
}

void frmGaugeRelationships::InitGauge(std::int32_t lMax, const QString& sTitle, const QString& sLabel,
                                      bool bCancelButton) {
    if (!theGauge()) {
        relations::IMainTreeLink* link = relations::mainTreeLink();
        theGauge() = new frmGaugeRelationships(link ? link->Window() : nullptr);
        theGauge()->setAttribute(Qt::WA_DeleteOnClose);
    }
    frmGaugeRelationships& gauge = *theGauge();
    // Set before loading, because Form_Load reads it to decide whether the Cancel button is
    // hidden.
    gauge.m_cancelButton = bCancelButton;
    gauge.ensureLoaded();
    // A Qt bar whose minimum and maximum are both 0 shows a busy animation instead of progress, so
    // 0 becomes 1.
    platform::tryStep([&] { gauge.gaLoading->setRange(0, lMax == 0 ? 1 : lMax); });
    platform::tryStep([&] { gauge.setWindowTitle(sTitle); });
    platform::tryStep([&] { gauge.labTitle->setText(sLabel); });
    gauge.show();
    QApplication::processEvents();
    gauge.m_sinceEvents.start();
}

void frmGaugeRelationships::SetGauge(std::int32_t& lValue, const QString& sLabel) {
    frmGaugeRelationships* gauge = theGauge();
    if (!gauge) return;
    const int maximum = gauge->gaLoading->maximum();
    // The cut value goes back to the caller: with a maximum of 100, a counter of 120 returns as
    // 100.
    if (maximum == 0) lValue = 1;
    else if (lValue > maximum) lValue = maximum;
    if (!sLabel.isEmpty()) gauge->labTitle->setText(sLabel);
    // A row takes micro-seconds: the bar moves (a bar repaints at once) and the user's input
    // is let in on a clock, and at the end.
    if (gauge->m_sinceEvents.hasExpired(kEventsEveryMs) || lValue >= maximum) {
        gauge->gaLoading->setValue(lValue);
        QApplication::processEvents();
        // Looked up again because an event that just ran may have closed the window. The clock
        // restarts after the events, so their time is not counted.
        if (theGauge()) theGauge()->m_sinceEvents.start();
    }
}

void frmGaugeRelationships::CloseGauge() {
    frmGaugeRelationships* gauge = theGauge();
    if (!gauge) return;
    gauge->hide();
    QApplication::processEvents();
    // Cleared before close(), since closeEvent takes the closing of the current window for a
    // Cancel and refuses it.
    theGauge() = nullptr;
    bGaugeShown = false;
    gauge->close();
}

void frmGaugeRelationships::butCancel_Click() { bCancel = true; }

void frmGaugeRelationships::keyPressEvent(QKeyEvent* e) {
    // Esc counts as Cancel while the button is visible; otherwise the base form gets the key.
    if (e->key() == Qt::Key_Escape && butCancel->isVisible()) {
        butCancel_Click();
        return;
    }
    Form::keyPressEvent(e);
}

void frmGaugeRelationships::closeEvent(QCloseEvent* e) {
    // The work closes the window; the user only cancels it.
    if (theGauge() == this) {
        butCancel_Click();
        e->ignore();
        return;
    }
    Form::closeEvent(e);
}
