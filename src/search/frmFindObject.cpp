/*
 * Lets the user pick a node of the project tree by name and returns its key, or an empty string
 * when the choice is cancelled. Both lists are filled from the tree's nodes through one filter and
 * sorted by name: the alphabetical page jumps to the typed beginning, the free-text page keeps the
 * names that contain the text. A click or a jump records a key, but Go To reads the selection of
 * the page shown, and Cancel or the close box empties the key. While the form loads, changes of
 * the boxes are only noted, and the lists are filled once afterwards.
 */
#include "search/frmFindObject.h"

#include "databases/WizardParts.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/ui/Error.h"
#include "platform/ui/Keys.h"
#include "platform/vellumkit/VellumUtility.h"
#include "search/SearchHistory.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"
#include "tree/TreeHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

namespace search {

namespace {

// Not owned. It may be null, so each use tests it first; whoever sets it must set null before the
// host goes away.
IFindObjectHost* g_host = nullptr;

using databases::place;

// The section codes of the tree.
enum Section { kTemplates = 0, kScripts = 1, kResources = 2, kComponents = 3, kDatabases = 5 };

bool ticked(const QCheckBox* box) { return box->isChecked(); }

// The list is kept in the order of the names, whatever their letters' case.
void addSorted(commoncontrols::ListView& list, std::vector<std::unique_ptr<commoncontrols::ListItem>> items) {
    // The sort is stable, so names that differ only in case, such as "Menu" and "menu", keep the
    // order they have in the tree.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->Text(), b->Text(), Qt::CaseInsensitive) < 0;
    });
    list.AddItems(std::move(items));
}

}  // namespace

void setFindObjectHost(IFindObjectHost* host) { g_host = host; }

// Blocks until the dialog is closed, then reads the key while the dialog object still exists. A
// platform error ends like a cancel, with an empty string.
QString frmFindObject::GetObject(commoncontrols::TreeView& tvwTreeParam, bool bTables) {
    try {
        frmFindObject dialog(tvwTreeParam, bTables);
        dialog.showModal();
        return dialog.m_resultKey;
    } catch (const platform::Error&) {
        return QString();
    }
}

