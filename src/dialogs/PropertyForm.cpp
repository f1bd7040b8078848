/*
 * Gives the property dialogs their common frame, buttons and way of closing. A derived dialog
 * calls createButtons, connects OK itself and ends through finish, which stores the result before
 * the window is unloaded. closeEvent tells that path from the close box by m_closingFromCode, so a
 * result survives only when finish set it.
 */
#include "dialogs/PropertyForm.h"

#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "store/modShared.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace dialogs {

PropertyForm::PropertyForm(const char* name, const QString& caption, int helpContext, int widthTwips, int heightTwips,
                           QWidget* owner)
    : Form(owner), m_helpContext(helpContext) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(platform::ui::Twips::toPxX(widthTwips, this), platform::ui::Twips::toPxY(heightTwips, this));
}

void PropertyForm::createButtons(int okLeft, int top, int width, int gap) {
    butOK = new QPushButton(QStringLiteral("OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    butCancel = new QPushButton(QStringLiteral("Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    butHelp = new QPushButton(QStringLiteral("&Help"), this);
    butHelp->setObjectName(QStringLiteral("butHelp"));
    int left = okLeft;
    // Each button starts one width and one gap after the last: with okLeft 100, width 1200 and gap
    // 60 they stand at 100, 1360 and 2620.
    for (QPushButton* b : {butOK, butCancel, butHelp}) {
        platform::ui::Twips::setGeometryTwips(b, left, top, width, 375);
        left += width + gap;
    }
    connect(butCancel, &QPushButton::clicked, this, [this] { finish(QString()); });
    connect(butHelp, &QPushButton::clicked, this, [this] { butHelp_Click(); });
}

void PropertyForm::butHelp_Click() {
    emit helpRequested(m_helpContext);
    modShared::ShowHelp(m_helpContext, this);
}

void PropertyForm::finish(const QString& result) {
    m_result = result;
    // Must be set before unload, or a close event raised by it would clear the result just stored.
    m_closingFromCode = true;
    hide();
    QCoreApplication::processEvents();
    unload(result.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

void PropertyForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // A dialog that never called setNameBox keeps the focus Qt gives it.
    if (!m_nameBox) return;
    platform::tryStep([this] {
        m_nameBox->setFocus();
        m_nameBox->selectAll();
    });
}

void PropertyForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        butHelp_Click();
        return;
    }
    Form::keyPressEvent(event);
}

void PropertyForm::closeEvent(QCloseEvent* event) {
    // Without finish the close came from outside, so an earlier result must not be read as
    // applied.
    if (!m_closingFromCode) m_result.clear();
    Form::closeEvent(event);
}

}  // namespace dialogs
