#pragma once
// The publication view of the info pane: the user's logs in cmbPublishLogs, the bar
// tlbPublishLogs, and the log tree tvwPublicationLog with one top node per published
// template, filled when first expanded. The commands on its nodes (go to the object, open
// the folder, open the file, the browser, the preview in the document view) and the check
// of a run's links live here too.
#include "publishing/IPublicationLogs.h"
#include "publishing/LogFields.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QToolBar;

namespace commoncontrols {
class Node;
class TreeView;
}  // namespace commoncontrols
namespace lvengine {
class EngineLogEntry;
class EngineProject;
class EngineTemplates;
}  // namespace lvengine
namespace mainwindow {
class IProjectTree;
class MenuState;
}  // namespace mainwindow

namespace publishing {

class InfoPane;
class TargetFtp;

class PublicationLogs : public QObject, public IPublicationLogs {
    Q_OBJECT
public:
    struct Controls {
        QComboBox* cmbPublishLogs = nullptr;
        QToolBar* tlbPublishLogs = nullptr;
        commoncontrols::TreeView* tvwPublicationLog = nullptr;
    };
    // What the logs need of the window and the hub.
    struct Hooks {
        std::function<std::shared_ptr<lvengine::EngineTemplates>()> engine;
        // A message handed to the message pane as the engine's (title, status, text).
        std::function<void(const QString&, int, const QString&)> message;
        std::function<void(const QString& popupKey)> showPopup;
        std::function<bool()> stopRequested;
        std::function<QWidget*()> owner;
    };

    PublicationLogs(const Controls& controls, InfoPane& pane, mainwindow::MenuState& menus, TargetFtp& ftp,
                    QObject* parent = nullptr);
    ~PublicationLogs() override;

    Hooks hooks;
    void setProjectTree(mainwindow::IProjectTree* tree) { m_tree = tree; }
    const Controls& controls() const { return m_c; }

    // IPublicationLogs.
    void ClearLogTree() override;
    long long FillPublishLogs(bool bSelectLast, bool bSuspendClickEvent) override;
    void ShowSelectedLog() override;
    void ShowFirstInBrowser() override;
    void CollapsePubTree() override;
    bool HasLogs() const override;

    // The list of the user's runs; the item data of the entry selected at the end.
    long long FillPublishLogsSelected(bool bSelectLast, bool bSuspendClickEvent);
    void ShowLog(long long lUserLogId, long long lLogId, bool bClearTree);
    bool LogNodeExists(const QString& sKey) const;
    void ExpandLog(commoncontrols::Node& objNode);
    QString GetLogKey();
    void PubTreeDeleteCurrent() override;
    void PubTreeDeleteAll() override;
    // The item data of the selected entry, 0 for none or the placeholder.
    long long SelectedLogId() const;

    // Engine events.
    void objTemplates_UserLogCreated() override;
    void objTemplates_LogAdded(const lvengine::EngineLogEntry& objLog) override;
    void objTemplates_CheckHyperlinks(bool bLastItemPublished) override;
    void CheckLinks();

    // Control events.
    void ComboClick();
    void ButtonClick(const QString& key);
    void NodeClick(commoncontrols::Node* node);
    void MouseDown(int button, double x, double y);
    void DblClick();
    void KeyDown(int keyCode);

    // The commands on the selected node.
    void GoToLogObjectDefinition() override;
    void ViewExplore() override;
    void ViewLaunch() override;
    void ViewShowInBrowser() override;
    void ViewShowInLumivarde() override;

    // The preview's text with its line breaks made CR LF (a lone CR stays).
    static QString NormalizeLineBreaks(const QString& text);

private:
    std::shared_ptr<lvengine::EngineProject> project() const;
    lvengine::EngineTemplates* engine() const;
    QString selectedTag() const;
    void applyStates(const QString& tag);
    void addLogParameters(commoncontrols::Node* parent, QStringView list, LogFields::Packing packing);
    void markMissing(long long logId, const QString& fullPath);
    // Fills the document's node from its PublishLog row, its placeholder taken out. A node
    // whose row is gone is removed, or, without removeGone, left as it stands.
    void fillLog(commoncontrols::Node& objNode, bool removeGone);
    bool refusedProgram(const QString& path, const QString& failureText);
    bool open(const QString& address, const QString& failureText);

    Controls m_c;
    InfoPane& m_pane;
    mainwindow::MenuState& m_menus;
    TargetFtp& m_ftp;
    mainwindow::IProjectTree* m_tree = nullptr;
    bool m_suspendClick = false;
    quint32 m_keyCounter = 0;
    bool m_reportSaved = false;
};

}  // namespace publishing
