/*
 * Connects the search engine to the main window: it serves the Edit commands, receives the
 * engine's events and carries hits to the project tree, the two text panes and the result list.
 * The engine is made when a project opens or its databases are first initialised, so the commands
 * test for it. Find All runs inside one call while AllItemFound keeps processing events, and an
 * application-wide event filter holds back input until it ends. The options stored on the result
 * tree decide whether that search can be run again.
 */
#include "search/SearchHub.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/frmMain.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumUtility.h"
#include "relations/frmUpdateInfo.h"
#include "search/ResultTree.h"
#include "search/frmFind.h"
#include "codeeditor/CodeEditorSupport.h"
#include "store/ParameterCaret.h"
#include "store/ObjectContent.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

namespace search {

namespace {

namespace ui = platform::ui;
using vellumkit::VellumUtility;

const QString kRefresh = QStringLiteral("refreshsearch");
const QString kResultsView = QStringLiteral("searchresults");
constexpr int kCommentsTab = 1;

// The texts compare as the search compares them.
bool sameText(const QString& a, const QString& b, bool bCaseSensitive) {
    return bCaseSensitive ? a == b : VellumUtility::UpperCaseText(a) == VellumUtility::UpperCaseText(b);
}

// Names the events held back during Find All. Painting and timers are not among them, so the
// window goes on drawing itself while input waits.
bool isInput(QEvent::Type t) {
    switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            return true;
        default: return false;
    }
}

}  // namespace

SearchHub::SearchHub(frmMain& window) : QObject(&window), m_window(window) {
    m_tree = new commoncontrols::TreeView(window.centralWidget());
    m_tree->setObjectName(QStringLiteral("tvwSearchResult"));
    m_tree->setImageList(window.imlMain);
    m_tree->setVisible(false);
    // ResultTree keeps a reference to the widget, so the widget is made first.
    m_results = std::make_unique<ResultTree>(*m_tree);
    InitTreeSearchResult();
    connect(m_tree, &commoncontrols::TreeView::NodeClick, this, [this](commoncontrols::Node& node) { NodeClick(node); });
    connect(m_tree, &commoncontrols::TreeView::KeyDown, this, [this](ui::KeyArgs& key) {
        if (key.KeyCode == ui::vbKey::F1) modShared::ShowHelp(kHelpContext, &m_window);
    });
    if (mainwindow::IPublishing* p = publishing()) {
        p->SetInfoPaneButtonHandler(kResultsView, [this] { ShowSearchResults(); });
        p->SetInfoPaneButtonHandler(kRefresh, [this] {
            // Without stored options there is no finished search to repeat, and the click does
            // nothing.
            if (!m_results->Options().isEmpty()) SearchAgain();
        });
        p->EnableInfoPaneButton(kRefresh, false);
    }
    setFindObjectHost(this);
}

SearchHub::~SearchHub() {
    // The host pointer is cleared and the listener removed first, so neither can call into a hub
    // that is going away.
    setFindObjectHost(nullptr);
    if (m_engine) m_engine->removeListener(this);
}

QStringList SearchHub::ServedKeys() const {
    // No command is served without an engine; ProjectOpened calls ServedKeysChanged when it makes
    // the first one.
    if (!m_engine) return {};
    return {QStringLiteral("mnuEditFind"), QStringLiteral("mnuEditFindNext"), QStringLiteral("mnuEditReplace"), kUndoKey};
}

// The hub leaves the old engine before replacing it. The new one starts with its own settings;
// search text and options are not carried over.
void SearchHub::newEngine() {
    if (m_engine) m_engine->removeListener(this);
    m_engine = std::make_unique<classSearchReplace>();
    m_engine->addListener(this);
}

void SearchHub::ProjectOpened(lvengine::EngineProject& project) {
    // Read before newEngine, after which an engine is always present.
    const bool first = !m_engine;
    newEngine();
    // Another project's results and the undo of its Replace All do not apply here.
    InitTreeSearchResult();
    ClearSearchOptions();
    setUndo(false);
    m_engine->InitDatabases(project);
    if (first) ServedKeysChanged();
}

