#pragma once
// Where the program finds its shipped data and keeps what it writes. The program folder is
// never written; settings, per-user data and logs go to the user's XDG folders.
#include <QString>

namespace platform {

class Paths {
public:
    // The folder of the running program, or LUMIVARDE_PROGRAM_DIR when set.
    static QString ProgramFolder();
    // $XDG_CONFIG_HOME/Lumivarde: the settings file.
    static QString UserConfigFolder();
    // $XDG_DATA_HOME/Lumivarde: keys, user syntax files, copies of the shipped projects.
    static QString UserDataFolder();
    // $XDG_STATE_HOME/Lumivarde: the program log.
    static QString UserStateFolder();
    // $XDG_CACHE_HOME/Lumivarde: temporary files that may be lost at any time.
    static QString UserCacheFolder();
    // The machine-wide settings file (never written by the program).
    static QString MachineConfigFile();

    // A shipped file under the program folder, copied once into the per-user data folder so
    // that it can be written; returns the copy's path (where it would be when nothing was shipped).
    static QString UserCopyOf(const QString& relativePath);

    // Everything writable and the machine file under one folder (config/, data/, state/, cache/,
    // system/machine.ini), as LUMIVARDE_HOME does; an empty folder returns to the environment.
    static void SetHomeForTests(const QString& home);
    static void SetProgramFolderForTests(const QString& folder);
};

}  // namespace platform
