/*
 * Shows one of two notices about an external object, unless the user has silenced that notice or
 * one is already on screen. ShowMessage picks the label and the matching process-wide flag from
 * the mode, runs a window on the stack modally and then copies the check box state into the flag.
 * The window keeps its own copy of that state, since it does not know which of the two flags it
 * stands for.
 */
#include "projectwizards/frmMsgBoxExternal.h"

#include "mainwindow/TransPicOCX.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace {

// The notice on screen, so that a second one is never stacked on it.
QPointer<frmMsgBoxExternal> g_shown;

// Gives the widget back so that it can be named while it is being assigned.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

frmMsgBoxExternal::frmMsgBoxExternal(QWidget* owner) : Form(owner) {
    using platform::ui::Twips;
    setObjectName(QStringLiteral("frmMsgBoxExternal"));
    setWindowTitle(QStringLiteral("External Object"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPxX(5790, this), Twips::toPxY(1935, this));

    TransPicOCX1 = named(new TransPicOCX(this), "TransPicOCX1");
    TransPicOCX1->move(Twips::toPxX(120, this), Twips::toPxY(120, this));
    TransPicOCX1->setTransPicture(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32).toImage());

    Frame1 = named(new QFrame(this), "Frame1");
    Twips::setGeometryTwips(Frame1, 720, 60, 4950, 1080);
    labNotFound = named(new QLabel(QStringLiteral("The external object cannot be found. Lumivarde will use the cached "
                                                  "information stored in the project database. This object is now read-only."),
                                   Frame1),
                        "labNotFound");
    labNoAccess = named(new QLabel(QStringLiteral("You have no read access for the external object. Lumivarde will use "
                                                  "the cached information stored in the project database. "),
                                   Frame1),
                        "labNoAccess");
    // Both labels occupy the same rectangle and start hidden; ShowMessage makes exactly one of
    // them visible, otherwise their texts would overlap or the notice would be empty.
    for (QLabel* label : {labNotFound, labNoAccess}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Twips::setGeometryTwips(label, 0, 60, 4950, 1020);
        label->hide();
    }

    chkDontShow = named(new QCheckBox(QStringLiteral("&Don't show this message during this session"), this), "chkDontShow");
    Twips::setGeometryTwips(chkDontShow, 120, 1455, 4380, 315);
    butOK = named(new QPushButton(QStringLiteral("OK"), this), "butOK");
    butOK->setDefault(true);
    Twips::setGeometryTwips(butOK, 4575, 1410, 1095, 375);

    connect(chkDontShow, &QCheckBox::clicked, this, &frmMsgBoxExternal::chkDontShow_Click);
    connect(butOK, &QPushButton::clicked, this, &frmMsgBoxExternal::butOK_Click);
}

void frmMsgBoxExternal::Form_Load() { vellumkit::VellumUtility::PrepareForm(this); }

// Recorded on each click and not on OK, so a tick also counts when the notice is closed with its
// close box.
void frmMsgBoxExternal::chkDontShow_Click() { bDontShow = chkDontShow->isChecked(); }

void frmMsgBoxExternal::butOK_Click() { unload(QDialog::Accepted); }

void frmMsgBoxExternal::ShowMessage(const QString& sMode) {
    // A modal window runs its own event loop, so another call can arrive while the first notice is
    // open. It returns here and its message is dropped, not queued.
    if (g_shown) return;
    const bool noAccess = sMode == QLatin1String("noaccess");
    // A reference, not a copy: the assignment at the end writes through it to the static flag.
    // With "noaccess" that is bDontShowNoAccess, and bDontShowNotFound keeps its value.
    bool& silenced = noAccess ? bDontShowNoAccess : bDontShowNotFound;
    if (silenced) return;
    frmMsgBoxExternal notice(platform::ui::activeOwner());
    (noAccess ? notice.labNoAccess : notice.labNotFound)->setVisible(true);
    g_shown = &notice;
    notice.showModal();
    g_shown = nullptr;
    // The notice is a local object and still exists after it closes, so its state can be read
    // here.
    silenced = notice.bDontShow;
}
