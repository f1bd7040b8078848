#pragma once
// The small progress window of a relationships scan or a code update: a picture, a label,
// the bar and Cancel (Esc too). Shown modeless over the main window, one at a time.
#include "platform/ui/Form.h"
#include "relations/ScanProgress.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

class frmGaugeRelationships : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmGaugeRelationships(QWidget* owner = nullptr);
    ~frmGaugeRelationships() override;

    // Loads and shows the window (a fresh one when none is loaded), then lets events run once.
    static void InitGauge(std::int32_t lMax, const QString& sTitle, const QString& sLabel, bool bCancelButton);
    static void SetGauge(std::int32_t& lValue, const QString& sLabel);
    // Hides the window, lets events run once and unloads it.
    static void CloseGauge();
    // The window while it is loaded, else null.
    static frmGaugeRelationships* Loaded();

    // False after loading, True once Cancel was pressed.
    bool bCancel = false;

    QLabel* picIcon;
    QLabel* labTitle;
    QProgressBar* gaLoading;
    QPushButton* butCancel;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void butCancel_Click();

    bool m_cancelButton = true;
    QElapsedTimer m_sinceEvents;
};

namespace relations {

// The program's progress: frmGaugeRelationships.
class GaugeWindowProgress : public IScanProgress {
public:
    void InitGauge(std::int32_t lMax, const QString& sTitle, const QString& sLabel, bool bCancelButton) override {
        frmGaugeRelationships::InitGauge(lMax, sTitle, sLabel, bCancelButton);
    }
    void SetGauge(std::int32_t& lValue, const QString& sLabel) override { frmGaugeRelationships::SetGauge(lValue, sLabel); }
    void CloseGauge() override { frmGaugeRelationships::CloseGauge(); }
    bool Cancelled() const override {
        const frmGaugeRelationships* gauge = frmGaugeRelationships::Loaded();
        return gauge && gauge->bCancel;
    }
};

}  // namespace relations
