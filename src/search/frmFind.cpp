/*
 * Builds the Find and Replace dialog and turns its settings into calls on the project's search
 * engine, which it takes from the hub. InitFind copies the settings on each call, but fixes the
 * start and the selection only while m_searchStarted is False, so repeated Find Next presses go on
 * within one scope. SetButtons and the engine's end events clear that flag, and the next search
 * then starts afresh at the cursor. The dialog listens to the engine from Form_Load until its
 * destructor, and shares bEndReached with it to stop a running Find All.
 */
#include "search/frmFind.h"

#include "databases/WizardParts.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/frmMain.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumUtility.h"
#include "search/SearchHistory.h"
#include "search/SearchHub.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace search {

namespace {

namespace ui = platform::ui;
using databases::place;
using platform::ui::Twips;

bool ticked(const QCheckBox* box) { return box->isChecked(); }

// NoInsert keeps Enter from adding the typed text to the list: the entries come from the search
// and replace histories alone, which the button handlers extend.
QComboBox* editableCombo(QWidget* parent, const char* name, int left, int top, int width) {
    auto* combo = place(new QComboBox(parent), name, left, top, width, 315);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

}  // namespace

// All signals are connected after the last control exists. SetButtons touches nearly every
// control, and the ticks set while building would otherwise run it on pointers that have no value
// yet.
frmFind::frmFind(SearchHub& hub, bool replaceMode, QWidget* owner) : Form(owner), bReplaceMode(replaceMode), m_hub(hub) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    Label1 = place(new QLabel(QStringLiteral("Search text"), this), "Label1", 240, 150, 3000, 195);
    cmbSearchText = editableCombo(this, "cmbSearchText", 240, 405, 3150);
    labReplacement = place(new QLabel(QStringLiteral("Replacement"), this), "labReplacement", 240, 855, 3000, 195);
    cmbReplacement = editableCombo(this, "cmbReplacement", 240, 1110, 3150);

    contOptions = place(new QFrame(this), "contOptions", 105, 810, 3495, 2985);
    chkMatchCase = place(new QCheckBox(QStringLiteral("&Match case"), contOptions), "chkMatchCase", 135, 0, 3000, 255);
    optCurrent = place(new QRadioButton(QStringLiteral("&Current"), contOptions), "optCurrent", 135, 420, 3000, 255);
    chkSelectedText =
        place(new QCheckBox(QStringLiteral("Selected te&xt"), contOptions), "chkSelectedText", 420, 720, 2800, 255);
    Frame1 = place(new QFrame(contOptions), "Frame1", 0, 1065, 3315, 1890);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    // The option lies on the frame's top edge as its title.
    optSelected =
        place(new QRadioButton(QStringLiteral("Se&lected objects"), contOptions), "optSelected", 150, 1080 - 120, 1700, 255);
    // The filled background hides the frame's line behind the caption: the option reaches from 960
    // to 1215 and the frame's edge lies at 1065. Frame1 is a sibling, so the option has to stay
    // above it to be seen and clicked.
    optSelected->setAutoFillBackground(true);
    optSelected->raise();
    // Boxes of the right column get the smaller width to stay inside Frame1: 1875 + 1400 = 3275,
    // and the frame is 3315 wide.
    const auto box = [this](const char* name, const QString& caption, int left, int top) {
        auto* b = place(new QCheckBox(caption, Frame1), name, left, top, left > 1000 ? 1400 : 3000, 255);
        b->setChecked(true);
        return b;
    };
    chkTemplates = box("chkTemplates", QStringLiteral("&Templates"), 165, 405);
    // At the usual 3000 this box would reach 3165 and lie under the Components box at 1875; with
    // 1650 it ends at 1815.
    chkTemplates->resize(Twips::toPxX(1650, chkTemplates), chkTemplates->height());
    chkScripts = box("chkScripts", QStringLiteral("&Publication scripts"), 165, 705);
    chkComponents = box("chkComponents", QStringLiteral("C&omponents"), 1875, 405);
    chkCode = box("chkCode", QStringLiteral("Search in co&de"), 165, 1245);
    chkComment = box("chkComment", QStringLiteral("Searc&h in comments"), 165, 1530);
    optCurrent->setChecked(true);

