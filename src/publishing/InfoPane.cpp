/*
 * Builds the pane's six tabs and switches the band between the debug view, the relationships and
 * the search results. The checked toolbar buttons are the state: "debugpane" says whether the pane
 * is open, and one of "debug", "network" and "searchresults" which view was last chosen.
 * ShowDebugPane opens the band and then shows a view, ShowView brings in a view owned elsewhere,
 * and HideDebugPane closes the band but leaves the chosen view pressed. The hooks lead to the
 * window and may be unset. BeginRun and EndRun belong together around a run.
 */
#include "publishing/InfoPane.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/MainImages.h"
#include "platform/commoncontrols/ImageList.h"
#include "mainwindow/MenuState.h"
#include "platform/ui/Error.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "publishing/MessagePane.h"
#include "store/modShared.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace publishing {

using platform::ui::Twips;

namespace {

// The key becomes the action's object name, and both lookup and click handling go by it; changing
// a key here means changing it everywhere it is used as text.
struct ButtonDef {
    const char* key;
    const char* tooltip;
    bool checkable;
    const char* picture;  // its key in imlMain
};

// The checkable entries carry the pane's state, read back by IsOpen and pressedView; the others
// are plain commands.
const ButtonDef kPaneButtons[] = {
    {"debugpane", "Close Info Pane (Ctrl-D)", true, "debugpane"},
    {"debug", "Show Debug and Publication Information", true, "debuginfo"},
    {"network", "Show Relationships", true, "network"},
    {"searchresults", "Show Search Results", true, "searchinfo"},
    {"collapse", "Collapse Publication Tree", false, "collapse"},
    {"showinbrowser", "Show In Browser", false, "showinbrowser"},
    {"gotodefinition", "Go To Definition", false, "definition"},
    {"launch", "Launch", false, "launch"},
    {"explore", "Explore", false, "explore"},
    {"refreshsearch", "Search Again", false, "findagain"},
    {"zoomrelationships", "Show Relationships In Separate Window", false, "relationships"},
};

const ButtonDef kZoomButtons[] = {
    {"zoom", "Open in separate window", false, "zoom"},
    {"wordwrap", "Toggle Word Wrap", true, "wordwrap"},
};

// The buttons show their pictures only, at the main list's size; the text stays the tool
// tip's, and the key is the action's name.
void addButtons(QToolBar* bar, const ButtonDef* defs, std::size_t n, const commoncontrols::ImageList* pictures) {
    InfoPane::PictureBar(*bar);
    for (std::size_t i = 0; i < n; ++i) {
        const QString picture = QString::fromLatin1(defs[i].picture);
        // A missing list or picture gives an empty icon; the action is still made, so looking it
        // up by key goes on working.
        const QIcon icon = pictures && pictures->contains(picture) ? pictures->Icon(picture) : QIcon();
        QAction* a = bar->addAction(icon, QString::fromLatin1(defs[i].tooltip));
        a->setObjectName(QString::fromLatin1(defs[i].key));
        a->setToolTip(QString::fromLatin1(defs[i].tooltip));
        a->setCheckable(defs[i].checkable);
    }
    // Has to follow the loop, because the size hint depends on the buttons already added.
    InfoPane::FitBar(*bar);
}

// Accepts a null bar and answers null, so callers with an optional toolbar need only test the
// result.
QAction* findButton(QToolBar* bar, const QString& key) {
    if (!bar) return nullptr;
    for (QAction* a : bar->actions())
        if (a->objectName() == key) return a;
    return nullptr;
}

QTreeWidget* reportList(const char* name, const char* first, int firstTwips, const char* second, int secondTwips,
                        QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QString::fromLatin1(first), QString::fromLatin1(second)});
    list->setColumnWidth(0, Twips::toPxX(firstTwips, list));
    list->setColumnWidth(1, Twips::toPxX(secondTwips, list));
    return list;
}

// A tab's page holding one control filling it.
QWidget* page(QTabWidget* tabs, int index) {
    QWidget* w = tabs->widget(index);
    // The layout is made on the first call only. The constructor calls this twice for most tabs,
    // once for the parent and once for the layout, and gets the same page.
    if (!w->layout()) {
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(4, 4, 4, 4);
    }
    return w;
}

}  // namespace

