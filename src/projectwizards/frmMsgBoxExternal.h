#pragma once
// "External Object": tells the user that an external object's file is missing or cannot be
// read and that the cached copy in the project database is used. Each of the two notices
// can be silenced for the rest of the run.
#include "platform/ui/Form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TransPicOCX;

class frmMsgBoxExternal : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmMsgBoxExternal(QWidget* owner);
    // "noaccess" (the file exists but cannot be read), or "notfound" for any other text.
    // Returns once the notice is closed, or at once when it is silenced or already shown.
    static void ShowMessage(const QString& sMode);

    // Process-wide: the user asked not to see that notice again during this run.
    static inline bool bDontShowNotFound = false;
    static inline bool bDontShowNoAccess = false;

    TransPicOCX* TransPicOCX1;
    QFrame* Frame1;
    QLabel* labNotFound;
    QLabel* labNoAccess;
    QCheckBox* chkDontShow;
    QPushButton* butOK;

protected:
    void Form_Load() override;

private slots:
    void chkDontShow_Click();
    void butOK_Click();

private:

    bool bDontShow = false;
};