void SearchHub::InitDatabases(lvengine::EngineProject& project) {
    // Unlike ProjectOpened, this keeps an existing engine and leaves results and undo state alone.
    if (!m_engine) newEngine();
    m_engine->InitDatabases(project);
}

bool SearchHub::Initialized() const { return m_engine && m_engine->Initialized(); }

void SearchHub::EndFind() {
    // The flag asks a running search to stop; the dialog, if there is one, is closed as well.
    if (m_engine) m_engine->bEndReached = true;
    if (m_find) m_find->close();
}

// Judged by the stored options and not by the tree's visibility: true once a Find All has
// finished, until the options are cleared.
bool SearchHub::SearchResultsShown() const { return !m_results->Options().isEmpty(); }

void SearchHub::RemoveSearchObject(const QString& sKey) { m_results->RemoveObject(sKey); }

bool SearchHub::SearchCurrent() const { return m_engine && m_engine->SearchCurrent; }

void SearchHub::SetStart(int eStartObject, std::int32_t lLocation, std::int32_t lId, bool bStartInComment) {
    if (!m_engine) return;
    qsizetype location = lLocation;
    m_engine->SetStart(eStartObject, location, lId, bStartInComment);
}

QString SearchHub::FindObject(bool bTables) {
    return m_window.tvwProject ? frmFindObject::GetObject(*m_window.tvwProject, bTables) : QString();
}

commoncontrols::ImageList* SearchHub::Images() { return m_window.imlMain; }

bool SearchHub::DatabasesExpanded() { return tree() && tree()->DatabasesExpanded(); }

void SearchHub::ExpandDatabasesInTree() {
    if (tree()) tree()->ExpandDatabasesInTree();
}

quilltext::CQuilltextCtrl* SearchHub::codeEditor() const { return m_window.txtCode; }

platform::richtext::RichTextBox* SearchHub::commentsBox() const {
    // The cast gives null when the control is absent or of another type, so callers test the
    // result.
    return qobject_cast<platform::richtext::RichTextBox*>(m_window.hostedControl(QStringLiteral("rtxtComments")));
}

// Tab 0 is the code; any other tab counts as the comments.
bool SearchHub::commentsTabShown() const { return m_window.tabCode && m_window.tabCode->Tab() != 0; }

int SearchHub::activeTextControl() const {
    const QWidget* code = codeEditor();
    const QWidget* box = commentsBox();
    // The focus may sit on a child inside an editor, so the walk goes up through the parents. The
    // result is 1 for the code, 2 for the comments and 0 for neither.
    for (const QWidget* w = m_window.focusWidget(); w && w != &m_window; w = w->parentWidget()) {
        if (code && w == code) return 1;
        if (box && w == box) return 2;
    }
    return 0;
}

mainwindow::IProjectTree* SearchHub::tree() const { return m_window.projectTreeSeam(); }
mainwindow::IObjectPanes* SearchHub::panes() const { return m_window.objectPanesSeam(); }
mainwindow::IPublishing* SearchHub::publishing() const { return m_window.publishingSeam(); }
// True only if the panes exist, so callers may use panes() without a further test once this has
// returned true.
bool SearchHub::objectInUse() const { return panes() && panes()->ObjectInUse(); }

void SearchHub::setUndo(bool bUndoable) {
    // The tag "True" on the toolbar button marks the undo as available and an empty tag as not;
    // the menu entry is kept in step with it.
    platform::tryStep([&] { m_window.MainToolbars->Tools(kUndoKey).setTag(bUndoable ? QStringLiteral("True") : QString()); });
    platform::tryStep([&] { m_window.menuState().EnableMenu(kUndoKey, bUndoable); });
}

// The result list.

void SearchHub::InitTreeSearchResult() { m_results->Init(); }

void SearchHub::ClearSearchOptions() {
    m_results->ClearOptions();
    // The refresh button follows the options: without them there is nothing to run again.
    if (publishing()) publishing()->EnableInfoPaneButton(kRefresh, false);
}

void SearchHub::ShowDebugPane() {
    if (publishing()) publishing()->ShowDebugPane();
}

void SearchHub::ShowSearchResults() {
    mainwindow::IPublishing* p = publishing();
    if (!p) return;
    p->ShowInfoPaneView(kResultsView, m_tree);
    p->EnableInfoPaneButton(QStringLiteral("zoomrelationships"), false);
    p->EnableInfoPaneButton(kRefresh, !m_results->Options().isEmpty());
}

