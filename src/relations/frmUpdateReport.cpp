/*
 * Shows templates and their server locations in a modal list. Report makes the window on the
 * stack, gives it the list and waits in showModal, so the window is gone when the call returns.
 * Form_Load makes the rows, so the list has to be set before the window is shown.
 */
#include "relations/frmUpdateReport.h"

#include "platform/commoncontrols/ListView.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

using platform::ui::Twips;

frmUpdateReport::frmUpdateReport(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmUpdateReport"));
    setWindowTitle(QStringLiteral("Update Report"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    // Set apart from the constructor because QFont takes whole point sizes there.
    font.setPointSizeF(8.25);
    setFont(font);
    Label1 = new QLabel(QStringLiteral("The server locations of the following templates could not be updated; they are "
                                       "enforced by their folder's settings:"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Twips::setGeometryTwips(Label1, 108, 105, 4380, 615);
    lvwTemplates = new commoncontrols::ListView(this);
    lvwTemplates->setObjectName(QStringLiteral("lvwTemplates"));
    lvwTemplates->AddColumnHeader(QStringLiteral("Template"), 2000);
    lvwTemplates->AddColumnHeader(QStringLiteral("Server Location"), 2600);
    Twips::setGeometryTwips(lvwTemplates, 108, 636, 4728, 2448);
    butOK = new QPushButton(QStringLiteral("OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    Twips::setGeometryTwips(butOK, 1838, 3195, 1245, 375);
    // The size is fixed, so the positions above hold for the window's life and no resize handling
    // is needed.
    setFixedSize(Twips::toPxX(4920, this), Twips::toPxY(3660, this));
    connect(butOK, &QPushButton::clicked, this, [this] { unload(QDialog::Accepted); });
}

void frmUpdateReport::Report(const QString& sList) {
    frmUpdateReport window(platform::ui::activeOwner());
    window.m_list = sList;
    window.showModal();
}

void frmUpdateReport::Form_Load() {
    platform::tryStep([&] { vellumkit::VellumUtility::PrepareForm(this); });
    // Splitting an empty string gives one empty entry, which would add a blank row.
    if (m_list.isEmpty()) return;
    const QString tab = QStringLiteral("\t");
    // For "A TAB x", Chr(0), "B TAB y" this makes two rows, A with x and B with y.
    for (const QString& entry : m_list.split(QChar(0))) {
        auto* item = lvwTemplates->Add(0, QString(), vellumkit::VellumUtility::Field(entry, 1, tab));
        item->setSubItems(1, vellumkit::VellumUtility::Field(entry, 2, tab));
    }
}