// The first ticks are set before any signal is connected; otherwise each of them would try to fill
// lists that do not exist yet.
frmFindObject::frmFindObject(commoncontrols::TreeView& tree, bool bTables, QWidget* owner)
    : Form(owner), m_tree(tree), m_bTables(bTables) {
    setObjectName(QStringLiteral("frmFindObject"));
    setWindowTitle(QStringLiteral("Find Object"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(platform::ui::Twips::toPxX(8310, this), platform::ui::Twips::toPxY(5475, this));

    Frame2 = place(new QFrame(this), "Frame2", 165, 480, 3060, 2865);
    Frame2->setFrameShape(QFrame::Box);
    Frame2->setFrameShadow(QFrame::Sunken);
    optAll = place(new QRadioButton(QStringLiteral("A&ll objects"), this), "optAll", 300, 180, 2700, 255);
    // The option lies on the frame's top edge as its title.
    optSelected = place(new QRadioButton(QStringLiteral("&Selected objects"), this), "optSelected", 285, 495, 1800, 255);
    optSelected->setAutoFillBackground(true);
    optSelected->raise();
    const auto box = [this](const char* name, const QString& caption, int top) {
        auto* b = place(new QCheckBox(caption, Frame2), name, 375, top, 2500, 255);
        b->setChecked(true);
        return b;
    };
    chkTemplates = box("chkTemplates", QStringLiteral("&Templates"), 375);
    chkScripts = box("chkScripts", QStringLiteral("&Publication scripts"), 720);
    chkComponents = box("chkComponents", QStringLiteral("C&omponents"), 1020);
    chkResources = box("chkResources", QStringLiteral("&Resources"), 1365);
    chkDatabases = box("chkDatabases", QStringLiteral("&Databases"), 1710);
    chkTables = box("chkTables", QStringLiteral("T&ables"), 2040);
    chkFolders = box("chkFolders", QStringLiteral("&Folders"), 2385);
    optAll->setChecked(true);

    tabMain = place(new QTabWidget(this), "tabMain", 3360, 165, 4875, 4755);
    auto* alphabetical = new QWidget;
    auto* freeText = new QWidget;
    tabMain->addTab(alphabetical, QStringLiteral("Al&phabetical"));
    tabMain->addTab(freeText, QStringLiteral("Free Te&xt"));
    // The pages' places count from the control's top left, as the tabs' own strip does.
    const auto onPage = [this](QWidget* w, QWidget* page, int left, int top, int width, int height) {
        w->setParent(page);
        // The given tops include 360 for the tab strip, which a page does not have: the list given
        // at 765 is placed at 405 on its page.
        platform::ui::Twips::setGeometryTwips(w, left, top - 360, width, height);
        return w;
    };
    const auto list = [](const char* name) {
        auto* l = new commoncontrols::ListView;
        l->setObjectName(QString::fromLatin1(name));
        l->AddColumnHeader(QStringLiteral("Object"), 4300);
        return l;
    };
    cmbSearch = new QComboBox;
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    cmbSearch->setEditable(true);
    cmbSearch->setInsertPolicy(QComboBox::NoInsert);
    onPage(cmbSearch, alphabetical, 105, 405, 4635, 315);
    lvwObjects = list("lvwObjects");
    onPage(lvwObjects, alphabetical, 90, 765, 4680, 3885);
    Label1 = new QLabel(QStringLiteral("Search text"));
    Label1->setObjectName(QStringLiteral("Label1"));
    onPage(Label1, freeText, 90, 525, 2000, 195);
    cmbSearchText = new QComboBox;
    cmbSearchText->setObjectName(QStringLiteral("cmbSearchText"));
    cmbSearchText->setEditable(true);
    cmbSearchText->setInsertPolicy(QComboBox::NoInsert);
    onPage(cmbSearchText, freeText, 90, 750, 4680, 315);
    butFind = new QPushButton(QStringLiteral("F&ind"));
    butFind->setObjectName(QStringLiteral("butFind"));
    // No button of this dialog is a default one, so Enter in the free-text box starts the search
    // through returnPressed and does not press Go To or Cancel as well.
    butFind->setAutoDefault(false);
    onPage(butFind, freeText, 90, 1185, 1125, 375);
    lvwSearchObjects = list("lvwSearchObjects");
    onPage(lvwSearchObjects, freeText, 90, 1665, 4680, 2970);

    butGoto = place(new QPushButton(QStringLiteral("&Go To"), this), "butGoto", 5685, 5040, 1245, 375);
    butGoto->setEnabled(false);
    butGoto->setAutoDefault(false);
    butCancel = place(new QPushButton(QStringLiteral("Cancel"), this), "butCancel", 7005, 5040, 1245, 375);
    butCancel->setAutoDefault(false);

    for (QCheckBox* b : {chkTemplates, chkScripts, chkComponents, chkResources, chkDatabases, chkFolders})
        connect(b, &QCheckBox::toggled, this, [this] { boxClicked(); });
    connect(chkTables, &QCheckBox::toggled, this, [this](bool on) {
        // The tree is expanded before the lists are refilled, so that the table nodes are there to
        // be listed. During loading this is left to Form_Load, which does it once after all the
        // boxes are set.
        if (on && g_host && !g_host->DatabasesExpanded()) {
            if (m_loading) return boxClicked();
            g_host->ExpandDatabasesInTree();
        }
        boxClicked();
    });
    connect(optAll, &QRadioButton::toggled, this, [this](bool on) {
        // A change of scope raises toggled for both options; acting only on the one switched on
        // refills the lists once.
        if (!on) return;
        DisableSelection();
        boxClicked();
    });
    connect(optSelected, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        EnableSelection();
        boxClicked();
    });
    connect(tabMain, &QTabWidget::currentChanged, this, [this] { SetGoto(); });
    connect(cmbSearch, &QComboBox::editTextChanged, this, [this] { TypeAhead(); });
    connect(cmbSearch, &QComboBox::activated, this, [this] { TypeAhead(); });
    // Picking an entry refills the list at once, but typing does not: typed text is searched with
    // Enter or the Find button, which also put it into the history.
    connect(cmbSearchText, &QComboBox::activated, this, [this] { FillFreeText(); });
    connect(butFind, &QPushButton::clicked, this, [this] { Find(); });
    for (commoncontrols::ListView* l : {lvwObjects, lvwSearchObjects}) {
        connect(l, &commoncontrols::ListView::ItemClick, this, [this](commoncontrols::ListItem& item) { itemClicked(item); });
        connect(l, &commoncontrols::ListView::DblClick, this, [this, l] {
            // A double click on the empty part of the list may come without a selected item, and
            // then must not close the dialog.
            if (l->SelectedItem() && butGoto->isEnabled()) GoTo();
        });
    }
    connect(butGoto, &QPushButton::clicked, this, [this] { GoTo(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    databases::PreviewKeys(*this, [this](int code, int) {
        if (code == platform::ui::vbKey::F1) {
            modShared::ShowHelp(kHelpContext, this);
            return true;
        }
        if (code == platform::ui::vbKey::Escape) {
            // Goes through Cancel() so that a key recorded by an earlier click is emptied before
            // the dialog closes.
            Cancel();
            return true;
        }
        return false;
    });
    // Enter in the free-text box searches.
    connect(cmbSearchText->lineEdit(), &QLineEdit::returnPressed, this, [this] { Find(); });
}

void frmFindObject::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    // Setting the boxes raises toggled for each one that changes. With this flag boxClicked only
    // notes the change, instead of walking the whole tree several times.
    m_loading = true;
    m_changedWhileLoading = false;
    // If the settings cannot be read, the boxes stay as they are at that point and the dialog
    // opens all the same.
    try {
        SetChecks();
        if (objApplicationSettings && objApplicationSettings->bSearchAllObjects) {
            optAll->setChecked(true);
            // The constructor has already ticked optAll, so the line above raises no signal and
            // the boxes have to be disabled here.
            DisableSelection();
        } else {
            EnableSelection();
            optSelected->setChecked(true);
        }
    } catch (const platform::Error&) {
    }
    m_loading = false;
    // Must come before the first fill, because a list filled earlier would lack the table nodes
    // that the expansion brings.
    if (objApplicationSettings && objApplicationSettings->bSearchTables && g_host && !g_host->DatabasesExpanded())
        g_host->ExpandDatabasesInTree();
    if (m_changedWhileLoading) {
        FillAlphabetical();
        // The text is still empty here and every name contains the empty string, so this page
        // starts with all admitted objects.
        FillFreeText();
    } else {
        FillAlphabetical();
    }
    GlobalRoutines::FillSearchHistoryList(*cmbSearchText);
    cmbSearchText->setEditText(QString());
    GlobalRoutines::FillSearchHistoryList(*cmbSearch);
    // Filling the list leaves its text empty: no type-ahead has taken place.
    {
        // Without the block, TypeAhead would run on the empty text, match the first item and
        // record its key as if the user had chosen it.
        const QSignalBlocker quiet(cmbSearch);
        cmbSearch->setEditText(QString());
    }
    // DisableSelection leaves this box alone when the caller wants no tables, so it is switched
    // off here for both scopes.
    if (!m_bTables) chkTables->setEnabled(false);
}

bool frmFindObject::event(QEvent* e) {
    const bool handled = Form::event(e);
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) activated();
    return handled;
}

void frmFindObject::activated() {
    platform::tryStep([&] { lvwObjects->setFocus(); });
    platform::tryStep([&] { SetGoto(); });
}

// Clicks and type-ahead have already put a key into m_resultKey. Unless leave() has set the flag,
// that key must go, or closing the window would return an object the user only looked at.
void frmFindObject::closeEvent(QCloseEvent* e) {
    // The close box cancels.
    if (!m_closedByButton) m_resultKey.clear();
    Form::closeEvent(e);
}

void frmFindObject::SetChecks() {
    // Without settings the constructor's state stays: every kind ticked.
    if (!objApplicationSettings) return;
    const classApplicationSettings& s = *objApplicationSettings;
    chkTemplates->setChecked(s.bSearchTemplates);
    chkScripts->setChecked(s.bSearchPublicationscripts);
    chkComponents->setChecked(s.bSearchComponents);
    chkResources->setChecked(s.bSearchResources);
    chkDatabases->setChecked(s.bSearchDatabases);
    chkTables->setChecked(s.bSearchTables);
    chkFolders->setChecked(s.bSearchFolders);
}

void frmFindObject::EnableSelection() {
    for (QCheckBox* b : {chkComponents, chkDatabases, chkFolders, chkResources, chkScripts, chkTemplates}) b->setEnabled(true);
    chkTables->setEnabled(m_bTables);
}

void frmFindObject::DisableSelection() {
    for (QCheckBox* b : {chkComponents, chkDatabases, chkFolders, chkResources, chkScripts, chkTemplates}) b->setEnabled(false);
    if (m_bTables) chkTables->setEnabled(false);
}

// The button comes last, since refilling replaces the items and with them the selection that
// SetGoto looks at.
void frmFindObject::boxClicked() {
    if (m_loading) {
        m_changedWhileLoading = true;
        return;
    }
    FillAlphabetical();
    FillFreeText();
    SetGoto();
}

// The order of the tests matters: folders are settled by their own box, section headings are then
// ruled out in either scope, and only after that does optAll let the rest through. The kinds are
// looked at just for the selected objects.
bool frmFindObject::admitted(const commoncontrols::Node& node) const {
    const QString& key = node.Key();
    if (key.startsWith(QLatin1String("map"))) return ticked(chkFolders);
    static const QStringList sections = {QStringLiteral("components"), QStringLiteral("project"),
                                         QStringLiteral("templates"),  QStringLiteral("make"),
                                         QStringLiteral("resources"),  QStringLiteral("databases")};
    // Compares the whole key, so only the headings themselves are dropped and not the objects
    // below them.
    if (sections.contains(key)) return false;
    if (optAll->isChecked()) return true;
    switch (tree::NodeType(node)) {
        case kTemplates: return ticked(chkTemplates);
        case kScripts: return ticked(chkScripts);
        case kResources: return ticked(chkResources);
        case kComponents: return ticked(chkComponents);
        // This section mixes kinds, so the key's prefix decides: "tbId=" is a table, "dbId=" a
        // database, and other nodes in it are not listed for the selected objects.
        case kDatabases:
            if (key.startsWith(QLatin1String("tbId="))) return ticked(chkTables);
            if (key.startsWith(QLatin1String("dbId="))) return ticked(chkDatabases);
            return false;
        default: return false;
    }
}

// Matches without regard to case by lowering both sides: "head" finds "PageHeader". The items are
// gathered first and handed over together, so the list is sorted once.
void frmFindObject::fill(commoncontrols::ListView& list, const QString& contained, bool filterByText) {
    list.Clear();
    commoncontrols::ImageList* images = g_host && g_host->Images() ? g_host->Images() : m_tree.imageList();
    list.setSmallIcons(images);
    std::vector<std::unique_ptr<commoncontrols::ListItem>> items;
    const QString wanted = contained.toLower();
    try {
        for (commoncontrols::Node* node : m_tree.allNodes()) {
            if (filterByText && !node->Text().toLower().contains(wanted)) continue;
            if (!admitted(*node)) continue;
            items.emplace_back(list.MakeItem(node->Key(), node->Text(), node->Image()));
        }
    } catch (const platform::Error& e) {
        // What was gathered before the error is still shown, though without a selected first item.
        addSorted(list, std::move(items));
        modShared::ShowErrorBox(e.description());
        return;
    }
    addSorted(list, std::move(items));
    if (list.Count() > 0) {
        // Taken after sorting, so it is the first by name. Selecting it lets Go To work without a
        // click; m_resultKey is not touched, since GoTo reads the selection itself.
        auto* first = static_cast<commoncontrols::ListItem*>(list.topLevelItem(0));
        list.setSelectedItem(first);
        first->setSelected(true);
    }
}

void frmFindObject::FillAlphabetical() { fill(*lvwObjects, QString(), false); }

void frmFindObject::FillFreeText() { fill(*lvwSearchObjects, cmbSearchText->currentText(), true); }

// Takes the first match in the sorted list: "me" on Footer, Menu, Metrics selects Menu. An empty
// text matches the first item, as every name starts with it.
void frmFindObject::TypeAhead() {
    const QString typed = cmbSearch->currentText();
    commoncontrols::ListItem* match = nullptr;
    for (int i = 0; i < lvwObjects->topLevelItemCount() && !match; ++i) {
        auto* item = static_cast<commoncontrols::ListItem*>(lvwObjects->topLevelItem(i));
        if (item->Text().startsWith(typed, Qt::CaseInsensitive)) match = item;
    }
    // Cleared before the result is looked at, so that a text without a match leaves nothing
    // selected.
    lvwObjects->clearSelection();
    if (!match) {
        lvwObjects->setCurrentItem(nullptr);
        return;
    }
    lvwObjects->setSelectedItem(match);
    match->setSelected(true);
    lvwObjects->scrollToItem(match);
    m_resultKey = match->Key();
}

void frmFindObject::Find() {
    FillFreeText();
    // Kept in a variable because refilling the history list may change the box's text; it is put
    // back afterwards. The text is added to the history before the refill, so the list already
    // shows it.
    const QString text = cmbSearchText->currentText();
    GlobalRoutines::AddToSearchHistory(text);
    GlobalRoutines::FillSearchHistoryList(*cmbSearchText);
    cmbSearchText->setEditText(text);
    SetGoto();
}

void frmFindObject::SetGoto() {
    // Each page has its own selection, so the button depends on the page shown and is set again
    // when the tab changes.
    const commoncontrols::ListView* shown = tabMain->currentIndex() == 1 ? lvwSearchObjects : lvwObjects;
    butGoto->setEnabled(!shown->selectedItems().isEmpty());
}

void frmFindObject::itemClicked(commoncontrols::ListItem& item) {
    m_resultKey = item.Key();
    butGoto->setEnabled(true);
}

void frmFindObject::GoTo() {
    // The ticks are stored only when an object is chosen; Cancel and the close box leave the
    // settings as they were.
    platform::tryStep([&] {
        if (!objApplicationSettings) return;
        classApplicationSettings& s = *objApplicationSettings;
        s.bSearchComponents = ticked(chkComponents);
        s.bSearchDatabases = ticked(chkDatabases);
        s.bSearchFolders = ticked(chkFolders);
        s.bSearchResources = ticked(chkResources);
        s.bSearchPublicationscripts = ticked(chkScripts);
        s.bSearchTables = ticked(chkTables);
        s.bSearchTemplates = ticked(chkTemplates);
        s.bSearchAllObjects = optAll->isChecked();
    });
    const bool freeText = tabMain->currentIndex() == 1;
    const commoncontrols::ListView* list = freeText ? lvwSearchObjects : lvwObjects;
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    const auto* item = selected.isEmpty() ? nullptr : static_cast<const commoncontrols::ListItem*>(selected.first());
    // Read from the visible list, not taken from the recorded key, which may stem from a click on
    // the other page. Without a selection the result is empty, as after a cancel.
    m_resultKey = item ? item->Key() : QString();
    // Only the alphabetical page records the object's name here; on the free-text page Find() has
    // already recorded the text searched for.
    if (!freeText && item) GlobalRoutines::AddToSearchHistory(item->Text());
    leave();
}

void frmFindObject::Cancel() {
    m_resultKey.clear();
    leave();
}

void frmFindObject::leave() {
    // Must be set before the unload: closeEvent empties m_resultKey when it finds the flag False,
    // and the key chosen by Go To would be lost.
    m_closedByButton = true;
    hide();
    QApplication::processEvents();
    unload(QDialog::Rejected);
}

}  // namespace search