void SearchHub::SearchAgain() {
    // Find All processes events while it runs, so a second start could arrive in the middle of the
    // first; it is refused.
    if (!m_engine || m_findAllRunning) return;
    // The options are a property of the tree widget, not of a node, so emptying the nodes on the
    // next line does not touch them. The list is emptied even when the options cannot be parsed.
    const std::optional<SearchSummary> options = ResultTree::ParseOptions(m_results->Options());
    InitTreeSearchResult();
    if (!options) return;
    classSearchReplace& e = *m_engine;
    e.SearchComponents = options->bSearchComponents;
    e.SearchTemplates = options->bSearchTemplates;
    e.Searchscripts = options->bSearchScripts;
    e.SearchComment = options->bSearchComment;
    e.SearchCode = options->bSearchCode;
    e.SearchText = options->sSearchText;
    e.CaseSensitive = options->bCaseSensitive;
    // The repeat goes over the project's objects, whatever the last search in the dialog was
    // limited to.
    e.SearchCurrent = false;
    try {
        e.InitDatabases(*GlobalRoutines::objProject());
        qsizetype location = 1;
        try {
            e.SetStart(options->eCurrentStartObject, location, options->lCurrentStartId, false);
        } catch (const platform::Error& err) {
            // The object of the last search's first hit is gone: the search starts at the
            // first object of its kind.
            modShared::ShowErrorBox(err.description());
            // Set again so that the second attempt starts at 1 whatever the failed call left in
            // the variable.
            location = 1;
            e.SetStart(options->eCurrentStartObject, location, 0, false);
        }
        e.ResetScope();
        RunFindAll();
    } catch (const platform::Error& err) {
        modShared::ShowErrorBox(err.description());
    }
}

void SearchHub::RunFindAll() {
    if (!m_engine) return;
    // Both flags are set before the filter is installed, because the filter lets everything pass
    // while m_findAllRunning is false.
    m_findAllRunning = true;
    m_closeAfterFindAll = false;
    qApp->installEventFilter(this);
    // The destructor lifts the filter and resets the state on every way out, an exception from the
    // engine included. Otherwise the main window would stay deaf to input.
    struct Done {
        SearchHub& hub;
        ~Done() {
            qApp->removeEventFilter(&hub);
            hub.m_findAllRunning = false;
            hub.m_letThrough = nullptr;
        }
    } done{*this};
    m_engine->FindAll();
    // The close is queued because the guard above is still in force here: a direct close would
    // meet the filter and be refused again. By the time the timer fires, the filter is gone.
    if (m_closeAfterFindAll) QTimer::singleShot(0, &m_window, [w = &m_window] { w->close(); });
}

bool SearchHub::eventFilter(QObject* watched, QEvent* event) {
    if (!m_findAllRunning) return false;
    if (event->type() == QEvent::Close && watched == &m_window) {
        // Closing stops the search first; the window closes once it has ended.
        if (m_engine) m_engine->bEndReached = true;
        m_closeAfterFindAll = true;
        // Ignoring the event refuses the close, and returning true keeps it from the window's own
        // handler.
        event->ignore();
        return true;
    }
    if (!isInput(event->type())) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Qt also sends input to window objects that are not widgets; those pass, and the event is
    // held back when it reaches the widget.
    if (!w) return false;
    // The input of the main window and of the Find dialog waits; a box the search shows
    // meanwhile takes its own.
    const QWidget* top = w->window();
    if (top != &m_window && (!m_find || top != m_find)) return false;
    // Escape in either blocked window stops the search. The key is consumed, so it does not also
    // close the dialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (m_engine) m_engine->bEndReached = true;
        return true;
    }
    // Input is swallowed unless it is meant for the m_letThrough widget or one inside it. With no
    // such widget set, all input that got this far is swallowed.
    return !(m_letThrough && (w == m_letThrough || m_letThrough->isAncestorOf(w)));
}

