#pragma once
// The main window's update check over its update notice control: prepared at load, run
// once at the first activation (when the user allows it) or from the Help menu, and the
// answer shown in the information window, each version and news item announced once.
#include <QObject>
#include <QString>
#include <functional>

class ucUpdateInfo;

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    // The control stays the host's; the check handles its events.
    explicit UpdateCheck(ucUpdateInfo* control, QObject* parent = nullptr);

    // The waiting window of a check from the menu, shown and closed by the host.
    std::function<void()> showWaitingWindow;
    std::function<void()> closeWaitingWindow;

    // At the main window's load and before a check from the menu.
    void InitCheckInfo();
    // The main window's activation: starts the automatic check once.
    void Form_Activate();
    // The command of "mnuHelpUpdateInformation".
    void HelpCheckForUpdate();
    // Evaluates the fetched information (from InfoReady).
    void ProcessUpdateInfo();

    // Whether the fetched version (major.minor.revision, missing or non-numeric fields 0)
    // is newer than the running one.
    static bool IsNewerVersion(const QString& fetched, int major, int minor, int revision);

    bool bGetInfoOnActivate = false;
    bool bInfoRequested = false;

private:
    void ucUpdateInfo1_InfoReady();
    void ucUpdateInfo1_Error(const QString& sError);
    void ucUpdateInfo1_NoInfo();
    void closeWaiting();

    ucUpdateInfo* ucUpdateInfo1;
};
