#pragma once
#include <QString>

namespace platform {

class ProcessInfo {
public:
    // The id of the running process, in decimal.
    static QString ProcessId();
};

}  // namespace platform