void SearchHub::NodeClick(commoncontrols::Node& node) {
    try {
        // The root stands for no object, so a click on it leaves the current object as it is.
        if (node.Key() == QLatin1String("project")) return;
        if (objectInUse()) panes()->ReleaseCurrentObject(false, true);
        mainwindow::IProjectTree* t = tree();
        if (!t) return;
        const std::optional<HitRecord> hit = HitRecord::fromTag(node.Tag().toString());
        // A node without a hit record is an object node, and its own key names the object. If the
        // project tree no longer has that key, the entry is dropped from the list.
        if (!hit) {
            const QString key = node.Key();
            if (t->NodeExists(key)) t->ClickSelectedNode(key, true, false);
            else m_results->RemoveObject(key);
            return;
        }
        const HitRecord record = *hit;
        // The object is selected first, because the text checked below is read from the panes that
        // show it.
        t->ClickSelectedNode(record.key, false, false);
        QString text;
        if (record.comment) {
            m_window.tabCode->setTab(kCommentsTab);
            if (auto* box = commentsBox()) text = box->Text();
        } else {
            m_window.tabCode->setTab(0);
            if (auto* editor = codeEditor()) text = editor->Text();
        }
        // Positions count from 1 and mid counts from 0: position 5 with length 3 reads characters
        // 4 to 6. If the text has become shorter, mid returns fewer characters and the size test
        // below fails.
        const QString there = text.mid(record.position - 1, record.length);
        // Case is ignored here even after a case-sensitive search, since the record does not say
        // which kind it was.
        if (record.position >= 1 && there.size() == record.length && sameText(there, record.text, false)) {
            SearchHit shown;
            shown.lPos = record.position;
            shown.lLength = record.length;
            shown.bComment = record.comment;
            selectHit(shown, false);
        } else {
            ui::MsgBox(QStringLiteral("The text you are trying to find cannot be found any more in the selected object."),
                       ui::mb::Exclamation, ui::ProductTitle());
            // One stale hit removes the object's node with all its hits, not just the clicked one.
            m_results->RemoveObject(record.key);
        }
    } catch (const std::exception&) {
    }
}

// The engine's events.

void SearchHub::selectHit(const SearchHit& hit, bool bSwitchTab) {
    // The engine counts positions from 1, the controls from 0.
    const int start = int(hit.lPos - 1);
    const int length = int(hit.lLength);
    if (hit.bComment) {
        if (bSwitchTab && m_window.tabCode) m_window.tabCode->setTab(kCommentsTab);
        if (auto* box = commentsBox()) {
            box->setSelStart(start);
            box->setSelLength(length);
        }
    } else {
        if (bSwitchTab && m_window.tabCode) m_window.tabCode->setTab(0);
        if (auto* editor = codeEditor()) {
            // The start is set before the length, because setting the start takes an existing
            // selection away.
            editor->setSelStart(start);
            editor->setSelLength(length);
        }
    }
}

void SearchHub::ItemFound(const SearchHit& hit) {
    const QString key = ResultTree::ObjectKey(hit.eObject, hit.lId);
    // A further hit in the object already selected does not select it again; a hit in another
    // object moves the tree there first.
    if (mainwindow::IProjectTree* t = tree(); t && t->SelectedKey() != key) t->ClickSelectedNode(key, true, false);
    // In replace mode the object is taken into use before the hit is selected, so that the
    // replacement finds it ready for changes.
    if (hit.bReplaceMode && !objectInUse() && panes()) panes()->BringInToUse();
    // The tab follows the field of the hit.
    selectHit(hit, true);
    focusFindDialog();
}

// For a hit in the text already on show: neither the tree nor the tab changes, just the selection.
void SearchHub::ItemInCurrentTextFound(const SearchHit& hit) {
    if (hit.bReplaceMode && !objectInUse() && panes()) panes()->BringInToUse();
    selectHit(hit, false);
    focusFindDialog();
}

void SearchHub::focusFindDialog() {
    // Selecting a hit may move the focus to the main window; an open Find dialog takes it back so
    // the user can go on from there.
    if (m_find && m_find->isVisible()) {
        m_find->activateWindow();
        m_find->setFocus();
    }
}

void SearchHub::EndReached() { ui::MsgBox(QStringLiteral("No more occurrences."), ui::mb::Information); }

