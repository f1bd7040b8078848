/*
 * Builds the splash window in code, reads the application settings while it loads and, after a
 * single timer tick, creates the main window. Start keeps the window in one static guarded pointer
 * and loads it; Form_Load arms the timer, whose tick needs the event loop that runs once Start has
 * returned. InitGauge has to come before SetGauge, because it stores the maximum that the bar's
 * position is calculated from. Errors caught in the load or in the tick go to failInitialization,
 * which reports them and unloads the window.
 */
#include "mainwindow/frmStartUp.h"


#include "mainwindow/StartupScreens.h"
#include "mainwindow/TitlePicture.h"
#include "mainwindow/frmMain.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"
#include "platform/ui/ProductTitle.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

using platform::ui::Twips;
using vellumkit::VellumUtility;

namespace {

// A QPointer turns null by itself when the window is deleted, so instance() gives null after a
// close rather than a dangling pointer.
QPointer<frmStartUp>& theStartUp() {
    static QPointer<frmStartUp> window;
    return window;
}

const QString kInitFailed =
    QStringLiteral("An error occurred during the application initialization. Reinstall Lumivarde or contact your vendor.");

// The start-up artwork: a quiet gradient with the product name.
QPixmap startupArtwork(QSize size) {
    return mainwindow::TitlePicture(size, QColor(250, 251, 255), QColor(208, 220, 240), 26, 6, platform::ui::ProductTitle());
}

// The colour number is in OLE order, 0x00BBGGRR, so 0x00CE0000 is a blue of 206 without red or
// green. No layout manages these labels, so adjustSize fits them to their text; a label created
// empty needs it again once it gets its text, as labVersion does in Form_Load.
QLabel* smallLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(6.75);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::ui::oleToQColor(0x00CE0000u));
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->adjustSize();
    return label;
}

// Positions are in twips, 1440 to the inch: at 96 dpi 15 twips make a pixel, so left 120 is 8
// pixels.
void place(QWidget* w, double left, double top) {
    w->move(Twips::toPxX(left, w), Twips::toPxY(top, w));
}

}  // namespace

frmStartUp::frmStartUp(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmStartUp"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // The close in Unload also deletes the window, which is why Start can create it without an
    // owner.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    resize(Twips::toPxX(5970, this), Twips::toPxY(4800, this));

    imgStartup = new QLabel(this);
    imgStartup->setObjectName(QStringLiteral("imgStartup"));
    Twips::setGeometryTwips(imgStartup, 0, 0, 6000, 4800);
    imgStartup->setPixmap(startupArtwork(imgStartup->size()));
    // Stays hidden until Form_Load has read the settings.
    imgStartup->setVisible(false);

    labProduct = smallLabel(this, "labProduct", QStringLiteral("Development environment for database-driven web sites"));
    place(labProduct, 120, 1980);
    labVersion = smallLabel(this, "labVersion", QString());
    place(labVersion, 120, 2220);
    labInitializing = smallLabel(this, "labInitializing", QStringLiteral("Initializing application, please wait..."));
    place(labInitializing, 120, 3000);
    labGauge = smallLabel(this, "labGauge", QStringLiteral("Loading project"));
    // Same place as labInitializing; InitGauge hides that one when it shows this one.
    place(labGauge, 120, 3000);
    labGauge->setVisible(false);
    labSyntax = smallLabel(this, "labSyntax", QString());
    place(labSyntax, 120, 3180);
    labSyntax->setVisible(false);
    labNotice = smallLabel(this, "labNotice",
                           QStringLiteral("This program is protected by copyright law. Unauthorized copying is prohibited."));
    place(labNotice, 120, 3780);

    picGauge = new QFrame(this);
    picGauge->setObjectName(QStringLiteral("picGauge"));
    picGauge->setFrameShape(QFrame::Box);
    Twips::setGeometryTwips(picGauge, 1110, 3000, 975, 195);
    picGauge->setVisible(false);
    // A child of picGauge, so it is clipped to the frame: SetGauge shows progress by sliding the
    // bar in from the left, not by resizing it.
    ptxGauge = new QFrame(picGauge);
    ptxGauge->setObjectName(QStringLiteral("ptxGauge"));
    ptxGauge->setAutoFillBackground(true);
    QPalette bar = ptxGauge->palette();
    bar.setColor(QPalette::Window, platform::ui::oleToQColor(0x00CE0000u));
    ptxGauge->setPalette(bar);
    Twips::setGeometryTwips(ptxGauge, 0, 0, 975, 195);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, &frmStartUp::Timer1_Timer);
}

