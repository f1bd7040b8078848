#include "codewizards/CodeWizards.h"

#include "codewizards/frmTableWizard.h"
#include "codewizards/frmWizardColor.h"
#include "codewizards/frmWizardFont.h"
#include "codewizards/frmWizardFormElements.h"
#include "codewizards/frmWizardStyleTranslations.h"

namespace codewizards {

CodeWizards::CodeWizards(QObject* owner) : QObject(owner) {}

QStringList CodeWizards::ServedKeys() const {
    return {QStringLiteral("mnuWizardColor"), QStringLiteral("mnuWizardFont"), QStringLiteral("mnuWizardFormElement"),
            QStringLiteral("mnuWizardTable"), QStringLiteral("mnuWizardStyleTrans")};
}

// The browser is not offered yet (its key is not served).
void CodeWizards::ShowObjectBrowser() {}

void CodeWizards::StartColorWizard(QString& sColor, std::int32_t& lClr, bool bShowFinal) {
    frmWizardColor::Start(sColor, lClr, bShowFinal);
}

void CodeWizards::StartFontWizard(QString& sStart, QString& sEnd) { frmWizardFont::Start(sStart, sEnd); }

QString CodeWizards::GetFormElement() { return frmWizardFormElements::GetFormElement(); }

QString CodeWizards::StartTableWizard() { return frmTableWizard::Start(); }

QString CodeWizards::GetStyleTranslationCode() { return frmWizardStyleTranslations::GetCode(); }

}  // namespace codewizards
