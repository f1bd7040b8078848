/*
 * Shows a small message window in two separate ways. ShowWaiting and CloseWaiting open and close
 * one shared modeless window. ReadLibs runs its own modal window, which rebuilds the type library
 * catalogue once it is shown and then unloads itself; showEvent starts that work through a timer
 * that leads to Form_Activate.
 */
#include "codewizards/frmFetchingInfo.h"

#include "codewizards/classLibraries.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <algorithm>

using platform::ui::Twips;

namespace {
constexpr int kWidth = 4080, kHeight = 1155;  // twips
constexpr int kMargin = 120;

QPointer<frmFetchingInfo>& theWindow() {
    // The guarded pointer turns null when the window is destroyed, so a window closed in another
    // way leaves no dangling pointer and can be opened anew.
    static QPointer<frmFetchingInfo> window;
    return window;
}
}  // namespace

frmFetchingInfo::frmFetchingInfo(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmFetchingInfo"));
    setWindowTitle(QStringLiteral("Fetching..."));
    // A fixed dialog without a control box, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips::toPxX(kWidth, this), Twips::toPxY(kHeight, this));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    SetMessage(QStringLiteral("Fetching information. Please wait..."));
}

void frmFetchingInfo::Form_Load() { vellumkit::VellumUtility::PrepareForm(this); }

void frmFetchingInfo::SetMessage(const QString& sMessage) {
    // The order matters: the size hint depends on the text, the height on the fixed width at which
    // the text wraps, and the centring on the final size.
    Label1->setText(sMessage);
    const int maxWidth = width() - 2 * Twips::toPxX(kMargin, this);
    Label1->setFixedWidth(std::min(maxWidth, Label1->sizeHint().width()));
    Label1->adjustSize();
    Label1->move((width() - Label1->width()) / 2, (height() - Label1->height()) / 2);
}

void frmFetchingInfo::ShowWaiting(QWidget* owner) {
    // A second call keeps the window already open, with its first owner.
    if (theWindow()) return;
    theWindow() = new frmFetchingInfo(owner);
    theWindow()->setAttribute(Qt::WA_DeleteOnClose);
    theWindow()->setModal(false);
    theWindow()->show();
}

void frmFetchingInfo::CloseWaiting() {
    if (frmFetchingInfo* window = theWindow()) {
        // Cleared before unloading, so shown() gives null while the window is closing.
        theWindow() = nullptr;
        window->unload();
    }
}

frmFetchingInfo* frmFetchingInfo::shown() { return theWindow(); }

void frmFetchingInfo::ReadLibs(QWidget* owner) {
    frmFetchingInfo window(owner);
    window.setWindowTitle(QStringLiteral("Object Browser"));
    window.SetMessage(QStringLiteral("Retrieving type library information. This may take a while, please wait..."));
    // Must be set before showModal, because showEvent reads it to decide whether to start the
    // walk.
    window.bReadOnActivate = true;
    window.showModal();
}

void frmFetchingInfo::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // With a delay of 0 the call waits for the event loop, so the walk does not run inside the
    // show event.
    if (bReadOnActivate) QTimer::singleShot(0, this, &frmFetchingInfo::Form_Activate);
}

void frmFetchingInfo::Form_Activate() {
    if (!bReadOnActivate) return;
    // Cleared before events are processed, so an activation arriving meanwhile cannot start a
    // second walk.
    bReadOnActivate = false;
    // Painted before the walk blocks the window.
    QApplication::processEvents();
    try {
        codewizards::classLibraries::Global().Init();
    } catch (...) {
        // The modal window is unloaded first, so it does not stay up while the error travels to
        // the caller.
        unload();
        throw;
    }
    unload();
}
