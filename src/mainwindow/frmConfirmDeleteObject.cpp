#include "mainwindow/frmConfirmDeleteObject.h"

#include "platform/ui/BusyCursor.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using platform::ui::Twips;

frmConfirmDeleteObject::frmConfirmDeleteObject(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmConfirmDeleteObject"));
    setWindowTitle(QStringLiteral("Delete Object"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPxX(5805, this), Twips::toPxY(4245, this));

    TransPicOCX1 = new QLabel(this);
    TransPicOCX1->setObjectName(QStringLiteral("TransPicOCX1"));
    TransPicOCX1->setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(32, 32));
    TransPicOCX1->setGeometry(Twips::toPxX(105, this), Twips::toPxY(120, this), 32, 32);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Twips::setGeometryTwips(Frame1, 720, 60, 4980, 615);
    label1 = new QLabel(QStringLiteral("Are you sure you want to send this object to the Recycle Bin?"), Frame1);
    label1->setObjectName(QStringLiteral("label1"));
    label1->setWordWrap(true);
    Twips::setGeometryTwips(label1, 60, 120, 4860, 435);
    NetWork1 = new QFrame(this);
    NetWork1->setObjectName(QStringLiteral("NetWork1"));
    NetWork1->setFrameShape(QFrame::StyledPanel);
    Twips::setGeometryTwips(NetWork1, 105, 780, 5595, 2535);
    butRelationships = new QPushButton(QStringLiteral("Show Relationships"), this);
    butRelationships->setObjectName(QStringLiteral("butRelationships"));
    Twips::setGeometryTwips(butRelationships, 105, 3420, 1815, 375);
    butDelete = new QPushButton(QStringLiteral("&Delete"), this);
    butDelete->setObjectName(QStringLiteral("butDelete"));
    Twips::setGeometryTwips(butDelete, 3240, 3420, 1155, 375);
    butCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    Twips::setGeometryTwips(butCancel, 4545, 3420, 1155, 375);
    butCancel->setDefault(true);  // Enter cancels
    butCancel->setFocus();

    connect(butRelationships, &QPushButton::clicked, this, &frmConfirmDeleteObject::butRelationships_Click);
    connect(butDelete, &QPushButton::clicked, this, &frmConfirmDeleteObject::butDelete_Click);
    connect(butCancel, &QPushButton::clicked, this, &frmConfirmDeleteObject::butCancel_Click);
}

frmConfirmDeleteObject::~frmConfirmDeleteObject() = default;

bool frmConfirmDeleteObject::Delete(RelationsPainter showRelations) {
    // Modal over the main window: it stays disabled until the user answered.
    frmConfirmDeleteObject dlg(platform::ui::activeOwner());
    dlg.m_showRelations = std::move(showRelations);
    dlg.showModal();
    if (!dlg.bClosed) dlg.bCancelled = true;  // a run ended any other way counts as Cancel
    return !dlg.bCancelled;
}

void frmConfirmDeleteObject::Form_Load() { vellumkit::VellumUtility::PrepareForm(this); }

void frmConfirmDeleteObject::answer(bool cancelled) {
    bCancelled = cancelled;
    bClosed = true;
    hide();
    QApplication::processEvents();
    unload(cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void frmConfirmDeleteObject::butDelete_Click() { answer(false); }

void frmConfirmDeleteObject::butCancel_Click() { answer(true); }

void frmConfirmDeleteObject::closeEvent(QCloseEvent* event) {
    if (!bClosed) {
        bCancelled = true;
        bClosed = true;
    }
    Form::closeEvent(event);
}

void frmConfirmDeleteObject::butRelationships_Click() {
    setEnabled(false);
    {
        platform::ui::BusyCursor busy;
        QApplication::processEvents();
        platform::tryStep([&] {
            if (m_showRelations) m_showRelations(NetWork1);
        });
    }
    setEnabled(true);
}
