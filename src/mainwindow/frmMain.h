#pragma once
// The main window. For now it only takes over from the start-up window: its load marks the
// start-up screen as shown, and every activation closes the start-up screens.
#include "platform/ui/Form.h"

class frmMain : public platform::ui::FormMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    // Runs at every activation of the window.
    void Form_Activate();

protected:
    void Form_Load() override;
    bool event(QEvent* e) override;
};