InfoPane::InfoPane(const Controls& controls, mainwindow::MenuState& menus, QObject* parent)
    : QObject(parent), m_c(controls), m_menus(menus) {
    QTabWidget* tabs = m_c.tabDebugInfo;
    // The captions are in tab index order. Pages are added until there are six, so the indexed
    // calls that follow find a page whatever the tab control came with.
    const char* const captions[] = {"Messages", "Browser", "Document Content", "Identifiers", "Output So Far",
                                    "Call Stack"};
    while (tabs->count() < 6) tabs->addTab(new QWidget(tabs), QString());
    for (int i = 0; i < 6; ++i) tabs->setTabText(i, QString::fromLatin1(captions[i]));
    // Hidden, not removed: taking the page out would shift the index of every tab after it.
    tabs->setTabVisible(BrowserTab, false);

    rtxtMessages = new MessagePane(page(tabs, MessagesTab));
    page(tabs, MessagesTab)->layout()->addWidget(rtxtMessages);

    QWidget* doc = page(tabs, DocumentTab);
    auto* bar = new QWidget(doc);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    labLineNumber = new QLabel(QStringLiteral("Line number"), bar);
    labLineNumber->setObjectName(QStringLiteral("labLineNumber"));
    txtLineNumber = new QLineEdit(bar);
    txtLineNumber->setObjectName(QStringLiteral("txtLineNumber"));
    txtLineNumber->setAlignment(Qt::AlignRight);
    // 900 twips are 0.625 inch, so 60 pixels at 96 dots per inch.
    txtLineNumber->setMaximumWidth(Twips::toPxX(900, txtLineNumber));
    tlbZoom = new QToolBar(bar);
    tlbZoom->setObjectName(QStringLiteral("tlbZoom"));
    addButtons(tlbZoom, kZoomButtons, std::size(kZoomButtons), m_c.imlMain);
    barLayout->addWidget(labLineNumber);
    barLayout->addWidget(txtLineNumber);
    barLayout->addWidget(tlbZoom);
    barLayout->addStretch();
    txtDocumentContent = new quilltext::CQuilltextCtrl(doc);
    txtDocumentContent->setObjectName(QStringLiteral("txtDocumentContent"));
    txtDocumentContent->setText(QString());
    txtDocumentContent->setLocked(true);
    doc->layout()->addWidget(bar);
    doc->layout()->addWidget(txtDocumentContent);

    lvwIdentifiers = reportList("lvwIdentifiers", "Identifier", 3528, "Value", 3528, page(tabs, IdentifiersTab));
    page(tabs, IdentifiersTab)->layout()->addWidget(lvwIdentifiers);
    txtOutputSoFar = new quilltext::CQuilltextCtrl(page(tabs, OutputTab));
    txtOutputSoFar->setObjectName(QStringLiteral("txtOutputSoFar"));
    txtOutputSoFar->setText(QString());
    txtOutputSoFar->setLocked(true);
    page(tabs, OutputTab)->layout()->addWidget(txtOutputSoFar);
    // The parameters column is three times as wide as the object column, 10584 twips against 3528,
    // as a call's parameters share one cell.
    lvwCallStack = reportList("lvwCallStack", "Object", 3528, "Parameters", 10584, page(tabs, CallStackTab));
    page(tabs, CallStackTab)->layout()->addWidget(lvwCallStack);

    if (m_c.tlbDebugPane) {
        // The loop below uses Button() without a null test, so each key it names must stay in
        // kPaneButtons.
        addButtons(m_c.tlbDebugPane, kPaneButtons, std::size(kPaneButtons), m_c.imlMain);
        // The other views' buttons are enabled by their owners, the log-node buttons by the
        // node chosen in the log tree.
        for (const char* key : {"network", "searchresults", "refreshsearch", "zoomrelationships", "showinbrowser",
                                "gotodefinition", "launch", "explore"})
            Button(QString::fromLatin1(key))->setEnabled(false);
        connect(m_c.tlbDebugPane, &QToolBar::actionTriggered, this,
                [this](QAction* a) { ButtonClick(a->objectName()); });
    }
    // Qt toggles a checkable action before it sends this signal, so ZoomClick already finds the
    // new word wrap state on the button.
    connect(tlbZoom, &QToolBar::actionTriggered, this, [this](QAction* a) { ZoomClick(a->objectName()); });
    // The document box reports F1 through its own signal; the message box and the tabs get theirs
    // from the event filter below.
    connect(txtDocumentContent, &quilltext::CQuilltextCtrl::KeyDown, this, [this](platform::ui::KeyArgs& key) {
        if (key.KeyCode == platform::ui::vbKey::F1) modShared::ShowHelp(kHelpContext, txtDocumentContent->window());
    });
    // The tab strip takes the focus for the tab control; its name tells the window's keys so.
    tabs->tabBar()->setObjectName(QStringLiteral("tabDebugInfoTabs"));
    // The tab bar is watched as well as the tab control because it is a widget of its own and
    // receives the keys when it has the focus.
    for (QObject* watched : {static_cast<QObject*>(rtxtMessages), static_cast<QObject*>(tabs),
                             static_cast<QObject*>(tabs->tabBar())})
        watched->installEventFilter(this);
    txtLineNumber->installEventFilter(this);
    // Pasted text too: digits only.
    txtLineNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtLineNumber));
    // Keeps the number in step with the caret, so the box shows the current line until the user
    // types another.
    connect(txtDocumentContent, &quilltext::CQuilltextCtrl::CursorMove, this, [this](int, int) {
        txtLineNumber->setText(QString::number(txtDocumentContent->GetCursorLine()));
    });
}

