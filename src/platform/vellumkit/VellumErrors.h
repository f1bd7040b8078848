#pragma once
// Error numbers of the utility library; each description names the path.
namespace vellumkit::err {
inline constexpr int CannotCreateFolder = 61200;
inline constexpr int CannotWrite = 61201;
inline constexpr int CannotRead = 61202;
inline constexpr int FileNotFound = 61203;
}  // namespace vellumkit::err
