/*
 * Builds a small notice window and puts it on screen without blocking, so the caller can go
 * straight on with its long database work. Start loads the form, fills in the path, shows the
 * window and then lets the event loop run. The window never closes itself here; the caller has to
 * close it.
 */
#include "mainwindow/frmCompacting.h"

#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QApplication>
#include <QLabel>

using platform::ui::Twips;

frmCompacting::frmCompacting(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmCompacting"));
    setWindowTitle(QStringLiteral("Lumivarde"));
    // CustomizeWindowHint with just a title hint leaves out the close button, so the title bar
    // offers no way to dismiss the notice.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips::toPxX(6840, this), Twips::toPxY(1050, this));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap(QStringLiteral(":/icons/project.svg")));
    Twips::setGeometryTwips(Picture1, 120, 120, 480, 480);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral(
        "Database is being closed and compacted. This may take several minutes, depending on the size of the database "
        "and the disk or network speed. Do not stop this process or the database might get corrupted."));
    Twips::setGeometryTwips(Label1, 720, 60, 6000, 600);
    labDatabase = new QLabel(this);
    labDatabase->setObjectName(QStringLiteral("labDatabase"));
    labDatabase->setFrameShape(QFrame::Box);
    Twips::setGeometryTwips(labDatabase, 720, 690, 6000, 255);
}

void frmCompacting::Start(const QString& sDatabase) {
    ensureLoaded();
    labDatabase->setText(sDatabase);
    show();
    // Lets the notice paint now; a caller that then blocks the event loop would otherwise leave it
    // blank.
    QApplication::processEvents();
}

void frmCompacting::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    QApplication::processEvents();
}

void frmCompacting::closeEvent(QCloseEvent* e) {
    QApplication::processEvents();
    Form::closeEvent(e);
}
