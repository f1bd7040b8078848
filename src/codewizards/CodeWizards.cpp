/*
 * Forwards each wizard command to the static entry function of the window that carries it out and
 * hands its result straight back. The object keeps no wizard state between calls, only the editor
 * host and the menu predicate, which the object browser alone receives.
 */
#include "codewizards/CodeWizards.h"

#include "codewizards/frmObjectBrowser.h"
#include "codewizards/frmTableWizard.h"
#include "codewizards/frmWizardColor.h"
#include "codewizards/frmWizardFont.h"
#include "codewizards/frmWizardFormElements.h"
#include "codewizards/frmWizardStyleTranslations.h"

namespace codewizards {

// The host is held as a plain pointer and not owned. It may be null and the predicate may be
// empty, since both have such defaults, and both are passed on unchecked.
CodeWizards::CodeWizards(QObject* owner, mainwindow::ICodeEditorHost* host, std::function<bool(const QString&)> menuEnabled)
    : QObject(owner), m_host(host), m_menuEnabled(std::move(menuEnabled)) {}

QStringList CodeWizards::ServedKeys() const {
    return {QStringLiteral("mnuWizardObjectBrowser"), QStringLiteral("mnuWizardColor"), QStringLiteral("mnuWizardFont"), QStringLiteral("mnuWizardFormElement"),
            QStringLiteral("mnuWizardTable"), QStringLiteral("mnuWizardStyleTrans")};
}

void CodeWizards::ShowObjectBrowser() { frmObjectBrowser::ShowBrowser(m_host, m_menuEnabled); }

// The colour text and number go in by reference, so the wizard can change the caller's own
// variables.
void CodeWizards::StartColorWizard(QString& sColor, std::int32_t& lClr, bool bShowFinal) {
    frmWizardColor::Start(sColor, lClr, bShowFinal);
}

void CodeWizards::StartFontWizard(QString& sStart, QString& sEnd) { frmWizardFont::Start(sStart, sEnd); }

QString CodeWizards::GetFormElement() { return frmWizardFormElements::GetFormElement(); }

QString CodeWizards::StartTableWizard() { return frmTableWizard::Start(); }

QString CodeWizards::GetStyleTranslationCode() { return frmWizardStyleTranslations::GetCode(); }

}  // namespace codewizards
