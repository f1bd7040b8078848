#pragma once
// The number of the error a step raises, or 0 when it runs through.
#include "platform/ui/Error.h"

#include <functional>
#include <optional>

namespace lvtest {

inline int errorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const platform::Error& e) {
        return e.number();
    }
    return 0;
}

// The error a step raises, none when it runs through.
inline std::optional<platform::Error> errorObjectOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const platform::Error& e) {
        return e;
    }
    return std::nullopt;
}

}  // namespace lvtest
