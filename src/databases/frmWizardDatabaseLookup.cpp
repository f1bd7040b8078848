/*
 * Builds one database lookup tag from the user's choices and hands it back as text. ConstructCode
 * runs the dialog; the constructor lays three pages over one frame and Form_Load fills the
 * database list. Choosing a database opens it into m_database, choosing a table binds its rows to
 * the grid through datTable, and leaving page 2 has MakeTag turn the options and the current grid
 * cell into a tag for the editable text box. Finish copies that box into m_result. A grid source
 * may read through m_database, so datTable has to be closed before the database is.
 */
#include "databases/frmWizardDatabaseLookup.h"

#include "databases/DatabaseTree.h"
#include "databases/LookupTag.h"
#include "databases/WizardParts.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/grid/DaoRecordSource.h"
#include "platform/grid/DataControl.h"
#include "platform/grid/DataGridBinding.h"
#include "platform/grid/OdbcRecordSource.h"
#include "platform/grid/DataBoundGrid.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/ItemList.h"
#include "store/LookupLists.h"
#include "store/ParameterCaret.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"
#include "wizardframe/Wizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace databases {

namespace {

using platform::Error;
using platform::ui::Twips;
namespace mb = platform::ui::mb;

constexpr int kHelpContext = 108;
// In twips, 1440 to the inch: at 96 dpi, where a pixel is 15 twips, the window is 620 by 360
// pixels. The positions given to place below use the same unit.
constexpr int kWidth = 9300, kHeight = 5400;

QFont courier() {
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(9);
    return f;
}

void warn(const QString& text) { platform::ui::MsgBox(text, mb::Exclamation, platform::ui::ProductTitle()); }

}  // namespace

