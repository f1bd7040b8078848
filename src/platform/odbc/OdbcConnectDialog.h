#pragma once
// "Select Data Source": the list of the driver manager's data sources with a login name and
// a password. OK connects; a failure shows the driver's diagnostics and the dialog stays.
#include "platform/odbc/ConnectString.h"
#include "platform/ui/Form.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace odbc {

class OdbcConnectDialog : public platform::ui::Form {
    Q_OBJECT
public:
    explicit OdbcConnectDialog(QWidget* owner);
    // The completed connect string of the source the user connected to; nothing on Cancel.
    // The preset chooses the source and fills the login fields.
    static std::optional<ConnectString> GetConnect(QWidget* owner, const ConnectString& preset = {});

    QTreeWidget* lvwDataSources;
    QLineEdit* txtUID;
    QLineEdit* txtPWD;
    QLabel* labMessage;
    QPushButton* butOK;
    QPushButton* butCancel;

protected:
    void Form_Load() override;

private slots:
    void butOK_Click();
    void butCancel_Click();

private:

    ConnectString m_preset;
    std::optional<ConnectString> m_result;
};

}  // namespace odbc
