#include "publishing/InfoPane.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/MenuState.h"
#include "platform/ui/Twips.h"
#include "publishing/MessagePane.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace publishing {

using platform::ui::Twips;

namespace {

struct ButtonDef {
    const char* key;
    const char* tooltip;
    bool checkable;
};

const ButtonDef kPaneButtons[] = {
    {"debugpane", "Close Info Pane (Ctrl-D)", true},
    {"debug", "Show Debug and Publication Information", true},
    {"network", "Show Relationships", true},
    {"searchresults", "Show Search Results", true},
    {"collapse", "Collapse Publication Tree", false},
    {"showinbrowser", "Show In Browser", false},
    {"gotodefinition", "Go To Definition", false},
    {"launch", "Launch", false},
    {"explore", "Explore", false},
    {"refreshsearch", "Search Again", false},
    {"zoomrelationships", "Show Relationships In Separate Window", false},
};

const ButtonDef kZoomButtons[] = {
    {"zoom", "Open in separate window", false},
    {"wordwrap", "Toggle Word Wrap", true},
};

void addButtons(QToolBar* bar, const ButtonDef* defs, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        QAction* a = bar->addAction(QString::fromLatin1(defs[i].key));
        a->setObjectName(QString::fromLatin1(defs[i].key));
        a->setToolTip(QString::fromLatin1(defs[i].tooltip));
        a->setCheckable(defs[i].checkable);
    }
}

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
    const char* const captions[] = {"Messages", "Browser", "Document Content", "Identifiers", "Output So Far",
                                    "Call Stack"};
    while (tabs->count() < 6) tabs->addTab(new QWidget(tabs), QString());
    for (int i = 0; i < 6; ++i) tabs->setTabText(i, QString::fromLatin1(captions[i]));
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
    txtLineNumber->setMaximumWidth(Twips::toPxX(900, txtLineNumber));
    tlbZoom = new QToolBar(bar);
    tlbZoom->setObjectName(QStringLiteral("tlbZoom"));
    addButtons(tlbZoom, kZoomButtons, std::size(kZoomButtons));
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
    lvwCallStack = reportList("lvwCallStack", "Object", 3528, "Parameters", 10584, page(tabs, CallStackTab));
    page(tabs, CallStackTab)->layout()->addWidget(lvwCallStack);

    if (m_c.tlbDebugPane) {
        addButtons(m_c.tlbDebugPane, kPaneButtons, std::size(kPaneButtons));
        // The relationships and search-result views are not part of the program yet.
        for (const char* key : {"network", "searchresults", "refreshsearch", "zoomrelationships"})
            Button(QString::fromLatin1(key))->setEnabled(false);
        connect(m_c.tlbDebugPane, &QToolBar::actionTriggered, this,
                [this](QAction* a) { ButtonClick(a->objectName()); });
    }
    connect(tlbZoom, &QToolBar::actionTriggered, this, [this](QAction* a) { ZoomClick(a->objectName()); });
    connect(txtDocumentContent, &quilltext::CQuilltextCtrl::CursorMove, this, [this](int, int) {
        txtLineNumber->setText(QString::number(txtDocumentContent->GetCursorLine()));
    });
}

InfoPane::~InfoPane() = default;

QAction* InfoPane::Button(const QString& key) const { return findButton(m_c.tlbDebugPane, key); }
QAction* InfoPane::ZoomButton(const QString& key) const { return findButton(tlbZoom, key); }

void InfoPane::press(const QString& key, bool pressed) {
    if (QAction* a = Button(key)) a->setChecked(pressed);
}

bool InfoPane::IsOpen() const {
    // The window may close the band itself (opening a project, maximising the edit pane).
    const QAction* close = Button(QStringLiteral("debugpane"));
    return close && close->isChecked() && !m_c.tabDebugInfo->isHidden();
}

void InfoPane::ShowDebugPane(bool bRefreshLogs) {
    if (m_c.tlbPublishLogs)
        if (QAction* refresh = findButton(m_c.tlbPublishLogs, QStringLiteral("refresh"))) refresh->setEnabled(bRefreshLogs);
    if (hooks.innerHeight && hooks.innerHeight() < kMinInnerHeight) {
        m_menus.SetMenuState(QStringLiteral("mnuViewInfoPane"), 0);
        return;
    }
    // Every message asks for the pane: once it shows the debug view there is nothing to do.
    const QAction* debug = Button(QStringLiteral("debug"));
    if (IsOpen() && debug && debug->isChecked()) return;
    m_menus.SetMenuState(QStringLiteral("mnuViewInfoPane"), 1);
    press(QStringLiteral("debugpane"), true);
    if (hooks.openBand) hooks.openBand();
    // The relationships and search-result views are not there yet: the debug view.
    press(QStringLiteral("debug"), true);
    showDebugView(true);
    if (m_c.tlbDebugPane) m_c.tlbDebugPane->setVisible(true);
}