InfoPane::~InfoPane() = default;

// Margins are cleared on the bar and on its layout, since each adds its own space around the
// buttons.
void InfoPane::PictureBar(QToolBar& bar) {
    bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar.setIconSize(QSize(mainwindow::MainImages::kSize, mainwindow::MainImages::kSize));
    bar.setMovable(false);
    bar.setFloatable(false);
    bar.setContentsMargins(0, 0, 0, 0);
    if (bar.layout()) {
        bar.layout()->setContentsMargins(0, 0, 0, 0);
        bar.layout()->setSpacing(0);
    }
}

void InfoPane::FitBar(QToolBar& bar) {
    // The window places the bar and leaves its size alone: the size it needs, so that no
    // button goes to an overflow menu.
    bar.resize(bar.sizeHint());
}

bool InfoPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtLineNumber && event->type() == QEvent::KeyPress) {
        // The characters typed go through the box's filter; other keys (moves, Tab,
        // shortcuts) are the box's own.
        const auto* key = static_cast<QKeyEvent*>(event);
        int keyAscii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) keyAscii = 13;
        else if (key->key() == Qt::Key_Backspace) keyAscii = 8;
        else if (!key->text().isEmpty() && key->text().front().isPrint() && !(key->modifiers() & Qt::ControlModifier))
            keyAscii = key->text().front().unicode();
        else return false;
        // The handler sets the key to 0 to refuse or use it up. "7" stays 55, so the event goes on
        // and the box inserts it; "x" becomes 0 and is swallowed; Enter moves the caret and is
        // swallowed too.
        LineNumberKeyPress(keyAscii);
        return keyAscii == 0;
    }
    // Only F1 without modifiers is taken. Returning true also stops the event from travelling from
    // the tab bar to the tab control, which is watched too and would ask for help again.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        modShared::ShowHelp(kHelpContext, m_c.tabDebugInfo->window());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QIcon InfoPane::Picture(const QString& key) const {
    return m_c.imlMain && m_c.imlMain->contains(key) ? m_c.imlMain->Icon(key) : QIcon();
}

QAction* InfoPane::Button(const QString& key) const { return findButton(m_c.tlbDebugPane, key); }
QAction* InfoPane::ZoomButton(const QString& key) const { return findButton(tlbZoom, key); }

// setChecked does not send the triggered signal, so pressing a button from code never runs
// ButtonClick.
void InfoPane::press(const QString& key, bool pressed) {
    if (QAction* a = Button(key)) a->setChecked(pressed);
}

