#pragma once
// The per-user application settings, the list of the 20 most recent projects and the
// session id of the running program. Read from and written to the per-user settings
// store, application "Lumivarde 4.0", section "Settings".
#include "codeeditor/syntax/classSyntaxSetting.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class classApplicationSettings {
public:
    // What happens to references in code after an object is given a new name.
    enum UpdateCode : std::int32_t { UpdateAlways = 0, UpdateAsk = 1, UpdateNever = 2 };
    static constexpr int kRecentFiles = 20;
    static constexpr int kErrWrite = 64000;
    static constexpr int kErrRead = 64001;

    // Makes the session id, the two file-name objects and the five text formats.
    classApplicationSettings();

    std::shared_ptr<vellumkit::VellumFileName> objProjectFile;
    bool bHasOldProjectsInHistory = false;
    bool bShowXMLWarning = true;
    std::int32_t lWindowState = 0;
    std::int32_t lWindowLeft = 0;
    std::int32_t lWindowTop = 0;
    std::int32_t lWindowWidth = 0;
    std::int32_t lWindowHeight = 0;
    std::int32_t lHorSplitbarPos = 0;
    std::int32_t lVerSplitbarPos = 0;
    std::int32_t lParamSplitbarPos = 0;
    std::int32_t lSyntaxLeft = 0;
    std::int32_t lSyntaxTop = 0;
    bool bShowSystemIdentifiers = false;
    bool bBreakAtTextCodeElements = false;
    bool bIgnoreWarnings = false;
    QString sUsername;
    // This run's id in the edit locks: the local date and time followed by the process id.
    QString sSessionId;
    QString sLogLocation;
    bool bEnableFileLogging = false;
    QString sFilePrefix;
    QString sFTPFirewallHost;
    std::int32_t lFTPFirewallPort = 0;
    std::int32_t lFTPFirewallType = 0;
    QString sFTPFirewallUsername;
    // Kept protected for the current user in the store; plain here.
    QString sFTPFirewallPassword;
    bool bCheckForUpdate = false;
    std::int32_t lStartupCount = 0;
    QString sLastVersionCheck;
    QString sLastNewsId;
    std::shared_ptr<classSyntaxSetting> objHighlightError;
    std::shared_ptr<classSyntaxSetting> objHighlightWarning;
    std::shared_ptr<classSyntaxSetting> objHighlightBreakTag;
    std::shared_ptr<classSyntaxSetting> objHighlightBreakText;
    std::shared_ptr<classSyntaxSetting> objHighlightCalledFromText;
    bool bUnlockWithAnyKey = false;
    bool bSelectCodeTab = false;
    bool bDeleteMessageLog = false;
    std::int32_t lNumMessageMax = 0;
    std::int32_t lMaxNodesInPubTree = 0;
    bool bContinuousPubTreeUpdate = false;
    std::int32_t lNumberOfLogs = 0;
    bool bShowDebugPaneOnStart = false;
    bool bShowFTPMessages = false;
    std::shared_ptr<vellumkit::VellumFileName> objSoundFile;
    bool bExternalPublisherEnabled = false;
    bool bShowDelimitersInSetup = false;
    bool bOpenLastProject = false;
    bool bShowConvertMessage = false;
    bool bShowODBCMessage = false;
    bool bCheckLinks = false;
    bool bShowMessageBoxAfterPublication = false;
    bool bBreakOnXMLErrors = false;
    // Scope of the find-object dialog, kept for the life of the object.
    bool bSearchAllObjects = false;
    bool bSearchTemplates = true;
    bool bSearchPublicationscripts = true;
    bool bSearchComponents = true;
    bool bSearchResources = true;
    bool bSearchDatabases = true;
    bool bSearchTables = false;
    bool bSearchFolders = true;
    bool bBackupAtStartup = false;
    bool bBackupAtExit = false;
    bool bRunAnimation = false;
    std::int32_t lProjectIdentifierColumn = 0;
    bool bShowDeleteButton = false;
    UpdateCode eUpdateCode = UpdateAlways;

    // The folder last used in a file dialog while it still exists, else "" (and forgotten).
    QString LastFileDialogDir();
    // Keeps the folder and writes the settings at once (64000 reaches the caller).
    void setLastFileDialogDir(const QString& sDir);

    // Recent slot 1 to 20; any other index reads "" and is ignored when set.
    QString Files(std::int32_t lIndex) const;
    void setFiles(std::int32_t lIndex, const QString& sFile);
    // The first slot equal to sFile ignoring case, into lPos; lPos is untouched when none is.
    bool FileIsPresent(const QString& sFile, std::int32_t& lPos) const;
    void RemoveFile(const QString& sFile);
    // Moves or puts sFile into slot 1; the entry of slot 20 is lost when the list is full.
    void AddFile(const QString& sFile);

    // Fails with 64001; members not reached keep what they held.
    void ReadSettings();
    // Fails with 64000; keys not reached keep their stored values.
    void WriteSettings();
    bool FileHistoryHasLMV() const { return bHasOldProjectsInHistory; }

private:
    struct StoredMember;
    // The members stored under their own keys, in the order ReadSettings reads them.
    static const std::vector<StoredMember>& storedMembers();
    void ShiftFilesDown();
    void readRecentFiles();
    void addSampleProjects();
    void readUserName();
    void readMember(const StoredMember& m, const QString& text);
    QString memberText(const StoredMember& m) const;

    std::array<QString, kRecentFiles> sFiles;
    bool bSampleProjectsAdded = false;
    QString m_lastFileDialogDir;
};

// The program's one settings object.
extern std::shared_ptr<classApplicationSettings> objApplicationSettings;