void InfoPane::HideDebugPane() {
    m_menus.SetMenuState(QStringLiteral("mnuViewInfoPane"), 0);
    press(QStringLiteral("debugpane"), false);
    for (QWidget* w : {static_cast<QWidget*>(m_c.tlbDebugPane), m_c.tvwPublicationLog,
                       static_cast<QWidget*>(m_c.tabDebugInfo), m_c.NetWork1, static_cast<QWidget*>(m_c.tlbPublishLogs),
                       static_cast<QWidget*>(m_c.cmbPublishLogs), m_c.tvwSearchResult})
        if (w) w->setVisible(false);
    if (hooks.closeBand) hooks.closeBand();
    if (hooks.layout) hooks.layout();
}

void InfoPane::ShowDebug() {
    if (hooks.innerHeight && hooks.innerHeight() < kMinInnerHeight) return;
    showDebugView(false);
}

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
    for (QWidget* w : {m_c.NetWork1, m_c.tvwSearchResult}) showTo(w, false);
    for (const char* key : {"refreshsearch", "zoomrelationships"})
        if (QAction* a = Button(QString::fromLatin1(key))) a->setEnabled(false);
    if (changed && hooks.layout) hooks.layout();
}

void InfoPane::ViewInfoPane(bool bPressed, bool bRefreshLogs) {
    if (bPressed) ShowDebugPane(bRefreshLogs);
    else HideDebugPane();
}

void InfoPane::ButtonClick(const QString& key) {
    if (key == QStringLiteral("debugpane")) HideDebugPane();
    else if (key == QStringLiteral("debug")) ShowDebug();
    else emit ButtonClicked(key);
}

void InfoPane::SetDocument(const QString& tag) {
    m_document.SetDocument(tag);
    UpdateDocumentContent();
}

void InfoPane::SetPreview(const QString& tag, const std::optional<QString>& text, std::optional<bool> answer) {
    m_document.SetAnswered(tag, answer);
    if (text) txtDocumentContent->setText(*text);
}

bool InfoPane::WordWrapOn() const {
    const QAction* wrap = ZoomButton(QStringLiteral("wordwrap"));
    return wrap && wrap->isChecked();
}

void InfoPane::UpdateDocumentContent() {
    const int caret = txtDocumentContent->SelStart();
    const QAction* wrap = ZoomButton(QStringLiteral("wordwrap"));
    const auto text = m_document.Render(wrap && wrap->isChecked(), txtDocumentContent->GetNumVisibleChars(),
                                        hooks.wordWrap);
    if (text) txtDocumentContent->setText(*text);
    txtDocumentContent->setSelStart(std::min(caret, static_cast<int>(txtDocumentContent->Text().size())));
}

void InfoPane::ZoomClick(const QString& key) {
    if (key == QStringLiteral("zoom")) {
        if (!txtDocumentContent->Text().isEmpty() && hooks.zoomDocument)
            hooks.zoomDocument(DocumentRendering::TextOf(m_document.Document()),
                               DocumentRendering::PathOf(m_document.Document()));
    } else if (key == QStringLiteral("wordwrap")) {
        UpdateDocumentContent();
    }
}

void InfoPane::LineNumberKeyPress(int& keyAscii) {
    if (keyAscii == 13) {
        keyAscii = 0;
        if (txtLineNumber->text().isEmpty()) return;
        const int position = txtDocumentContent->GetLinePosition(txtLineNumber->text().toInt());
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
    m_document.SetDocument(QString());
    txtDocumentContent->setText(QString());
    txtOutputSoFar->setText(QString());
}

void InfoPane::BeginRun() {
    m_c.tabDebugInfo->setCurrentIndex(MessagesTab);
    if (m_c.cmbPublishLogs) m_c.cmbPublishLogs->setEnabled(false);
    if (QAction* a = findButton(m_c.tlbPublishLogs, QStringLiteral("remove"))) a->setEnabled(false);
    if (QAction* a = findButton(m_c.tlbPublishLogs, QStringLiteral("refresh"))) a->setEnabled(true);
}

void InfoPane::EndRun() {
    if (m_c.cmbPublishLogs) m_c.cmbPublishLogs->setEnabled(true);
    if (QAction* a = findButton(m_c.tlbPublishLogs, QStringLiteral("remove"))) a->setEnabled(true);
    if (QAction* a = findButton(m_c.tlbPublishLogs, QStringLiteral("refresh"))) a->setEnabled(false);
}

}  // namespace publishing
