/*
 * Asks for the name and value of one custom property in a modal window. AddProperty and
 * EditProperty both go through run, which fills a dialog on the stack, shows it and copies the
 * texts back into the caller's strings. The OK handler first has the name checked against the
 * caller's list, and m_confirmed carries the outcome back to run.
 */
#include "dialogs/frmEditAddCustomProperty.h"

#include "dialogs/CustomProperties.h"
#include "platform/engine/EngineParameterList.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::ui::Twips;

frmEditAddCustomProperty::frmEditAddCustomProperty(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmEditAddCustomProperty"));
    setWindowTitle(QStringLiteral("Custom Property"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    // At 96 dots per inch a pixel is 15 twips, so 5400 by 1980 twips comes to 360 by 132 pixels.
    setFixedSize(Twips::toPxX(5400, this), Twips::toPxY(1980, this));
    auto* labProperty = new QLabel(QStringLiteral("Property"), this);
    labProperty->setObjectName(QStringLiteral("labProperty"));
    Twips::setGeometryTwips(labProperty, 120, 150, 900, 255);
    txtIdentifier = new QLineEdit(this);
    txtIdentifier->setObjectName(QStringLiteral("txtIdentifier"));
    Twips::setGeometryTwips(txtIdentifier, 1080, 120, 4200, 315);
    auto* labValue = new QLabel(QStringLiteral("Value"), this);
    labValue->setObjectName(QStringLiteral("labValue"));
    Twips::setGeometryTwips(labValue, 120, 570, 900, 255);
    txtValue = new QLineEdit(this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    Twips::setGeometryTwips(txtValue, 1080, 540, 4200, 315);
    butOK = new QPushButton(QStringLiteral("OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    Twips::setGeometryTwips(butOK, 2700, 1080, 1245, 375);
    butCancel = new QPushButton(QStringLiteral("Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    Twips::setGeometryTwips(butCancel, 4035, 1080, 1245, 375);
    // An empty name keeps OK disabled; an empty value is accepted.
    connect(txtIdentifier, &QLineEdit::textChanged, this, [this] { butOK->setEnabled(!txtIdentifier->text().isEmpty()); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { unload(QDialog::Rejected); });
}

bool frmEditAddCustomProperty::AddProperty(const lvengine::EngineParameterList& list, QString& sName, QString& sValue) {
    return run(list, sName, sValue, true);
}

bool frmEditAddCustomProperty::EditProperty(const lvengine::EngineParameterList& list, QString& sName, QString& sValue) {
    return run(list, sName, sValue, false);
}

bool frmEditAddCustomProperty::run(const lvengine::EngineParameterList& list, QString& sName, QString& sValue, bool bNew) {
    frmEditAddCustomProperty dialog(platform::ui::activeOwner());
    // The dialog keeps only a pointer to the list, which is enough because it lives no longer than
    // this call.
    dialog.m_list = &list;
    dialog.m_new = bNew;
    dialog.m_editedName = bNew ? QString() : sName;
    if (!bNew) {
        dialog.txtIdentifier->setText(sName);
        dialog.txtValue->setText(sValue);
    }
    dialog.showModal();
    // Only butOK_Click sets m_confirmed, so Cancel and the close box both end here, and a
    // cancelled edit empties the caller's old name and value too.
    if (!dialog.m_confirmed) {
        sName.clear();
        sValue.clear();
        return false;
    }
    sName = dialog.txtIdentifier->text();
    sValue = dialog.txtValue->text();
    return true;
}

void frmEditAddCustomProperty::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    // A new property starts with an empty box and so without a textChanged signal; the state of OK
    // has to be set once here.
    butOK->setEnabled(!txtIdentifier->text().isEmpty());
}

void frmEditAddCustomProperty::butOK_Click() {
    // When an edited property keeps its name, say Colour, the entered name and m_editedName are
    // both Colour and m_new is false, which gives the check the means to tell it from a duplicate.
    const QString refusal = dialogs::CheckCustomPropertyName(*m_list, txtIdentifier->text(), m_editedName, m_new);
    if (!refusal.isEmpty()) {
        platform::ui::MsgBox(refusal, platform::ui::mb::Information, platform::ui::ProductTitle());
        // The window stays open with the texts as typed.
        return;
    }
    m_confirmed = true;
    hide();
    unload(QDialog::Accepted);
}