void SearchHub::NoItemsFound() { ui::MsgBox(QStringLiteral("No items found."), ui::mb::Information); }

void SearchHub::AllItemFound(const FoundItem& item) {
    // The search text is stored with each hit, since a later click compares it with what the
    // object then holds.
    m_results->AddHit(item, m_engine ? m_engine->SearchText : QString());
    // The window stays responsive, and the search can be stopped.
    QApplication::processEvents();
}

void SearchHub::SearchAllFinished(const SearchSummary& summary) {
    // Storing the options here is what makes a repeat possible, so the refresh button is enabled
    // with it.
    m_results->Finish(summary);
    if (publishing()) publishing()->EnableInfoPaneButton(kRefresh, true);
}

void SearchHub::Replace(const QString& sTarget, const QString& sReplacement, bool bComment, bool& bReplaced) {
    // A replacement needs an object in use. If none is and the selected one cannot be taken, the
    // caller is told that nothing was replaced.
    if (!objectInUse() && (!panes() || !panes()->UseSelectedObject(10))) {
        bReplaced = false;
        return;
    }
    const bool exact = m_engine && m_engine->CaseSensitive;
    if (bComment) {
        auto* box = commentsBox();
        // The selection must still be the text that was found, compared by the engine's case
        // setting. If the user has selected something else meanwhile, it is not overwritten.
        bReplaced = box && sameText(box->SelText(), sTarget, exact);
        if (bReplaced) box->setSelText(sReplacement);
    } else {
        auto* editor = codeEditor();
        // The editor's selection is converted as in proposal, so both sides of the comparison are
        // in the form of a search text.
        bReplaced = editor && sameText(VellumUtility::SearchTextFromSelection(editor->SelText()), sTarget, exact);
        if (bReplaced) editor->setSelText(sReplacement);
    }
}

void SearchHub::ReplaceAllStart(bool& bGoOn) {
    // bGoOn is only ever lowered: if no object is in use or its release succeeds, the caller's
    // value stands.
    if (objectInUse() && !panes()->ReleaseCurrentObject(false, true)) bGoOn = false;
}

void SearchHub::ReplaceAllFinished(bool bUndoable, const QString& sReport) {
    // A Replace All within the current text leaves the undo state of an earlier project-wide one
    // as it was.
    if (m_engine && !m_engine->SearchCurrent) setUndo(bUndoable);
    if (!sReport.isEmpty()) {
        // The Find dialog is closed before the report is shown.
        EndFind();
        frmUpdateInfo::Start(sReport);
    }
    if (tree()) tree()->ClickSelectedNode(QString(), true, true);
}

// The Edit commands.

namespace {

// The comments box as a caret text.
class CommentsCaret : public MiscInterfaceFunctions::ICaretText {
public:
    // Keeps a reference, so the box must outlive this object; proposal makes one on the stack for
    // a single call.
    explicit CommentsCaret(platform::richtext::RichTextBox& box) : m_box(box) {}
    QString Text() const override { return m_box.Text(); }
    int SelStart() const override { return m_box.SelStart(); }
    void setSelStart(int position) override { m_box.setSelStart(position); }
    void setSelText(const QString& text) override { m_box.setSelText(text); }

private:
    platform::richtext::RichTextBox& m_box;
};

}  // namespace

QString SearchHub::proposal(bool bFind) {
    const auto delimiters = MiscInterfaceFunctions::ProjectTagDelimiters();
    // Focus outside both text panes also falls through to the comments box below.
    if (activeTextControl() == 1) {
        quilltext::CQuilltextCtrl& editor = *codeEditor();
        // Noted before the word lookup, which is given a caret object through which it can move
        // the caret.
        const int caret = editor.SelStart();
        QString text;
        // A selection wins over the word at the caret.
        if (!editor.SelText().isEmpty()) {
            text = VellumUtility::SearchTextFromSelection(editor.SelText());
        } else {
            codeeditor::EditorCaret caretText(editor);
            text = MiscInterfaceFunctions::GetWordAtCursor(caretText, false, false, true, delimiters);
        }
        // Find puts the caret back (which takes a selection away); Replace leaves it.
        if (bFind) editor.setSelStart(caret);
        return text;
    }
    platform::richtext::RichTextBox* box = commentsBox();
    if (!box) return QString();
    if (!box->SelText().isEmpty()) return box->SelText();
    CommentsCaret caretText(*box);
    return MiscInterfaceFunctions::GetWordAtCursor(caretText, false, false, true, delimiters);
}

