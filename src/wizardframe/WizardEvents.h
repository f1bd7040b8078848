#pragma once
// Arguments of the wizard control's events that the host's handler may change; the control
// reads them back after the handler returns.
#include <QString>
#include <cstdint>

namespace wizardframe {

struct NextClickArgs {
    QString CurrentPage;
    QString NextPageKey;  // by reference
    QString NextPageName;
    bool Cancel = false;  // by reference
};

struct PreviousClickArgs {
    QString CurrentPage;
    QString PreviousPageKey;  // by reference
    QString NextPageName;     // the name of the page that Back goes to
    bool Cancel = false;      // by reference
};

struct PageShownArgs {
    QString CurrentPage;  // by reference; a change has no effect
    std::int32_t StepId = 0;
};

}  // namespace wizardframe
