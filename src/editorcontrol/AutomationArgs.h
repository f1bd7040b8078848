#pragma once
// Conversions shared by the editor's automation objects.
#include "platform/automation/Variant.h"

#include <cstdint>
#include <memory>

namespace quilltext::args {

// A colour argument: a Long, signed for the system colours.
inline std::uint32_t toColor(const automation::Variant& v) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(automation::toDouble(v)));
}

// A colour as automation reads it back: a Long.
inline automation::Variant fromColor(std::uint32_t c) { return static_cast<std::int32_t>(c); }

// An object result, Nothing for none.
template <typename T>
automation::Variant object(const std::shared_ptr<T>& p) {
    return std::static_pointer_cast<automation::IDispatchById>(p);
}

}  // namespace quilltext::args
