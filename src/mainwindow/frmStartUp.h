#pragma once
// The first window of the program: reads the settings, shows the version over the start-up
// artwork and, two seconds later, shows the main window. While the main window loads it
// serves as the progress display (syntax progress, loading gauge).
#include "platform/ui/Form.h"

#include <QPointer>
#include <cstdint>

class QFrame;
class QLabel;
class QTimer;

class frmStartUp : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmStartUp(QWidget* parent = nullptr);
    ~frmStartUp() override;

    // Creates and loads the one start-up window; false when its load failed and it unloaded.
    static bool Start();
    // The start-up window while it is loaded, else null.
    static frmStartUp* instance();
    // Unloads the start-up window and drops the reference to it.
    static void Unload();

    // The loading gauge: the maximum, then the bar at lCurrent of it.
    void InitGauge(std::int32_t& lMax);
    // With a maximum of 0 the bar stays and lCurrent becomes 0; the value is not clamped.
    void SetGauge(std::int32_t& lCurrent);

    QLabel* imgStartup;
    QLabel* labVersion;
    QLabel* labInitializing;
    QLabel* labGauge;
    QFrame* picGauge;
    QFrame* ptxGauge;
    // Handed to the syntax module, which writes its progress into it.
    QLabel* labSyntax;
    QLabel* labProduct;
    QLabel* labNotice;
    QTimer* Timer1;

protected:
    void Form_Load() override;

private slots:
    void Timer1_Timer();

private:
    // The initialization message, then the window unloads.
    void failInitialization(const QString& description);

    std::int32_t m_gaugeMax = 0;
};
