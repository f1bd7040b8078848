#pragma once
// The code wizards as the code editor runs them: each launcher runs its wizard modally and
// puts what it returns into the editor at the caret (the font wizard around the selection),
// the editor taking the focus back in every case. The database wizards first need a content
// database in the project; the Publication Script wizard first saves and releases the object
// in use. A launcher is offered only while its wizard's subsystem serves it.
#include <QStringList>

class QWidget;
namespace mainwindow {
class ICodeEditorHost;
}

namespace codeeditor {

class CodeWizardLaunchers {
public:
    explicit CodeWizardLaunchers(mainwindow::ICodeEditorHost& host) : m_host(host) {}

    // The launchers' keys whose wizard is there now.
    QStringList ServedKeys() const;

    void InsertColor(QWidget* objTextbox);
    void InsertFont(QWidget* objTextbox);
    void InsertFormElement(QWidget* objTextbox);
    void InsertTable(QWidget* objTextbox);
    void InsertStyleTrans(QWidget* objTextbox);
    void InsertGetField(QWidget* objTextbox);
    void InsertForEachRecord(QWidget* objTextbox);
    void InsertSQL(QWidget* objTextbox);
    void WizardPublicationScript();

private:
    mainwindow::ICodeEditorHost& m_host;
};

}  // namespace codeeditor
