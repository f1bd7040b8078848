#pragma once
// How far an external object's file may be used, and what a synchronisation from it found.

// The state of an external file.
enum ExternalAccessState : int {
    eaRead = 0,           // "read": readable, not writable
    eaReadWrite = 1,      // "read/write"
    eaWrite = 2,          // "write": writable, not readable
    eaFileNotFound = 3,   // "file not found"
    eaInvalidFormat = 4,  // "invalid file format": readable, not an object or resource file
    eaNoAccess = 5,       // "no access rights"
    eaNotExternal = 6,    // the object is not external (no text)
};

// What a synchronisation found when it did not finish cleanly.
enum SyncState : int {
    ssFileNotFound = 0,
    ssNoWriteAccess = 1,  // the row is still synchronised from the file
    ssNoReadAccess = 2,
    ssInvalidFormat = 3,
    ssNotSynchronised = 4,  // not external, or a publication script
};

// The result of a synchronisation.
enum SyncResult : int {
    srDone = -1,             // done, or nothing to do
    srDoneReadOnlyFile = 1,  // done from a file that cannot be written
    srNotDone = 2,
};