// The controls of all three pages are children of the one wizard frame, at coordinates that
// overlap from page to page; the sets given to DesignWizardPages decide which of them a page
// shows. That call takes the controls where they stand, so they must be placed before it.
frmWizardDatabaseLookup::frmWizardDatabaseLookup(QWidget* parent) : Form(parent) {
    MakeWizardWindow(*this, "frmWizardDatabaseLookup", QStringLiteral("Database Lookup Wizard"), kWidth, kHeight);
    ImageList1 = MakeWizardImages(*this);
    Wizard1 = MakeWizardFrame(*this, [this] { Wizard1_HelpClick(); });
    QWidget* w = Wizard1;

    // Page 1: the kind of tag.
    labTitle1 = place(new QLabel(QStringLiteral("Database lookup wizard"), w), "labTitle1", 2400, 120, 6600, 300);
    labIntro = place(new QLabel(QStringLiteral("This wizard helps you select a value from a database."), w), "labIntro",
                     2400, 480, 6600, 300);
    labQuestion = place(new QLabel(QStringLiteral("Click the tag to be inserted?"), w), "labQuestion", 2400, 840, 6600, 300);
    optGetField = place(new QRadioButton(QStringLiteral("&GetField"), w), "optGetField", 2520, 1200, 2600, 285);
    // A sibling drawn around the Set options, not their parent. It spans 1530 to 3660 from the
    // top, so chkGlobal, which ends at 3645, lies inside it and optIf at 3800 lies below.
    Frame1 = place(new QFrame(w), "Frame1", 2400, 1530, 4500, 2130);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    optSet = place(new QRadioButton(QStringLiteral("&Set"), w), "optSet", 2520, 1600, 2600, 285);
    optSetFirst = place(new QRadioButton(QStringLiteral("S&etFirst"), w), "optSetFirst", 2520, 1885, 2600, 285);
    optSetPrevious = place(new QRadioButton(QStringLiteral("Se&tPrevious"), w), "optSetPrevious", 2520, 2170, 2600, 285);
    optSetNext = place(new QRadioButton(QStringLiteral("SetNe&xt"), w), "optSetNext", 2520, 2455, 2600, 285);
    optSetLast = place(new QRadioButton(QStringLiteral("Set&Last"), w), "optSetLast", 2520, 2740, 2600, 285);
    labVarName = place(new QLabel(QStringLiteral("Identifier name"), w), "labVarName", 2520, 3080, 1400, 285);
    txtVarName = place(new QLineEdit(w), "txtVarName", 3960, 3040, 2760, 315);
    chkGlobal = place(new QCheckBox(QStringLiteral("Gl&obal"), w), "chkGlobal", 2520, 3360, 2000, 285);
    optIf = place(new QRadioButton(QStringLiteral("&If"), w), "optIf", 2520, 3800, 1000, 285);
    cmbCompare = place(new QComboBox(w), "cmbCompare", 3600, 3770, 2400, 315);
    // One exclusive group holds the options inside and outside the frame, so checking one clears
    // the others. MakeTag relies on this when it takes the first checked option it finds.
    m_options = new QButtonGroup(this);
    for (QRadioButton* o : {optGetField, optSet, optSetFirst, optSetPrevious, optSetNext, optSetLast, optIf}) {
        o->setFont(courier());
        m_options->addButton(o);
    }
    cmbCompare->setFont(courier());
    // The chosen text itself goes into the compare field of LookupChoices, so these entries are
    // values as well as captions; translating them would change what MakeLookupTag receives.
    cmbCompare->addItems({QStringLiteral("Equal"), QStringLiteral("Less"), QStringLiteral("Greater"),
                          QStringLiteral("Different"), QStringLiteral("LessEqual"), QStringLiteral("GreaterEqual"),
                          QStringLiteral("Empty"), QStringLiteral("NotEmpty")});
    // One option must be checked from the start: with none checked, MakeTag would fall through to
    // its last case and read the choice as If.
    optGetField->setChecked(true);

    // Page 2: the source, the record and the field.
    labTitle2 = place(new QLabel(QStringLiteral("Select source"), w), "labTitle2", 2400, 120, 6600, 300);
    labDatabase = place(new QLabel(QStringLiteral("Database"), w), "labDatabase", 2400, 540, 1000, 285);
    cmbDatabase = place(new QComboBox(w), "cmbDatabase", 3500, 500, 3400, 315);
    labTable = place(new QLabel(QStringLiteral("Table"), w), "labTable", 2400, 920, 1000, 285);
    cmbTable = place(new QComboBox(w), "cmbTable", 3500, 880, 3400, 315);
    labSelect = place(new QLabel(QStringLiteral("Select record and field"), w), "labSelect", 2400, 1320, 6600, 285);
    dbTable = place(new platform::grid::DataBoundGrid(w), "dbTable", 2400, 1620, 6700, 2700);
    // datTable holds the rows and dbTable shows them. SetTable and clearTable both call Rebind on
    // the binding after they change the source.
    datTable = new platform::grid::DataControl(this);
    datTable->setObjectName(QStringLiteral("datTable"));
    dbTableBinding = new platform::grid::DataGridBinding(*dbTable, *datTable, this);

    // Page 3: the tag.
    labTitle3 = place(new QLabel(QStringLiteral("Finished"), w), "labTitle3", 2400, 120, 6600, 300);
    labFinished = place(new QLabel(QStringLiteral("You just selected information from the database. Click Finish to "
                                                  "insert it into the code, or make changes first."),
                                   w),
                        "labFinished", 2400, 480, 6600, 600);
    labFinished->setWordWrap(true);
    labAsInserted = place(new QLabel(QStringLiteral("Here is the tag as it will be inserted."), w), "labAsInserted", 2400,
                          1140, 6600, 285);
    txtCode = place(new QPlainTextEdit(w), "txtCode", 2400, 1440, 6700, 2880);
    for (QLabel* heading : {labTitle1, labTitle2, labTitle3}) MakeHeading(heading);

    // The two flags of a page are enableFinish and disableNext, so Finish is offered on page3,
    // where the tag is ready. The handlers below compare the page keys as text; a key renamed here
    // must be renamed there too.
    DesignWizardPages(*Wizard1, QStringLiteral("ImageList1"),
                      {{QStringLiteral("page1"), QStringLiteral("Introduction"), QStringLiteral("wiz"), false, false,
                        {labTitle1, labIntro, labQuestion, optGetField, Frame1, optSet, optSetFirst, optSetPrevious,
                         optSetNext, optSetLast, labVarName, txtVarName, chkGlobal, optIf, cmbCompare}},
                       {QStringLiteral("page2"), QStringLiteral("Selection"), QStringLiteral("(none)"), false, false,
                        {labTitle2, labDatabase, cmbDatabase, labTable, cmbTable, labSelect, dbTable}},
                       {QStringLiteral("page3"), QStringLiteral("Finish"), QStringLiteral("(none)"), true, false,
                        {labTitle3, labFinished, labAsInserted, txtCode}}});
    // At the bottom of the stacking order the frame can neither cover the options drawn inside it
    // nor take their clicks.
    Frame1->lower();

    // The activated signal comes from a choice by the user, not from code that fills or sorts a
    // list, so loading the form opens no database.
    connect(cmbDatabase, qOverload<int>(&QComboBox::activated), this, &frmWizardDatabaseLookup::cmbDatabase_Click);
    connect(cmbTable, qOverload<int>(&QComboBox::activated), this, &frmWizardDatabaseLookup::cmbTable_Click);
    connect(Wizard1, &wizardframe::Wizard::NextClick, this, &frmWizardDatabaseLookup::Wizard1_NextClick);
    connect(Wizard1, &wizardframe::Wizard::PageShown, this, &frmWizardDatabaseLookup::Wizard1_PageShown);
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, &frmWizardDatabaseLookup::Wizard1_FinishClick);
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, &frmWizardDatabaseLookup::Wizard1_CancelClick);
}