void SearchHub::runFindDialog(bool bReplaceMode) {
    frmFind dialog(*this, bReplaceMode, &m_window);
    // Declared after the dialog and so destroyed before it: m_find is null by the time the dialog
    // goes, even if showModal throws.
    struct Loaded {
        SearchHub& hub;
        ~Loaded() { hub.m_find = nullptr; }
    } loaded{*this};
    dialog.showModal();
}

void SearchHub::EditFind() {
    if (!m_engine) return;
    try {
        m_engine->InitDatabases(*GlobalRoutines::objProject());
        // The proposal is taken while the object is still as the user left it; the release follows
        // on the next line.
        m_engine->SearchText = VellumUtility::PrepareSearchText(proposal(true));
        if (objectInUse()) panes()->ReleaseCurrentObject(true, true);
        runFindDialog(false);
        // Once the modal dialog has ended, the focus goes to the pane of the tab then shown, which
        // a hit may have changed.
        if (m_window.tabCode && m_window.tabCode->isVisible()) {
            if (m_window.tabCode->Tab() == 0) {
                if (codeEditor()) codeEditor()->setFocus();
            } else if (commentsBox()) {
                commentsBox()->setFocus();
            }
        }
    } catch (const platform::Error& e) {
        modShared::ShowErrorBox(e.description());
    }
}

void SearchHub::EditReplace() {
    if (!m_engine) return;
    try {
        // Replace releases the object before the databases are initialised and the proposal is
        // read, whereas Find releases it last.
        if (objectInUse()) panes()->ReleaseCurrentObject(false, true);
        m_engine->InitDatabases(*GlobalRoutines::objProject());
        m_engine->SearchText = proposal(false);
        runFindDialog(true);
        if (commentsTabShown()) {
            if (commentsBox()) commentsBox()->setFocus();
        } else if (codeEditor()) {
            codeEditor()->setFocus();
        }
    } catch (const platform::Error& e) {
        modShared::ShowErrorBox(e.description());
    }
}

void SearchHub::EditFindNext() {
    if (!m_engine) return;
    classSearchReplace& e = *m_engine;
    platform::tryStep([&] {
        if (objectInUse()) panes()->ReleaseCurrentObject(true, true);
    });
    platform::tryStep([&] {
        // A search limited to the current text works on a copy held by the engine. The copy is
        // renewed from the shown pane, so edits made since the last hit are searched too.
        if (!e.SearchCurrent) return;
        if (commentsTabShown()) {
            if (auto* box = commentsBox()) {
                box->setFocus();
                e.CurrentTextToSearchIn = box->Text();
            }
        } else if (auto* editor = codeEditor()) {
            editor->setFocus();
            e.CurrentTextToSearchIn = editor->Text();
        }
    });
    platform::tryStep([&] {
        // Find Next goes on through the whole text even if the dialog's search was limited to a
        // selection.
        e.SearchSelection = false;
        e.FindNext(false);
    });
}

void SearchHub::EditUndoReplaceAll() {
    if (ui::MsgBox(QStringLiteral("Are you sure you want to undo the replacements? Objects changed since the Replace "
                                  "All keep their changes and are listed."),
                   ui::mb::YesNo | ui::mb::Question, ui::ProductTitle()) != ui::Yes)
        return;
    QString report;
    // The tree and the undo command change only on success, but a report is shown in either case
    // if there is one.
    if (GlobalRoutines::UndoReplacements(report)) {
        if (tree()) tree()->ClickSelectedNode(QString(), true, true);
        // Has the same effect as setUndo(false): an empty tag and a disabled menu entry, so the
        // same undo is not offered twice.
        platform::tryStep([&] { m_window.MainToolbars->Tools(kUndoKey).setTag(QString()); });
        m_window.menuState().DisableMenu(kUndoKey);
    }
    if (!report.isEmpty()) frmUpdateInfo::Start(report);
}

}  // namespace search
