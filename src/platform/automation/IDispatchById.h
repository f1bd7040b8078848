#pragma once
// Late binding: an object whose members are called by their dispatch ids.
#include "platform/automation/Variant.h"

#include <vector>

namespace automation {

enum class Invoke { Method, Get, Put };

struct IDispatchById {
    virtual ~IDispatchById() = default;
    // Out arguments are written back into args.
    virtual Variant invoke(std::int32_t id, Invoke kind, std::vector<Variant>& args) = 0;
};

}  // namespace automation