// Without the toolbar there is no button to read and the pane counts as closed. isHidden reads the
// tab control's own flag, so a hidden parent window does not count as a closed pane.
bool InfoPane::IsOpen() const {
    // The window may close the band itself (opening a project, maximising the edit pane).
    const QAction* close = Button(QStringLiteral("debugpane"));
    return close && close->isChecked() && !m_c.tabDebugInfo->isHidden();
}

// Opens the pane on the view last chosen. It may be called for each message of a run, so it leaves
// early when the debug view is already showing.
void InfoPane::ShowDebugPane(bool bRefreshLogs) {
    // Done before the early returns, so the refresh button follows bRefreshLogs even when the pane
    // is already open or has no room.
    if (m_c.tlbPublishLogs)
        if (QAction* refresh = findButton(m_c.tlbPublishLogs, QStringLiteral("refresh"))) refresh->setEnabled(bRefreshLogs);
    // In a window that is too low the menu item is unticked, so it does not claim an open pane.
    // Without the hook there is no height limit.
    if (hooks.innerHeight && hooks.innerHeight() < kMinInnerHeight) {
        m_menus.SetMenuState(QStringLiteral("mnuViewInfoPane"), 0);
        return;
    }
    // Every message asks for the pane: once it shows the debug view there is nothing to do.
    const QString view = pressedView();
    if (IsOpen() && view == QStringLiteral("debug")) return;
    m_menus.SetMenuState(QStringLiteral("mnuViewInfoPane"), 1);
    press(QStringLiteral("debugpane"), true);
    if (hooks.openBand) hooks.openBand();
    // The view last chosen, the debug view when none was or its owner is not there.
    if (view.isEmpty() || view == QStringLiteral("debug") || !hooks.showView || !hooks.showView(view)) {
        press(QStringLiteral("debug"), true);
        // True makes the layout run even if no control changes, because the band itself has just
        // taken space.
        showDebugView(true);
    }
    if (m_c.tlbDebugPane) m_c.tlbDebugPane->setVisible(true);
}

// Tells the view chosen, not whether it is visible: the button stays pressed while the pane is
// closed. Empty when none is pressed.
QString InfoPane::pressedView() const {
    for (const char* key : {"debug", "network", "searchresults"})
        if (const QAction* a = Button(QString::fromLatin1(key)); a && a->isChecked()) return QString::fromLatin1(key);
    return {};
}

// Joins the two fixed controls with the views registered through ShowView. A widget known both
// ways is listed twice, which does no harm as callers only hide or show it.
std::vector<QWidget*> InfoPane::otherViews() const {
    std::vector<QWidget*> views;
    for (QWidget* w : {m_c.NetWork1, m_c.tvwSearchResult})
        if (w) views.push_back(w);
    for (const auto& [key, w] : m_views)
        if (w) views.push_back(w);
    return views;
}

// Remembers the widget under its key, so that later switches and HideDebugPane can hide it without
// knowing its owner. With a null view the buttons still change and the other views are hidden, but
// nothing takes their place.
void InfoPane::ShowView(const QString& key, QWidget* view) {
    if (view) m_views[key] = view;
    for (const char* each : {"debug", "network", "searchresults"}) press(QString::fromLatin1(each), key == QLatin1String(each));
    for (QWidget* w : {m_c.tvwPublicationLog, static_cast<QWidget*>(m_c.tabDebugInfo),
                       static_cast<QWidget*>(m_c.cmbPublishLogs), static_cast<QWidget*>(m_c.tlbPublishLogs)})
        if (w) w->setVisible(false);
    // The new view is skipped here and shown after the others are gone, so it is not hidden and
    // shown again when it is already up.
    for (QWidget* w : otherViews())
        if (w != view) w->setVisible(false);
    if (view) view->setVisible(true);
    // These commands act on the log tree, which is now hidden, so their buttons and the menu items
    // below are switched off. showDebugView enables only "collapse" again; the rest wait for a
    // node.
    for (const char* each : {"collapse", "showinbrowser", "gotodefinition", "launch", "explore"})
        if (QAction* a = Button(QString::fromLatin1(each))) a->setEnabled(false);
    for (const char* tool : {"mnuViewShowInBrowser", "mnuViewShowInLumivarde", "mnuViewExplore", "mnuViewGoToDefinition",
                             "mnuViewLaunch"})
        platform::tryStep([&] { m_menus.EnableMenu(QString::fromLatin1(tool), false); });
    if (hooks.layout) hooks.layout();
}

