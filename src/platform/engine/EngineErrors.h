/*
 * Gives names to the error numbers of the project side and one function that throws them as
 * platform::Error, so that callers test the number instead of the text.
 */
#pragma once
// The numbered failures of the publishing engine's project side.
#include "platform/ui/Error.h"

namespace lvengine::err {
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int KeyExists = 457;
inline constexpr int ObjectInvalid = 3420;
// The engine's own numbers run from here without a gap, so a new one goes at the end.
inline constexpr int EngineRunning = 63010;
inline constexpr int NoProjectBound = 63011;
inline constexpr int CannotOpen = 63012;
inline constexpr int NewerVersion = 63013;
inline constexpr int AccessDatabase = 63014;
inline constexpr int NotAProject = 63015;
inline constexpr int NoSuchProfile = 63016;
inline constexpr int FileExists = 63017;
inline constexpr int CannotCreate = 63018;
inline constexpr int CannotSaveSettings = 63019;
inline constexpr int PaletteUnreadable = 63020;
inline constexpr int LocksInTransaction = 63021;
inline constexpr int ProfileExists = 63022;
inline constexpr int LastProfile = 63023;
inline constexpr int IdentifierExists = 63024;
inline constexpr int NoSuchIdentifier = 63025;
inline constexpr int BadTagDelimiters = 63026;
inline constexpr int BadParameterSeparator = 63027;

// Being noreturn, it can end a branch of a function that returns a value without a return
// statement after it.
[[noreturn]] inline void raise(int number, const QString& source, const QString& description) {
    throw platform::Error(number, source, description);
}
}  // namespace lvengine::err
