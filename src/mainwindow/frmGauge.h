#pragma once
// The loading gauge window, shown while a project loads after the start-up window has gone.
#include "platform/ui/Form.h"
#include "store/GaugeState.h"

#include <cstdint>

class QLabel;
class QProgressBar;

class frmGauge : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmGauge(QWidget* parent = nullptr);
    ~frmGauge() override;

    // The one gauge window, loaded on first use; null after CloseGauge.
    static frmGauge& instance();
    static frmGauge* loaded();

    // The maximum is at least 1; objWindow is accepted and not used.
    void InitGauge(std::int32_t lMax, QWidget* objWindow, const QString& sTitle);
    // Clamps lValue to the maximum (the caller's counter takes the clamped value).
    void SetGauge(std::int32_t& lValue);
    void CloseGauge();

    QLabel* labTitle;
    QProgressBar* gaLoading;

protected:
    void Form_Load() override;
};
