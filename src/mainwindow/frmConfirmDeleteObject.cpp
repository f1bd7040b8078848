/*
 * Asks for a yes or no before a deletion and returns the answer; the deletion itself is left to
 * the caller. The static Delete runs a dialog on the stack, and the buttons and the close box
 * record the outcome in bCancelled and bClosed, which Delete reads once the modal run is over. On
 * request the dialog has the relationships subsystem draw the subject's diagram into NetWork1. The
 * subsystem pointer is borrowed and may be null, so each use of it is guarded.
 */
#include "mainwindow/frmConfirmDeleteObject.h"

#include "mainwindow/IReferenceUpdates.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "relations/DiagramFill.h"
#include "relations/NetWork.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using platform::ui::Twips;

frmConfirmDeleteObject::frmConfirmDeleteObject(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmConfirmDeleteObject"));
    setWindowTitle(QStringLiteral("Delete Object"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPxX(5805, this), Twips::toPxY(4245, this));

    TransPicOCX1 = new TransPicOCX(this);
    TransPicOCX1->setObjectName(QStringLiteral("TransPicOCX1"));
    TransPicOCX1->move(Twips::toPxX(105, this), Twips::toPxY(120, this));
    TransPicOCX1->setTransPicture(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(32, 32).toImage());
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Twips::setGeometryTwips(Frame1, 720, 60, 4980, 615);
    label1 = new QLabel(QStringLiteral("Are you sure you want to send this object to the Recycle Bin?"), Frame1);
    label1->setObjectName(QStringLiteral("label1"));
    label1->setWordWrap(true);
    Twips::setGeometryTwips(label1, 60, 120, 4860, 435);
    NetWork1 = new relations::NetWork(this);
    NetWork1->setObjectName(QStringLiteral("NetWork1"));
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

// The relations object must stay alive until this returns, because the dialog keeps only its
// pointer. The subject is copied.
bool frmConfirmDeleteObject::Delete(const Subject& subject, mainwindow::IReferenceUpdates* relations) {
    // Modal over the main window: it stays disabled until the user answered.
    frmConfirmDeleteObject dlg(platform::ui::activeOwner());
    dlg.m_subject = subject;
    dlg.m_relations = relations;
    // Without a subsystem, or with one that does not serve the command, the question can still be
    // answered; just the diagram is unavailable.
    dlg.butRelationships->setEnabled(relations && relations->Serves(QStringLiteral("butRelationships")));
    dlg.showModal();
    // Both answer and closeEvent set bClosed, so a false value here means that neither ran. Since
    // bCancelled starts as false, leaving it alone would report such a run as a confirmed
    // deletion.
    if (!dlg.bClosed) dlg.bCancelled = true;  // a run ended any other way counts as Cancel
    return !dlg.bCancelled;
}

bool frmConfirmDeleteObject::Delete() { return Delete(Subject(), nullptr); }

int frmConfirmDeleteObject::CenterNodeType(int subSpace, int templateType) {
    return relations::CenterNodeType(subSpace, templateType, -1);
}

// All values are twips. On a screen of 15360 by 11520, content of 5000 by 3000 gives a diagram of
// 5400 by 3400 and a window of 5600 by 3890. Content 15200 wide gives 15600, which exceeds the
// screen, so the diagram becomes 15160 and the window 15360 wide.
frmConfirmDeleteObject::Sizes frmConfirmDeleteObject::FitSizes(int contentWidth, int contentHeight, int screenWidth,
                                                               int screenHeight) {
    int width = contentWidth + 400;
    int height = contentHeight + 400;
    if (height > screenHeight) height = screenHeight - 1000;
    if (width > screenWidth) width = screenWidth - 200;
    return {QSize(width, height), QSize(width + 200, height + 490)};
}

void frmConfirmDeleteObject::SetSize() {
    if (!m_relations) return;
    // A form without a screen is measured against 1024 by 768 pixels. The pixel size is converted
    // to twips below, because FitSizes compares it with the diagram's size in twips.
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
    const Sizes s = FitSizes(m_relations->DiagramWidth(NetWork1), m_relations->DiagramHeight(NetWork1),
                             static_cast<int>(Twips::fromPxX(screen.width(), this)),
                             static_cast<int>(Twips::fromPxY(screen.height(), this)));
    Twips::setGeometryTwips(NetWork1, Twips::left(NetWork1), Twips::top(NetWork1), s.diagram.width(),
                            s.diagram.height());
    setFixedSize(Twips::toPxX(s.window.width(), this), Twips::toPxY(s.window.height(), this));
}

void frmConfirmDeleteObject::Form_Load() { vellumkit::VellumUtility::PrepareForm(this); }

// The flags are set before hide and unload so that a close event raised on the way finds bClosed
// true and keeps the answer. In the opposite order, closeEvent could turn a Delete into a Cancel.
void frmConfirmDeleteObject::answer(bool cancelled) {
    bCancelled = cancelled;
    bClosed = true;
    hide();
    QApplication::processEvents();
    unload(cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void frmConfirmDeleteObject::butDelete_Click() { answer(false); }

void frmConfirmDeleteObject::butCancel_Click() { answer(true); }

// Closing the window before a button was pressed counts as Cancel; after a button, the recorded
// answer stands.
void frmConfirmDeleteObject::closeEvent(QCloseEvent* event) {
    if (!bClosed) {
        bCancelled = true;
        bClosed = true;
    }
    Form::closeEvent(event);
}

void frmConfirmDeleteObject::butRelationships_Click() {
    if (!m_relations || !m_relations->Serves(QStringLiteral("butRelationships"))) return;
    // The form is disabled before events are processed, so a queued click can neither start a
    // second drawing nor answer the question during this one. Both the normal path and the catch
    // block must enable it again, or the dialog could no longer be answered.
    setEnabled(false);
    platform::ui::BusyCursor busy;
    QApplication::processEvents();
    try {
        // A template drawn with the server-script symbol when its Type is not 0.
        int templateType = 0;
        if (m_subject.subSpace == 0) {
            bool ok = false;
            // The record number follows the first four characters of the key: "abcd12" gives 12.
            // If the rest is not a number, or the project, its templates or the record is not
            // found, templateType stays 0.
            const int id = m_subject.key.mid(4).toInt(&ok);
            const auto rs = GlobalRoutines::objProject() ? GlobalRoutines::objProject()->Templates() : nullptr;
            if (ok && rs && MiscInterfaceFunctions::SeekExistingRecord(*rs, id, false))
                templateType = rs->Fields(QStringLiteral("Type")).AsLong();
        }
        m_relations->ShowObjectRelations(NetWork1, m_subject.key, m_subject.text, m_subject.subSpace,
                                         CenterNodeType(m_subject.subSpace, templateType));
        setEnabled(true);
    } catch (const std::exception&) {
        // Enabled before the error is shown, so the dialog is usable again afterwards and the user
        // can still choose Delete or Cancel without a diagram.
        setEnabled(true);
        modShared::ShowOperationError(QStringLiteral("An error occurred while determining the relationships."),
                                      platform::errorFromException(std::current_exception()).description());
        // A drawing that failed halfway may have left nodes behind, so the diagram is emptied
        // rather than showing partial relationships.
        platform::tryStep([&] { m_relations->ClearDiagram(NetWork1); });
    }
}
