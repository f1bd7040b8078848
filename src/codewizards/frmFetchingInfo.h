#pragma once
// The small waiting window "Fetching...": shown without blocking, owned by the window that
// waits, and unloaded when the answer comes; or shown modally while the catalogue of type
// libraries is built.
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

    // Shows the window modally, owned by the object browser, builds the catalogue of type
    // libraries once it stands on the screen, and returns when the catalogue is built.
    static void ReadLibs(QWidget* owner);

    // Puts the text in the label and centres the label in the window.
    void SetMessage(const QString& sMessage);

    QLabel* Label1;

    // The window is on the screen: the catalogue is built when the window was shown for that.
    void Form_Activate();

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;

private:
    bool bReadOnActivate = false;
};
