#pragma once
// Add Profile: the name of a new publication profile, and whether it starts with the
// identifier values of the profile selected in the profiles dialog.
#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace publishing {

class frmProfileName : public platform::ui::Form {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 23;
    explicit frmProfileName(QWidget* owner = nullptr);

    // The new name, "" when cancelled; bUseActiveProfileValues goes in as the box's first
    // state and comes back as the user left it.
    static QString AddProfileName(bool& bUseActiveProfileValues);

    QLineEdit* txtProfileName;
    QCheckBox* chkCopy;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void butOK_Click();
    QString m_name;
};

}  // namespace publishing
