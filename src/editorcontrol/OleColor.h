#pragma once
// Colours handed to the editor's objects: automation colours translated to RGB.
#include <cstdint>
#include <optional>

namespace quilltext::color {

// The text colour that means "the colour of the enclosing span".
inline constexpr std::uint32_t kInherit = 0xFFFFFFFFu;

// An RGB value (&H00BBGGRR&) for an automation colour; system colours are resolved
// through the application palette. Values that are neither give nothing.
std::optional<std::uint32_t> translate(std::uint32_t ole);

}  // namespace quilltext::color
