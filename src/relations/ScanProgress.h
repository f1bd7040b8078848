#pragma once
// The progress of a scan or an update over the project's code: a bar to a maximum, a label
// and a Cancel that the work reads after each row. The program's is the small window
// frmGaugeRelationships; tests may put their own in its place.
#include <QString>
#include <cstdint>

namespace relations {

class IScanProgress {
public:
    virtual ~IScanProgress() = default;
    // Shows the progress: the bar's maximum (1 for 0), caption, label and whether Cancel is
    // offered; Cancel is not pressed afterwards.
    virtual void InitGauge(std::int32_t lMax, const QString& sTitle, const QString& sLabel, bool bCancelButton) = 0;
    // Moves the bar (the value is kept within 1 and the maximum, and the caller's counter
    // takes what was kept); a non-empty label replaces the label. Lets the user's input in
    // often enough for Cancel to be taken.
    virtual void SetGauge(std::int32_t& lValue, const QString& sLabel) = 0;
    virtual void CloseGauge() = 0;
    // True once Cancel (or Esc) was pressed.
    virtual bool Cancelled() const = 0;
};

// The progress in force: the window, unless a test put another in its place.
IScanProgress& scanProgress();
void setScanProgressForTests(IScanProgress* progress);

}  // namespace relations
