#pragma once
// Find and replace in the main window: one search engine per opened project, the result list
// tvwSearchResult of the info pane, the window's side of the engine's events (a hit shown in
// the code editor or the comments box, the end of a search told, a replacement made in the
// text on screen, Replace All's start and end), a click on a result, Search Again and the
// Edit commands. The window is reached through its seams and its controls.
#include "mainwindow/ISearchReplace.h"
#include "search/classSearchReplace.h"
#include "search/frmFindObject.h"

#include <QObject>
#include <QPointer>
#include <memory>

class frmMain;
namespace platform::richtext {
class RichTextBox;
}

namespace commoncontrols {
class Node;
class TreeView;
}  // namespace commoncontrols
namespace mainwindow {
class IObjectPanes;
class IProjectTree;
class IPublishing;
}  // namespace mainwindow
namespace quilltext {
class CQuilltextCtrl;
}

namespace search {

class ResultTree;
class frmFind;

class SearchHub : public QObject, public mainwindow::ISearchReplace, public ISearchEvents, public IFindObjectHost {
public:
    static constexpr int kHelpContext = 57;
    static inline const QString kUndoKey = QStringLiteral("mnuEditUndoReplaceAll");

    explicit SearchHub(frmMain& window);
    ~SearchHub() override;

    // The engine of the open project (null before the first project opened).
    classSearchReplace* engine() const { return m_engine.get(); }
    commoncontrols::TreeView* tvwSearchResult() const { return m_tree; }

    // mainwindow::ISearchReplace.
    QStringList ServedKeys() const override;
    void ProjectOpened(lvengine::EngineProject& project) override;
    void InitDatabases(lvengine::EngineProject& project) override;
    bool Initialized() const override;
    void EndFind() override;
    bool SearchResultsShown() const override;
    void RemoveSearchObject(const QString& sKey) override;
    bool SearchCurrent() const override;
    void SetStart(int eStartObject, std::int32_t lLocation, std::int32_t lId, bool bStartInComment) override;
    QString FindObject(bool bTables) override;
    void EditFind() override;
    void EditFindNext() override;
    void EditReplace() override;
    void EditUndoReplaceAll() override;

    // The Find dialog while it is loaded (bFindDialogLoaded), else null.
    frmFind* findDialog() const { return m_find; }
    void setFindDialog(frmFind* dialog) { m_find = dialog; }

    // The info pane opened; the result list shown in it, emptied to its root, its search
    // options forgotten (Search Again off); the last Find All again.
    void ShowDebugPane();
    void ShowSearchResults();
    void InitTreeSearchResult();
    void ClearSearchOptions();
    void SearchAgain();
    // A click on a node of the result list.
    void NodeClick(commoncontrols::Node& node);

    // The engine's Find All under the window: only Esc (and the controls let through) reach
    // the program meanwhile; closing the window stops it first and closes it after.
    void RunFindAll();
    void LetThroughDuringFindAll(QWidget* control) { m_letThrough = control; }

    // ISearchEvents: the window's handlers.
    void ItemFound(const SearchHit& hit) override;
    void ItemInCurrentTextFound(const SearchHit& hit) override;
    void EndReached() override;
    void NoItemsFound() override;
    void AllItemFound(const FoundItem& item) override;
    void SearchAllFinished(const SearchSummary& summary) override;
    void Replace(const QString& sTarget, const QString& sReplacement, bool bComment, bool& bReplaced) override;
    void ReplaceAllStart(bool& bGoOn) override;
    void ReplaceAllFinished(bool bUndoable, const QString& sReport) override;

    // IFindObjectHost.
    commoncontrols::ImageList* Images() override;
    bool DatabasesExpanded() override;
    void ExpandDatabasesInTree() override;

    // The window's controls and seams the search uses.
    quilltext::CQuilltextCtrl* codeEditor() const;
    platform::richtext::RichTextBox* commentsBox() const;
    // The comments tab of the code pane is shown.
    bool commentsTabShown() const;
    // The main window's active control: 1 the code editor, 2 the comments box, 0 another.
    int activeTextControl() const;
    mainwindow::IProjectTree* tree() const;
    mainwindow::IObjectPanes* panes() const;
    mainwindow::IPublishing* publishing() const;
    bool objectInUse() const;
    frmMain& window() const { return m_window; }

    // A hit shown: in the comments box or the code editor, selected.
    void selectHit(const SearchHit& hit, bool bSwitchTab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUndo(bool bUndoable);
    void newEngine();
    // Edit > Find and Edit > Replace: the proposal from the selection or the word at the caret.
    QString proposal(bool bFind);
    void runFindDialog(bool bReplaceMode);
    // The Find dialog, when it shows, gets the focus back after a hit was shown.
    void focusFindDialog();

    frmMain& m_window;
    std::unique_ptr<classSearchReplace> m_engine;
    commoncontrols::TreeView* m_tree = nullptr;
    std::unique_ptr<ResultTree> m_results;
    QPointer<QWidget> m_letThrough;
    frmFind* m_find = nullptr;
    bool m_findAllRunning = false;
    bool m_closeAfterFindAll = false;
};

}  // namespace search
