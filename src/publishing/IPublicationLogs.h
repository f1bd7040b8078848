#pragma once
// What a publication asks of the publication-log tree and of the window's FTP connection to
// the publication target. Both belong to the publication logs; while one is not set, the
// steps that need it are left out.
#include <QString>

namespace lvengine {
class EngineLogEntry;
}

namespace publishing {

class IPublicationLogs {
public:
    virtual ~IPublicationLogs() = default;
    // Removes every node of the log tree.
    virtual void ClearLogTree() = 0;
    // The log selector refilled from the project; with bSelectLast the newest log selected
    // (shown in the tree unless bSuspendClickEvent); the selected entry's log id, 0 for none.
    virtual long long FillPublishLogs(bool bSelectLast, bool bSuspendClickEvent) = 0;
    // The log tree shows the log selected in the selector again (at a break, when the tree
    // is not updated continuously).
    virtual void ShowSelectedLog() = 0;
    // The first page of the log tree in the browser; nothing when the tree is empty.
    virtual void ShowFirstInBrowser() = 0;
    // Collapses every node of the log tree.
    virtual void CollapsePubTree() = 0;
    // The selector holds at least one log.
    virtual bool HasLogs() const = 0;

    // The engine's events: a run's log was made, a document's entry was written, the run
    // asks for its links to be checked (after its last item when bLastItemPublished).
    virtual void objTemplates_UserLogCreated() = 0;
    virtual void objTemplates_LogAdded(const lvengine::EngineLogEntry& objLog) = 0;
    virtual void objTemplates_CheckHyperlinks(bool bLastItemPublished) = 0;
    // The commands on the selected log node and on the logs.
    virtual void GoToLogObjectDefinition() = 0;
    virtual void ViewExplore() = 0;
    virtual void ViewLaunch() = 0;
    virtual void ViewShowInBrowser() = 0;
    virtual void ViewShowInLumivarde() = 0;
    virtual void PubTreeDeleteCurrent() = 0;
    virtual void PubTreeDeleteAll() = 0;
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
    // The profile combo's choice, and whether the combo is being refilled.
    virtual void PublishProfiles(const QString& sProfile) = 0;
    virtual bool bFillingProfiles() const = 0;
};

}  // namespace publishing