// The three view buttons are left as they are on purpose: ShowDebugPane reads them to reopen the
// same view.
void InfoPane::HideDebugPane() {
    m_menus.SetMenuState(QStringLiteral("mnuViewInfoPane"), 0);
    press(QStringLiteral("debugpane"), false);
    for (QWidget* w : {static_cast<QWidget*>(m_c.tlbDebugPane), m_c.tvwPublicationLog,
                       static_cast<QWidget*>(m_c.tabDebugInfo), m_c.NetWork1, static_cast<QWidget*>(m_c.tlbPublishLogs),
                       static_cast<QWidget*>(m_c.cmbPublishLogs), m_c.tvwSearchResult})
        if (w) w->setVisible(false);
    // Reaches the views registered by ShowView, which the fixed list above does not name.
    for (QWidget* w : otherViews()) w->setVisible(false);
    if (hooks.closeBand) hooks.closeBand();
    if (hooks.layout) hooks.layout();
}

// Switches the view without opening the band, so the layout runs only if something really changed.
void InfoPane::ShowDebug() {
    if (hooks.innerHeight && hooks.innerHeight() < kMinInnerHeight) return;
    showDebugView(false);
}

// Brings the pane to the debug view and notes whether any button or widget had to change. Enabling
// and disabling buttons does not count, as it moves nothing.
void InfoPane::showDebugView(bool bandOpened) {
    // Every message of a run asks for this view: once it shows, the window keeps its layout.
    bool changed = bandOpened;
    const auto pressTo = [&](const char* key, bool pressed) {
        QAction* a = Button(QString::fromLatin1(key));
        if (!a || a->isChecked() == pressed) return;
        a->setChecked(pressed);
        changed = true;
    };
    const auto showTo = [&](QWidget* w, bool shown) {
        // isHidden is the opposite of shown, so unequal values mean the widget is already as
        // asked. Asked to show a visible one: false differs from true, and nothing is done.
        if (!w || w->isHidden() != shown) return;
        w->setVisible(shown);
        changed = true;
    };
    pressTo("network", false);
    pressTo("searchresults", false);
    pressTo("debug", true);
    if (QAction* a = Button(QStringLiteral("collapse"))) a->setEnabled(true);
    for (QWidget* w : {m_c.tvwPublicationLog, static_cast<QWidget*>(m_c.tabDebugInfo),
                       static_cast<QWidget*>(m_c.cmbPublishLogs), static_cast<QWidget*>(m_c.tlbPublishLogs)})
        showTo(w, true);
    for (QWidget* w : otherViews()) showTo(w, false);
    for (const char* key : {"refreshsearch", "zoomrelationships"})
        if (QAction* a = Button(QString::fromLatin1(key))) a->setEnabled(false);
    if (changed && hooks.layout) hooks.layout();
}

void InfoPane::ViewInfoPane(bool bPressed, bool bRefreshLogs) {
    if (bPressed) ShowDebugPane(bRefreshLogs);
    else HideDebugPane();
}

// Closing and the debug view are handled here; other keys are passed on by signal to whoever owns
// the view or command. A checkable button has already been toggled by the click, so the handlers
// set its state themselves.
void InfoPane::ButtonClick(const QString& key) {
    if (key == QStringLiteral("debugpane")) HideDebugPane();
    else if (key == QStringLiteral("debug")) ShowDebug();
    else emit ButtonClicked(key);
}

// The large-document question may come up during this call, since the new tag drops the old answer
// and the text is worked out at once.
void InfoPane::SetDocument(const QString& tag) {
    m_document.SetDocument(tag);
    UpdateDocumentContent();
}

// For a preview whose text and answer were settled beforehand: nothing is rendered or asked here.
// Without a text the box keeps what it shows, while the tag is replaced all the same.
void InfoPane::SetPreview(const QString& tag, const std::optional<QString>& text, std::optional<bool> answer) {
    m_document.SetAnswered(tag, answer);
    if (text) txtDocumentContent->setText(*text);
}

