#pragma once
// The tool window "Syntax Highlighting": one check box per syntax group of the program-wide
// syntax manager, following every change of the groups and storing it at once.
#include "platform/ui/Form.h"

#include <QString>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class classSyntaxManager;

namespace codeeditor {

class frmSyntax : public platform::ui::Form {
    Q_OBJECT
public:
    // onUnload runs when the window goes (the main window unchecks its tool there);
    // onSettings is "S&ettings..." (the Syntax Coloring dialog), disabled without one.
    frmSyntax(QWidget* owner, std::function<void()> onUnload, std::function<void()> onSettings = nullptr);

    // Every box from the state of its group; clicks meanwhile switch nothing.
    void SetStates();

    QGroupBox* Frame3;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QPushButton* butSettings;
    QCheckBox* chkLumivarde;
    QCheckBox* chkHTML;
    QCheckBox* chkXML;
    QCheckBox* chkCSS;
    QCheckBox* chkPerl;
    QCheckBox* chkVBScript;
    QCheckBox* chkJScript;
    QCheckBox* chkASP;
    QCheckBox* chkJSP;
    QCheckBox* chkLasso;
    QCheckBox* chkPHP;

    // The group a box stands for.
    static QString GroupOf(const QCheckBox* box);

protected:
    void Form_Load() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Click(QCheckBox* box);
    void GroupEnabelingChanged();

    classSyntaxManager* objManager = nullptr;
    bool m_settingStates = false;
    std::function<void()> m_onUnload;
    std::function<void()> m_onSettings;
};

}  // namespace codeeditor
