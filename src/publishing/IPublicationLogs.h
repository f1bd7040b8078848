#pragma once
// What a publication asks of the publication-log tree and of the window's FTP connection to
// the publication target. Both belong to the publication logs; while one is not set, the
// steps that need it are left out.
#include <QString>

namespace publishing {

class IPublicationLogs {
public:
    virtual ~IPublicationLogs() = default;
    // Removes every node of the log tree.
    virtual void ClearLogTree() = 0;
    // The log selector refilled from the project, the newest log selected.
    virtual void FillPublishLogs(bool bSelectNewest, bool bShowLog) = 0;
    // The log tree shows the log selected in the selector again (at a break, when the tree
    // is not updated continuously).
    virtual void ShowSelectedLog() = 0;
    // The first page of the log tree in the browser; nothing when the tree is empty.
    virtual void ShowFirstInBrowser() = 0;
    // Collapses every node of the log tree.
    virtual void CollapsePubTree() = 0;
    // The selector holds at least one log.
    virtual bool HasLogs() const = 0;
};

class IPublishTarget {
public:
    virtual ~IPublishTarget() = default;
    // Closes the connection to the publication target when one is open.
    virtual void FTPDisconnect() = 0;
};

}  // namespace publishing

namespace publishing {

// The profile combo and the two project settings dialogs, which come with the profiles.
class IProjectProfiles {
public:
    virtual ~IProjectProfiles() = default;
    virtual void FillProfiles() = 0;
    virtual bool StartProjectSettings(int& exitMode) = 0;
    virtual bool StartProjectProfiles(int& exitMode, QString& sIdentifierToEdit) = 0;
};

}  // namespace publishing