bool InfoPane::WordWrapOn() const {
    const QAction* wrap = ZoomButton(QStringLiteral("wordwrap"));
    return wrap && wrap->isChecked();
}

// Works the text out again from the stored tag and keeps the caret. When Render gives nothing,
// after a No for example, the old text stays.
void InfoPane::UpdateDocumentContent() {
    const int caret = txtDocumentContent->SelStart();
    const QAction* wrap = ZoomButton(QStringLiteral("wordwrap"));
    const auto text = m_document.Render(wrap && wrap->isChecked(), txtDocumentContent->GetNumVisibleChars(),
                                        hooks.wordWrap);
    if (text) txtDocumentContent->setText(*text);
    // The new text may be shorter than the old one: a caret at 500 in a text that is now 80 long
    // goes to 80, its end.
    txtDocumentContent->setSelStart(std::min(caret, static_cast<int>(txtDocumentContent->Text().size())));
}

void InfoPane::ZoomClick(const QString& key) {
    if (key == QStringLiteral("zoom")) {
        // The test looks at the shown text, but the window gets the unwrapped original and its
        // path. A document replaced by the long-lines notice therefore still opens in full.
        if (!txtDocumentContent->Text().isEmpty() && hooks.zoomDocument)
            hooks.zoomDocument(DocumentRendering::TextOf(m_document.Document()),
                               DocumentRendering::PathOf(m_document.Document()));
    } else if (key == QStringLiteral("wordwrap")) {
        // Pressing the button is a new request, so an earlier No is dropped; an earlier Yes is
        // kept and not asked for again.
        m_document.AskAgainAfterNo();
        UpdateDocumentContent();
    }
}

// On return 0 means the key is used up or refused; any other value lets the box handle it.
void InfoPane::LineNumberKeyPress(int& keyAscii) {
    if (keyAscii == 13) {
        keyAscii = 0;
        if (txtLineNumber->text().isEmpty()) return;
        const int position = txtDocumentContent->GetLinePosition(txtLineNumber->text().toInt());
        // A negative position leaves the caret alone, yet the focus still moves to the document. A
        // number too large for an int is converted to 0 before the lookup.
        if (position >= 0) txtDocumentContent->setSelStart(position);
        txtDocumentContent->setFocus();
        return;
    }
    if (keyAscii == 8 || (keyAscii >= '0' && keyAscii <= '9')) return;
    keyAscii = 0;
}

void InfoPane::Clear() {
    rtxtMessages->setText(QString());
    lvwIdentifiers->clear();
    lvwCallStack->clear();
    // Resets the stored document directly, because SetDocument of the pane would render an empty
    // tag, get nothing and leave the old text standing. That is why the box is emptied separately
    // on the next line.
    m_document.SetDocument(QString());
    txtDocumentContent->setText(QString());
    txtOutputSoFar->setText(QString());
}

// Brings the messages to the front and locks the log selector and the remove button, so the log
// cannot be switched or removed from there during the run. Refresh is available only meanwhile.
// The toolbar and the selector may be absent.
void InfoPane::BeginRun() {
    m_c.tabDebugInfo->setCurrentIndex(MessagesTab);
    if (m_c.cmbPublishLogs) m_c.cmbPublishLogs->setEnabled(false);
    if (QAction* a = findButton(m_c.tlbPublishLogs, QStringLiteral("remove"))) a->setEnabled(false);
    if (QAction* a = findButton(m_c.tlbPublishLogs, QStringLiteral("refresh"))) a->setEnabled(true);
}

// Undoes the locks of BeginRun and must follow it on every way out of a run, or the selector stays
// disabled. The current tab is left as it is.
void InfoPane::EndRun() {
    if (m_c.cmbPublishLogs) m_c.cmbPublishLogs->setEnabled(true);
    if (QAction* a = findButton(m_c.tlbPublishLogs, QStringLiteral("remove"))) a->setEnabled(true);
    if (QAction* a = findButton(m_c.tlbPublishLogs, QStringLiteral("refresh"))) a->setEnabled(false);
}

}  // namespace publishing
