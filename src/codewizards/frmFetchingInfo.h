#pragma once
// The small waiting window "Fetching...": shown without blocking, owned by the window that
// waits, and unloaded when the answer comes.
#include "platform/ui/Form.h"

class QLabel;

class frmFetchingInfo : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmFetchingInfo(QWidget* owner = nullptr);

    // Shows a fresh waiting window owned by the window; the one already shown stays.
    static void ShowWaiting(QWidget* owner);
    // Unloads the waiting window when one is shown.
    static void CloseWaiting();
    static frmFetchingInfo* shown();

    // Puts the text in the label and centres the label in the window.
    void SetMessage(const QString& sMessage);

    QLabel* Label1;

protected:
    void Form_Load() override;
};