// The grid's source goes first, because a recordset opened from the database file needs that
// database open. Closing the database runs in a tryStep, as an exception must not leave a
// destructor.
frmWizardDatabaseLookup::~frmWizardDatabaseLookup() {
    datTable->close();
    if (m_database) platform::tryStep([&] { m_database->Close(); });
}

// Blocks until the wizard is closed. Finish is what fills m_result, so the window's close box
// gives the same empty string as Cancel.
QString frmWizardDatabaseLookup::ConstructCode() {
    frmWizardDatabaseLookup dlg(platform::ui::activeOwner());
    dlg.showModal();
    return dlg.m_result;
}

void frmWizardDatabaseLookup::Form_Load() {
    platform::tryStep([&] { vellumkit::VellumUtility::PrepareForm(this); });
    // Sorting has to come after filling. It keeps the item data, by which OpenChosenDatabase knows
    // the database.
    GlobalRoutines::ItemList list(cmbDatabase);
    GlobalRoutines::FillDatabaseNames(list);
    SortComboEntries(cmbDatabase);
    cmbCompare->setCurrentIndex(0);
    // The identifier name never takes the characters that end or open a tag.
    const auto delimiters = MiscInterfaceFunctions::ProjectTagDelimiters();
    platform::ui::RefuseCharacters(txtVarName, QStringLiteral("%&()=\\|/ \"'") + delimiters.end + delimiters.start);
}

void frmWizardDatabaseLookup::clearTable() {
    datTable->close();
    dbTableBinding->Rebind();
}

// Undoes the previous choice in order: the table list, the grid, then the database the grid may
// still be reading. With no entry chosen, or when opening fails, m_database is left null, which
// SetTable and GetPrimaryKey test for.
void frmWizardDatabaseLookup::cmbDatabase_Click() {
    cmbTable->clear();
    clearTable();
    if (m_database) {
        platform::tryStep([&] { m_database->Close(); });
        m_database.reset();
    }
    if (cmbDatabase->currentIndex() < 0) return;
    m_database = OpenChosenDatabase(*cmbDatabase, *cmbTable, m_row, objectName());
}

