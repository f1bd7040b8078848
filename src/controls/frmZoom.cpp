/*
 * Shows one picture in a modal window whose outer size follows the picture, refitting it on load,
 * on show and on each activation.
 */
#include "controls/frmZoom.h"

#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QEvent>
#include <QLabel>

using platform::ui::Twips;

namespace controls {

frmZoom::frmZoom(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmZoom"));
    setWindowTitle(QStringLiteral("Zoom"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(Twips::toPxX(7620, this), Twips::toPxY(5850, this));
    picZoomJPG = new QLabel(this);
    picZoomJPG->setObjectName(QStringLiteral("picZoomJPG"));
    picZoomJPG->setFrameShape(QFrame::NoFrame);
    picZoomJPG->setContentsMargins(0, 0, 0, 0);
}

void frmZoom::ShowPicture(QWidget* owner, const QPixmap& picture) {
    frmZoom window(owner);
    window.picZoomJPG->setPixmap(picture);
    // No layout sizes the label, and fitToPicture takes the window's size from it, so it must have
    // the picture's size before the window is shown.
    window.picZoomJPG->resize(picture.size());
    window.showModal();
}

void frmZoom::Form_Load() { fitToPicture(); }

void frmZoom::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    fitToPicture();
}

void frmZoom::changeEvent(QEvent* event) {
    Form::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) fitToPicture();
}

// The picture box at the top left; the window as wide as the picture and 400 twips higher
// (frame included, as the window's size is measured).
void frmZoom::fitToPicture() {
    picZoomJPG->move(0, 0);
    // resize() sets the size without the frame, so the frame's share is taken off first: a picture
    // 300 pixels wide with 16 pixels of frame gives an inner width of 284.
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    const int width = picZoomJPG->width();
    const int height = picZoomJPG->height() + Twips::toPxY(400, this);
    resize(std::max(1, width - frameExtra.width()), std::max(1, height - frameExtra.height()));
    vellumkit::VellumUtility::PrepareForm(this);
}

}  // namespace controls