frmStartUp::~frmStartUp() = default;

bool frmStartUp::Start() {
    // Stored before loading, so that an Unload during a failed load finds the window and clears
    // the reference, which makes Start return false.
    theStartUp() = new frmStartUp();
    theStartUp()->ensureLoaded();
    return theStartUp() != nullptr;
}

frmStartUp* frmStartUp::instance() { return theStartUp(); }

void frmStartUp::Unload() {
    // The reference is cleared before the close, so code that runs during the close already gets
    // null from instance(). A second call finds null and does nothing.
    QPointer<frmStartUp> window = theStartUp();
    theStartUp() = nullptr;
    if (window) window->close();
}

void frmStartUp::Form_Load() {
    try {
        resize(width(), Twips::toPxY(4200, this));
        Timer1->stop();
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->ReadSettings();
        imgStartup->setVisible(true);
        Timer1->start();
        VellumUtility::HourglassOn();
        VellumUtility::PrepareForm(this);
        bNewProjectWizardShown = false;
        labVersion->setText(QStringLiteral("Version: %1.%2.%3").arg(LV_VERSION_MAJOR).arg(LV_VERSION_MINOR).arg(LV_VERSION_REVISION));
        labVersion->adjustSize();
        show();
        // The event loop is not running yet, so pending events are handled here to get the window
        // painted.
        QApplication::processEvents();
    } catch (const std::exception&) {
        if (bInitFailed) return;
        failInitialization(platform::errorFromException(std::current_exception()).description());
    }
}

void frmStartUp::failInitialization(const QString& description) {
    // Stopped first, so that no tick can create the main window while the message is up.
    Timer1->stop();
    hide();
    VellumUtility::HourglassOff();
    modShared::ShowOperationError(kInitFailed, description, platform::ui::mb::Critical);
    Unload();
}

void frmStartUp::Timer1_Timer() {
    // The timer repeats, and SetGauge processes events while the main window loads; without this
    // stop a second tick could create another main window.
    Timer1->stop();
    try {
        // Guarded, because the main window may be deleted during show(); the test below then sees
        // null.
        QPointer<frmMain> main = new frmMain();
        main->show();
        // A main window that unloaded itself during its load has shown its own message; the
        // program ends.
        if (!main || !main->isVisible()) {
            Unload();
            QCoreApplication::quit();
        }
    } catch (const std::exception&) {
        failInitialization(platform::errorFromException(std::current_exception()).description());
    }
}

void frmStartUp::InitGauge(std::int32_t& lMax) {
    m_gaugeMax = lMax;
    const double width = Twips::width(picGauge);
    // Starts the bar one full width left of the frame, which is 0 percent.
    Twips::setGeometryTwips(ptxGauge, -width, 0, width, Twips::height(picGauge));
    labInitializing->setVisible(false);
    labGauge->setVisible(true);
    picGauge->setVisible(true);
    QApplication::processEvents();
}

void frmStartUp::SetGauge(std::int32_t& lCurrent) {
    if (m_gaugeMax == 0) {
        lCurrent = 0;
    } else {
        const double width = Twips::width(ptxGauge);
        // With a width of 975, a maximum of 200 and lCurrent 50, left is 975 * 0.25 - 975 =
        // -731.25, so a quarter of the bar shows. The cast avoids an integer division, which would
        // give 0 up to the maximum.
        const double left = width * (static_cast<double>(lCurrent) / m_gaugeMax) - width;
        ptxGauge->move(Twips::toPxX(left, ptxGauge), ptxGauge->y());
    }
    QApplication::processEvents();
}