void frmWizardDatabaseLookup::cmbTable_Click() { SetTable(cmbTable->currentText()); }

// Failures are not reported to the user: an exception thrown here, including the two raised by the
// method itself, ends in the catch below and leaves an empty grid.
void frmWizardDatabaseLookup::SetTable(const QString& sTable) {
    try {
        datTable->close();
        if (!m_database) throw Error(91, QStringLiteral("frmWizardDatabaseLookup"), QStringLiteral("No database is open."));
        // Decides how the name is opened further down. Case is ignored, so a query is recognised
        // however its name is written.
        const bool query = m_database->Tables().queries.contains(sTable, Qt::CaseInsensitive);
        m_database->masked([&] {
            if (m_database->isOdbc()) {
                // A connection of the grid's own, read-only and without a prompt, which the
                // grid keeps while it reads the rows it shows.
                auto own = ContentDatabase::Open(m_row, *GlobalRoutines::objProject());
                // The connection is taken out of the local object, which is destroyed at the end
                // of this block, and passed to the source. The grid's reading then does not depend
                // on the connection in m_database.
                datTable->setSource(std::make_unique<platform::grid::OdbcRecordSource>(own->takeOdbc(), sTable), true);
            } else {
                // Only a table or query the database lists is opened, so no name is taken as SQL.
                if (!query && !m_database->HasTable(sTable))
                    throw Error(3078, QStringLiteral("frmWizardDatabaseLookup"),
                                QStringLiteral("The database engine cannot find the input table or query '") + sTable +
                                    QStringLiteral("'."));
                // A table is walked as the grid scrolls (a table-type recordset), so that its first
                // screen costs what a small table's does; a query is read as a snapshot.
                auto rs = query ? m_database->file()->OpenRecordset(sTable, dao::dbOpenSnapshot,
                                                                    dao::dbSeeChanges | dao::dbReadOnly)
                                : m_database->file()->OpenRecordset(sTable, dao::dbOpenTable, dao::dbReadOnly);
                // Unlike the ODBC source, this recordset comes from the file m_database holds
                // open. The two ways of opening it are needed because DAO cannot open a query as a
                // table-type recordset.
                datTable->setSource(std::make_unique<platform::grid::DaoRecordSource>(rs, nullptr), true);
            }
        });
        datTable->Options = dao::dbSeeChanges;
        dbTableBinding->Rebind();
    } catch (...) {
        // Drops a source that was only partly set up, so the grid does not go on showing the
        // earlier table under the new name.
        clearTable();
    }
}

// When bFirstFieldIfNone is false, an empty result for a table means it has no primary key to rely
// on; MakeTag uses that to decide whether to count duplicates.
QString frmWizardDatabaseLookup::GetPrimaryKey(const QString& sTable, bool bFirstFieldIfNone) {
    if (!m_database) return {};
    return m_database->PrimaryKey(sTable, bFirstFieldIfNone);
}

// For these two kinds MakeTag leaves the key out and page 2 hides the grid. Both ask here, so the
// page and the tag stay in step.
bool frmWizardDatabaseLookup::withoutKey() const { return optSetFirst->isChecked() || optSetLast->isChecked(); }

