#pragma once
// The "Important!" notices that the user can switch off: a text, "Don't show this message
// in the future" and OK. Unloading sets the notice's setting: shown again unless ticked.
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;

class frmImportantNotice : public platform::ui::Form {
    Q_OBJECT
public:
    QLabel* labText;
    QCheckBox* chkDontShow;
    QPushButton* butOK;

protected:
    // setting: the member of the settings object that says whether the notice is shown.
    frmImportantNotice(const char* name, const QString& text, bool& setting, QWidget* parent);
    void Form_Load() override;
    void done(int result) override;

private:
    bool& m_setting;
};

// Shown when the recent list names project files of the older format.
class frmConvert : public frmImportantNotice {
    Q_OBJECT
public:
    explicit frmConvert(QWidget* parent = nullptr);
};

// Shown when the ODBC type is chosen for a content database.
class frmAccessODBC : public frmImportantNotice {
    Q_OBJECT
public:
    explicit frmAccessODBC(QWidget* parent = nullptr);
};
