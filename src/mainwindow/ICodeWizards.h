#pragma once
// What the main window asks of the code wizards: the object browser, a modeless window, and
// the wizards that make HTML for the code editor (colour, font, form element, table and the
// Word style transformations), each modal. The code-wizards subsystem implements it; until it
// is there, or while it does not serve a wizard's key, that command is disabled.
#include "mainwindow/ISeam.h"

#include <QString>
#include <cstdint>

namespace mainwindow {

class ICodeWizards : public ISeam {
public:
    static const QStringList& CommandKeys() {
        static const QStringList keys = {"mnuWizardObjectBrowser", "mnuWizardColor",  "mnuWizardFont",
                                         "mnuWizardFormElement",   "mnuWizardTable",  "mnuWizardStyleTrans"};
        return keys;
    }

    virtual void ShowObjectBrowser() = 0;

    // The Color wizard: after OK sColor holds the colour's text and lClr its value; otherwise
    // both stay as passed.
    virtual void StartColorWizard(QString& /*sColor*/, std::int32_t& /*lClr*/, bool /*bShowFinal*/) {}
    // The Font wizard: the opening and closing texts, both "" when cancelled.
    virtual void StartFontWizard(QString& sStart, QString& sEnd) {
        sStart.clear();
        sEnd.clear();
    }
    // The Form Elements, Table and Word style transformation wizards: what they made, ""
    // when cancelled.
    virtual QString GetFormElement() { return {}; }
    virtual QString StartTableWizard() { return {}; }
    virtual QString GetStyleTranslationCode() { return {}; }
};

}  // namespace mainwindow
