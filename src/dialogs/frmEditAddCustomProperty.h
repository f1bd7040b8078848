#pragma once
// One custom property of a template: its name and value. AddProperty and EditProperty open a
// fresh window and answer whether the user confirmed.
#include "platform/ui/Form.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace lvengine {
class EngineParameterList;
}

class frmEditAddCustomProperty : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmEditAddCustomProperty(QWidget* owner = nullptr);

    // True with the entered texts when confirmed; false (both emptied) when cancelled.
    static bool AddProperty(const lvengine::EngineParameterList& objCustomProperties, QString& sName, QString& sValue);
    static bool EditProperty(const lvengine::EngineParameterList& objCustomProperties, QString& sName, QString& sValue);

    QLineEdit* txtIdentifier;
    QLineEdit* txtValue;
    QPushButton* butOK;
    QPushButton* butCancel;

protected:
    void Form_Load() override;

private:
    static bool run(const lvengine::EngineParameterList& list, QString& sName, QString& sValue, bool bNew);
    void butOK_Click();

    const lvengine::EngineParameterList* m_list = nullptr;
    bool m_new = true;
    QString m_editedName;
    bool m_confirmed = false;
};