    const auto button = [this](const char* name, const QString& caption, int top) {
        auto* b = place(new QPushButton(caption, this), name, 3630, top, 1215, 375);
        // An auto-default button becomes the default one when it gets the focus. Switched off,
        // Enter stays with Find Next, which is made the default below.
        b->setAutoDefault(false);
        return b;
    };
    butFindNext = button("butFindNext", QStringLiteral("&Find Next"), 165);
    butFindNext->setDefault(true);
    butFindAll = button("butFindAll", QStringLiteral("Find &All"), 600);
    butCancel = button("butCancel", QStringLiteral("Cancel"), 1110);
    butReplace = button("butReplace", QStringLiteral("&Replace"), 1635);
    butReplaceAll = button("butReplaceAll", QStringLiteral("R&eplace All"), 2085);
    butHelp = button("butHelp", QStringLiteral("&Help"), 2625);
    for (QPushButton* b : {butFindNext, butFindAll, butReplace, butReplaceAll}) b->setEnabled(false);

    connect(cmbSearchText, &QComboBox::editTextChanged, this, [this] { SetButtons(); });
    connect(cmbSearchText, &QComboBox::activated, this, [this] { SetButtons(); });
    // The boxes use clicked, which a setChecked from code does not raise, so Form_Load can fill
    // them without running SetButtons each time. The two options below use toggled, because
    // Activation switches the scope from code and the buttons must follow that too.
    for (QCheckBox* b : {chkMatchCase, chkTemplates, chkScripts, chkComponents, chkCode, chkComment})
        connect(b, &QCheckBox::clicked, this, [this] { SetButtons(); });
    for (QRadioButton* o : {optCurrent, optSelected}) connect(o, &QRadioButton::toggled, this, [this] { SetButtons(); });
    connect(butFindNext, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(butFindAll, &QPushButton::clicked, this, [this] { FindAll(); });
    connect(butReplace, &QPushButton::clicked, this, [this] { Replace(); });
    connect(butReplaceAll, &QPushButton::clicked, this, [this] { ReplaceAll(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(butHelp, &QPushButton::clicked, this, [this] { modShared::ShowHelp(kHelpContext, this); });
    // However the dialog closes, a Find All under way ends at its next check.
    connect(this, &QDialog::finished, this, [this] {
        if (classSearchReplace* engine = m_hub.engine()) engine->bEndReached = true;
    });
    databases::PreviewKeys(*this, [this](int code, int) {
        if (code == ui::vbKey::F1) {
            modShared::ShowHelp(kHelpContext, this);
            return true;
        }
        // Escape takes the path of the Cancel button, so during a Find All it stops the search and
        // leaves the dialog open.
        if (code == ui::vbKey::Escape) {
            Cancel();
            return true;
        }
        return false;
    });
}

// The engine holds a plain pointer to this listener and would go on calling it after the dialog is
// gone. The project, and the engine with it, may have been closed first, hence the check.
frmFind::~frmFind() {
    if (classSearchReplace* e = m_hub.engine()) e->removeListener(this);
}

// Needs an engine in the hub. The engine outlives the dialog, so its properties bring back the
// settings of the previous search, except for the replacement and the selected-text tick, which
// start empty.
void frmFind::Form_Load() {
    m_hub.setFindDialog(this);
    vellumkit::VellumUtility::PrepareForm(this);
    classSearchReplace& e = *m_hub.engine();
    SetMode();
    m_searchStarted = false;
    e.addListener(this);
    GlobalRoutines::FillSearchHistoryList(*cmbSearchText);
    cmbReplacement->clear();
    const QStringList& replacements = GlobalRoutines::ReplaceHistory();
    // Walked from the end, so that the last entry of the history stands at the top of the list.
    for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) cmbReplacement->addItem(*it);
    chkMatchCase->setChecked(e.CaseSensitive);
    (e.SearchCurrent ? optCurrent : optSelected)->setChecked(true);
    chkTemplates->setChecked(e.SearchTemplates);
    chkScripts->setChecked(e.Searchscripts);
    chkComponents->setChecked(e.SearchComponents);
    chkCode->setChecked(e.SearchCode);
    chkComment->setChecked(e.SearchComment);
    cmbSearchText->setEditText(e.SearchText);
    cmbReplacement->setEditText(QString());
    chkSelectedText->setChecked(false);
    // Setting the boxes from code raises no clicked signal, and an unchanged text or option raises
    // nothing either, so the buttons are brought up to date explicitly once everything is filled.
    SetButtons();
}

// The user can select other text or another tree node while the dialog is open, so what depends on
// them is read again at each activation, after the base class has handled the event.
bool frmFind::event(QEvent* e) {
    const bool handled = Form::event(e);
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) Activation();
    return handled;
}

void frmFind::Activation() {
    platform::tryStep([&] {
        const int active = m_hub.activeTextControl();
        const auto* editor = m_hub.codeEditor();
        const auto* box = m_hub.commentsBox();
        // Code 1 goes with the code editor and 2 with the comments box; the tick is offered only
        // if that control exists and has text selected.
        chkSelectedText->setEnabled((active == 1 && editor && !editor->SelText().isEmpty()) ||
                                    (active == 2 && box && !box->SelText().isEmpty()));
    });
    platform::tryStep([&] {
        const QString key = m_hub.tree() ? m_hub.tree()->SelectedKey() : QString();
        // Only keys with these two prefixes carry the Id of an object that can be the current one.
        // On any other node, such as a folder, the scope moves to the selected objects. Going back
        // to an object enables the option again but does not tick it.
        if (!key.startsWith(QLatin1String("tId=")) && !key.startsWith(QLatin1String("cId="))) {
            optSelected->setChecked(true);
            optCurrent->setEnabled(false);
        } else {
            optCurrent->setEnabled(true);
        }
    });
}

void frmFind::SetMode() {
    platform::tryStep([&] { setWindowTitle(bReplaceMode ? QStringLiteral("Replace") : QStringLiteral("Find")); });
    platform::tryStep([&] {
        labReplacement->setVisible(bReplaceMode);
        cmbReplacement->setVisible(bReplaceMode);
        butReplace->setVisible(bReplaceMode);
        butReplaceAll->setVisible(bReplaceMode);
    });
    platform::tryStep([&] {
        // The replacement label and box take the space from 855 to 1425, so in replace mode the
        // options start at 1545 instead of 810, and the window grows with them.
        Twips::setGeometryTwips(contOptions, 105, bReplaceMode ? 1545 : 810, 3495, 2985);
        if (bReplaceMode) butFindAll->setEnabled(false);
    });
    platform::tryStep([&] { setFixedSize(Twips::toPxX(5085, this), Twips::toPxY(bReplaceMode ? 4950 : 4230, this)); });
}

QString frmFind::shownSelText() const {
    if (m_hub.commentsTabShown()) {
        const auto* box = m_hub.commentsBox();
        return box ? box->SelText() : QString();
    }
    const auto* editor = m_hub.codeEditor();
    return editor ? editor->SelText() : QString();
}

// Runs after each change of text, option or scope. Clearing m_searchStarted makes the next Find
// Next call SetStart again instead of going on with a scope chosen for the old settings.
void frmFind::SetButtons() {
    m_searchStarted = false;
    const bool hasText = !cmbSearchText->currentText().isEmpty();
    butFindNext->setEnabled(hasText);
    butReplace->setEnabled(hasText);
    butReplaceAll->setEnabled(hasText);
    butFindAll->setEnabled(hasText && optSelected->isChecked() && !bReplaceMode);
    const bool current = optCurrent->isChecked();
    for (QCheckBox* b : {chkTemplates, chkScripts, chkComponents, chkCode, chkComment}) b->setEnabled(!current);
    if (current) {
        const bool selection = !shownSelText().isEmpty();
        chkSelectedText->setEnabled(selection);
        // A tick left on a disabled box would still count in InitFind, so it is dropped with the
        // selection. For the selected objects it may stay, since InitFind reads it only together
        // with optCurrent.
        if (!selection) chkSelectedText->setChecked(false);
    } else {
        chkSelectedText->setEnabled(false);
    }
    // Comes last because it takes back what was enabled above. At least one field and one kind
    // must be ticked: with code ticked but templates, scripts and components all off, the four
    // buttons are disabled.
    if ((!ticked(chkCode) && !ticked(chkComment)) ||
        (!ticked(chkTemplates) && !ticked(chkScripts) && !ticked(chkComponents)))
        for (QPushButton* b : {butFindNext, butFindAll, butReplace, butReplaceAll}) b->setEnabled(false);
}

// On False the error has been shown and the dialog is already closing through leave(), so a caller
// must return at once.
bool frmFind::InitFind() {
    classSearchReplace& e = *m_hub.engine();
    try {
        e.CaseSensitive = ticked(chkMatchCase);
        e.SearchComment = ticked(chkComment);
        e.SearchCode = ticked(chkCode);
        e.SearchTemplates = ticked(chkTemplates);
        e.Searchscripts = ticked(chkScripts);
        e.SearchComponents = ticked(chkComponents);
        e.SearchCurrent = optCurrent->isChecked();
        auto* editor = m_hub.codeEditor();
        auto* box = m_hub.commentsBox();
        const bool commentsTab = m_hub.commentsTabShown();
        // Done before the early return below, because the text on screen may have been edited or
        // replaced since the last hit and the engine would otherwise search an outdated copy.
        if (e.SearchCurrent) e.CurrentTextToSearchIn = commentsTab ? (box ? box->Text() : QString()) : (editor ? editor->Text() : QString());
        if (m_searchStarted) return true;

        e.SearchSelection = false;
        if (optCurrent->isChecked() && ticked(chkSelectedText) && !shownSelText().isEmpty()) {
            const int start = commentsTab ? box->SelStart() : editor->SelStart();
            const int length = commentsTab ? box->SelLength() : editor->SelLength();
            e.SearchSelection = true;
            // The controls count from 0 and the engine from 1, with the end included: SelStart 4
            // and SelLength 3 give 5 to 7. The non-empty selection tested above guarantees that
            // the control exists.
            e.setSelectionStartLocation(start + 1);
            e.setSelectionEndLocation(start + length);
        }
        const QString key = m_hub.tree() ? m_hub.tree()->SelectedKey() : QString();
        std::int32_t lId = 0;
        // The prefix is four characters long, so "tId=12" gives 12. Any other key leaves 0, which
        // SetStart takes as the kind's first row.
        if (key.startsWith(QLatin1String("tId=")) || key.startsWith(QLatin1String("cId="))) lId = key.mid(4).toInt();
        // SetStart looks the Id up in these recordsets, so they are opened again first; an object
        // added since the last search could otherwise not be found and would raise error 64007.
        e.InitDatabases(*GlobalRoutines::objProject());
        const bool inComment = commentsTab;
        qsizetype location = 0;
        if (inComment) location = (box ? box->SelStart() : 0) + 1;
        else if (lId != 0) location = (editor ? editor->SelStart() : 0) + 1;
        int kind = soTemplate;
        // Translates the tree's section code into the engine's own numbering, which differs:
        // section 1 becomes soScript (3) and section 3 becomes soComponent (2). Without a tree the
        // search starts at the templates.
        switch (m_hub.tree() ? m_hub.tree()->SubSpace() : -1) {
            case 1: kind = soScript; break;
            case 3: kind = soComponent; break;
            default: kind = soTemplate; break;
        }
        e.SetStart(kind, location, lId, inComment);
        e.SearchText = cmbSearchText->currentText();
        e.ReplaceText = cmbReplacement->currentText();
        // Set only when every step above has succeeded, so a failed start is never taken for a
        // running search.
        m_searchStarted = true;
        return true;
    } catch (const platform::Error& err) {
        modShared::ShowErrorBox(err.description());
        leave();
        return false;
    }
}

void frmFind::FindNext() {
    if (!InitFind()) return;
    GlobalRoutines::AddToSearchHistory(cmbSearchText->currentText());
    GlobalRoutines::AddToReplaceHistory(cmbReplacement->currentText());
    try {
        m_hub.engine()->FindNext(bReplaceMode);
    } catch (const platform::Error& err) {
        modShared::ShowErrorBox(err.description());
    }
}

// The first press only finds, since there is no current hit to replace yet; each later press
// replaces the hit and moves on. If no listener could replace, DoReplace returns False and the
// search stays at the hit.
void frmFind::Replace() {
    GlobalRoutines::AddToReplaceHistory(cmbReplacement->currentText());
    if (!m_searchStarted) return FindNext();
    try {
        classSearchReplace& e = *m_hub.engine();
        if (e.DoReplace()) e.FindNext(bReplaceMode);
    } catch (const platform::Error& err) {
        modShared::ShowErrorBox(err.description());
    }
}

void frmFind::ReplaceAll() {
    GlobalRoutines::AddToReplaceHistory(cmbReplacement->currentText());
    // On the current object the field searched is the tab shown: Replace All rewrites only code.
    if (optCurrent->isChecked() && m_hub.window().tabCode && m_hub.window().tabCode->Tab() == 1) {
        ui::MsgBox(QStringLiteral("Replace All cannot be applied on comments."), ui::mb::Exclamation, ui::ProductTitle(), this);
        return;
    }
    if (ticked(chkComment) && optSelected->isChecked() &&
        ui::MsgBox(QStringLiteral("Cannot apply a Replace All on comments. The comments are excluded. Do you want to continue?"),
                   ui::mb::YesNo | ui::mb::Question, ui::ProductTitle(), this) != ui::Yes)
        return;
    // Forces InitFind through its second part, so that the selection, the start and the
    // replacement text are those of this moment and not of an earlier Find Next.
    m_searchStarted = false;
    if (!InitFind()) return;
    try {
        m_hub.engine()->ReplaceAll();
    } catch (const platform::Error& err) {
        modShared::ShowErrorBox(err.description());
    }
}

void frmFind::FindAll() {
    m_searchStarted = false;
    if (!InitFind()) return;
    GlobalRoutines::AddToSearchHistory(cmbSearchText->currentText());
    GlobalRoutines::AddToReplaceHistory(cmbReplacement->currentText());
    try {
        m_hub.ShowDebugPane();
        m_hub.ShowSearchResults();
        m_hub.InitTreeSearchResult();
        m_hub.ClearSearchOptions();
        // The hub has to know the button before the run starts: a click on it while FindAll is
        // running is what sets bEndReached in Cancel().
        m_hub.LetThroughDuringFindAll(butCancel);
        m_hub.RunFindAll();
    } catch (const platform::Error& err) {
        modShared::ShowErrorBox(err.description());
    }
    // Reached after an error as well. The engine's position now comes from Find All, so the next
    // Find Next must set its own start.
    SetButtons();
    m_searchStarted = false;
}

// Works in two stages: during a Find All the first press only asks the engine to stop, and the
// dialog stays open; a press with nothing running closes it.
void frmFind::Cancel() {
    classSearchReplace* e = m_hub.engine();
    if (e && e->bFindAllRunning) {
        e->bEndReached = true;
        return;
    }
    leave();
}

void frmFind::leave() {
    hide();
    // Lets waiting events, such as the repainting of the windows underneath, run while the dialog
    // is already hidden and before it is unloaded.
    QApplication::processEvents();
    unload(QDialog::Rejected);
}

// The scope is used up, so the next Find Next starts a new one at the cursor instead of continuing
// the finished one.
void frmFind::EndReached() {
    m_searchStarted = false;
    SetButtons();
}

void frmFind::NoItemsFound() {
    m_searchStarted = false;
    SetButtons();
}

// SetButtons also clears m_searchStarted, so the next search reads the changed text and a new
// start.
void frmFind::ReplaceAllFinished(bool, const QString&) { SetButtons(); }

}  // namespace search
