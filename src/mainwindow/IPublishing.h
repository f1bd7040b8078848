#pragma once
// What the main window asks of the publishing subsystem: publishing an object by its key,
// the profile combo, the publish target's FTP connection and the two project settings
// dialogs. The publishing subsystem implements it; until it is there the settings commands
// are disabled and no hot key publishes.
#include <QString>

namespace mainwindow {

class IPublishing {
public:
    virtual ~IPublishing() = default;

    // Publishes the object or folder of sKey (bForceKey) or of the selected node.
    virtual void ProcessStartEngine(int eRunMode, bool bForceKey, const QString& sKey, bool bShowInBrowser) = 0;
    // Refills the profile combo tool and selects the current profile.
    virtual void FillProfiles() = 0;
    // Disconnects the publish target's FTP connection.
    virtual void FTPDisconnect() = 0;

    // The General Project Settings and Project Profiles dialogs, modal; True when their
    // changes were confirmed; exitMode 3 when the user asked for the other dialog. The
    // profiles dialog opens sIdentifierToEdit for editing and empties it.
    virtual bool StartProjectSettings(int& exitMode) = 0;
    virtual bool StartProjectProfiles(int& exitMode, QString& sIdentifierToEdit) = 0;
};

}  // namespace mainwindow