// An empty string means no tag, whether no table is bound, MakeLookupTag gave no text or something
// threw; Wizard1_NextClick then stays on page 2. Warnings are shown only when there is a tag, and
// do not hold it back.
QString frmWizardDatabaseLookup::MakeTag() {
    try {
        LookupChoices c;
        if (optGetField->isChecked()) c.kind = LookupKind::GetField;
        else if (optSet->isChecked()) c.kind = LookupKind::Set;
        else if (optSetFirst->isChecked()) c.kind = LookupKind::SetFirst;
        else if (optSetPrevious->isChecked()) c.kind = LookupKind::SetPrevious;
        else if (optSetNext->isChecked()) c.kind = LookupKind::SetNext;
        else if (optSetLast->isChecked()) c.kind = LookupKind::SetLast;
        else c.kind = LookupKind::If;
        c.compare = cmbCompare->currentText();
        c.varName = txtVarName->text();
        c.global = chkGlobal->isChecked();
        c.database = cmbDatabase->currentText();
        // A bound table is required for SetFirst and SetLast too, although the grid is hidden for
        // them.
        if (!datTable->bound()) return {};
        c.table = cmbTable->currentText();
        // Negative when no row is current; neither the field nor the key value is filled in then.
        const int record = datTable->CurrentRow();
        if (record >= 0) {
            // Grid columns count from 1 and fields from 0: active column 3 gives field 2. A column
            // of 0 is raised to 1 and gives field 0, so the index cannot go negative.
            const int column = std::max(1, dbTable->ActiveCol());
            c.field = datTable->FieldName(column - 1);
        }
        if (!withoutKey()) {
            c.keyField = GetPrimaryKey(c.table, true);
            // The position of the key among the bound fields, ignoring case, or -1 when it is not
            // there: key "id" among Name, ID and City gives 1.
            const int keyColumn = [&] {
                for (int i = 0; i < datTable->FieldCount(); ++i)
                    if (datTable->FieldName(i).compare(c.keyField, Qt::CaseInsensitive) == 0) return i;
                return -1;
            }();
            if (!c.keyField.isEmpty() && record >= 0 && keyColumn >= 0) {
                // Read first, since the count below looks for this value. If the first field holds
                // 7, 7 and 9, a current row with 7 counts 2 and sets keyNotUnique, while the row
                // with 9 counts 1 and does not.
                c.keyValue = datTable->storedValue(record, keyColumn);
                // Without a primary key the first field stands for the record: it must be unique.
                if (GetPrimaryKey(c.table, false).isEmpty())
                    c.keyNotUnique = m_database->CountRows(c.table, c.keyField, *c.keyValue) > 1;
            }
        }
        const auto delimiters = MiscInterfaceFunctions::ProjectTagDelimiters();
        c.tagStart = delimiters.start;
        c.tagEnd = delimiters.end;
        const LookupTag tag = MakeLookupTag(c);
        if (tag.text.isEmpty()) return {};
        for (const QString& warning : tag.warnings) warn(warning);
        return tag.text;
    } catch (...) {
        return {};
    }
}

// Setting Cancel keeps page 2 in view when there is no tag. Otherwise the text box is filled
// afresh, replacing edits made on an earlier visit to page 3.
void frmWizardDatabaseLookup::Wizard1_NextClick(wizardframe::NextClickArgs& args) {
    if (args.CurrentPage != QLatin1String("page2")) return;
    const QString tag = MakeTag();
    if (tag.isEmpty()) {
        args.Cancel = true;
        return;
    }
    txtCode->setPlainText(tag);
}

// Checked at each showing, because the user can go back to page 1 and pick another kind. The grid
// is only hidden, not unbound, so MakeTag can still read it.
void frmWizardDatabaseLookup::Wizard1_PageShown(wizardframe::PageShownArgs& args) {
    if (args.CurrentPage != QLatin1String("page2")) return;
    const bool record = !withoutKey();
    labSelect->setVisible(record);
    dbTable->setVisible(record);
}

// Takes the text box as it stands instead of calling MakeTag again, which would lose the user's
// edits.
void frmWizardDatabaseLookup::Wizard1_FinishClick() {
    m_result = txtCode->toPlainText();
    unload(QDialog::Accepted);
}

void frmWizardDatabaseLookup::Wizard1_CancelClick() {
    m_result.clear();
    unload(QDialog::Rejected);
}

void frmWizardDatabaseLookup::Wizard1_HelpClick() { modShared::ShowHelp(kHelpContext, this); }

}  // namespace databases
