#pragma once
// Profile Identifier: adds or edits one project identifier: its name, this profile's value
// (or every profile's), its description and whether it is a password (for all profiles).
#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace publishing {

class frmProfileIdentifier : public platform::ui::Form {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 23;
    explicit frmProfileIdentifier(QWidget* owner = nullptr);

    // The name, "" when cancelled; the value, the all-profiles flag, the password flag and
    // the description come back through the arguments.
    static QString AddIdentifier(QString& sNewValue, bool& bUpdateAllProfiles, bool& bIsPassword, QString& sDescr);
    // Shows the identifier; gives back the (maybe new) name ("" when cancelled), the value,
    // the flags, the name it had on opening and the description.
    static QString EditIdentifier(const QString& sIdentifierName, QString& sNewValue, bool& bUpdateAllProfiles,
                                  QString& sOldIdentifierName, bool& bIsPassword, QString& sDescr);

    QLineEdit* txtIdentifier;
    QLineEdit* txtValue;
    QLineEdit* txtDescription;
    QCheckBox* chkAlleSets;
    QCheckBox* chkPassword;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load(const QString& name, const QString& value, const QString& description, bool password);
    void butOK_Click();
    void passwordClicked(bool on);

    bool m_edit = false;
    QString m_openedName;
    bool m_accepted = false;
};

}  // namespace publishing
