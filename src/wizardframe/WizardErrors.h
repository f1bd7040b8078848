#pragma once
// Error numbers of the wizard control library and of the page collection's lookups.

namespace wizardframe::err {
inline constexpr int CannotDisplayPage = 60000;
inline constexpr int CannotShowPage = 60001;
inline constexpr int PageNotEmpty = 60002;
inline constexpr int StackEmpty = 66000;
inline constexpr int OffsetTooFar = 66001;
// A key that names no page, and a page key given twice.
inline constexpr int NoSuchKey = 5;
inline constexpr int KeyInUse = 457;
}  // namespace wizardframe::err
