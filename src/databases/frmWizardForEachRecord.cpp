/*
 * Builds the code of a loop over the records of a table or query and returns it as text. Start
 * creates the dialog, with preset names if given, loads it and shows it. The user picks a layout,
 * then a database and a table, whose field names FillFields offers in the rows of a grid. Choosing
 * a table enables Next and choosing a field enables Finish; ConstructCode then gathers the
 * controls into a RecordLoop, from which ConstructRecordLoop writes the text. m_database serves to
 * list tables and fields, and only their names enter the loop.
 */
#include "databases/frmWizardForEachRecord.h"

#include "codeeditor/syntax/HtmlKeywordCase.h"
#include "databases/RecordLoopCode.h"
#include "databases/WizardParts.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/UpDown.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/ui/Error.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/ItemList.h"
#include "store/LookupLists.h"
#include "store/ParameterCaret.h"
#include "store/modShared.h"
#include "wizardframe/Wizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace databases {

namespace {

using platform::grid::SpreadGrid;
using platform::ui::Twips;

constexpr int kHelpContext = 117;
constexpr int kWidth = 9300, kHeight = 5400;

// Wraps, for sentences that may need more than one line of their 6600 twips; the one-line captions
// are plain labels.
QLabel* text(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

frmWizardForEachRecord::frmWizardForEachRecord(QWidget* parent) : Form(parent) {
    MakeWizardWindow(*this, "frmWizardForEachRecord", QStringLiteral("Database Table Wizard"), kWidth, kHeight);
    ImageList1 = MakeWizardImages(*this);
    Wizard1 = MakeWizardFrame(*this, [this] { Wizard1_HelpClick(); });
    QWidget* w = Wizard1;

    // Page "page2": how the records are laid out.
    labTitle2 = place(new QLabel(QStringLiteral("Data organisation"), w), "labTitle2", 2400, 120, 6600, 300);
    labIntro = place(text(QStringLiteral("This wizard helps you publishing data from one of the database tables as an "
                                         "HTML table."),
                          w),
                     "labIntro", 2400, 480, 6600, 480);
    labColumns = place(text(QStringLiteral("The data from the table can be placed in one or more columns. Choose the "
                                           "number of columns."),
                            w),
                       "labColumns", 2400, 1020, 6600, 480);
    optColumn[0] = place(new QRadioButton(QStringLiteral("&One column list"), w), "optColumn0", 2520, 1620, 4000, 285);
    chkSimpleList = place(new QCheckBox(QStringLiteral("&Simple list (no HTML)"), w), "chkSimpleList", 2880, 1960, 4000,
                          285);
    optColumn[1] = place(new QRadioButton(QStringLiteral("&Multiple columns (always with HTML)"), w), "optColumn1", 2520,
                         2400, 4500, 285);
    // The number's text box belongs to the up-down control and is fetched from it, so that
    // optColumn_Click can switch both together.
    UpDown2 = place(new commoncontrols::UpDown(w, QStringLiteral("txtColumns")), "UpDown2", 2880, 2760, 900, 315);
    txtColumns = UpDown2->Buddy();
    // The count starts at 2 because a single column is the other option, with its own layout in
    // ConstructCode.
    UpDown2->setMin(2);
    UpDown2->setMax(100);
    UpDown2->setIncrement(1);
    UpDown2->setValue(2);
    labColumnsUnit = place(new QLabel(QStringLiteral("columns"), w), "labColumnsUnit", 3900, 2800, 1200, 285);
    m_options = new QButtonGroup(this);
    // The ids match the indexes of optColumn.
    m_options->addButton(optColumn[0], 0);
    m_options->addButton(optColumn[1], 1);
    optColumn[0]->setChecked(true);

    // Page "page3": the source.
    labTitle3 = place(new QLabel(QStringLiteral("Data source"), w), "labTitle3", 2400, 120, 6600, 300);
    labSource = place(text(QStringLiteral("Now select a source with which to build the table."), w), "labSource", 2400,
                      480, 6600, 300);
    labDatabase = place(new QLabel(QStringLiteral("Database"), w), "labDatabase", 2400, 1000, 1000, 285);
    cmbDatabase = place(new QComboBox(w), "cmbDatabase", 3500, 960, 3400, 315);
    labTable = place(new QLabel(QStringLiteral("Table"), w), "labTable", 2400, 1420, 1000, 285);
    cmbTable = place(new QComboBox(w), "cmbTable", 3500, 1380, 3400, 315);

    // Page "page4": the fields.
    labTitle4 = place(new QLabel(QStringLiteral("Fields"), w), "labTitle4", 2400, 120, 6600, 300);
    labFields = place(text(QStringLiteral("You have chosen a database and a table. Now choose the fields, then click "
                                          "Finish."),
                           w),
                      "labFields", 2400, 480, 6600, 480);
    ssFields = place(new SpreadGrid(w), "ssFields", 2400, 1080, 6700, 3240);
    ssFields->setMaxCols(2);
    ssFields->setMaxRows(kFieldRows);
    // The unit must be set before the column widths, which are in twips: 4200 and 1500 take 5700
    // of the grid's 6700.
    ssFields->setUnitType(SpreadGrid::UnitTwips);
    // Row 0 holds the headings; the user's choices start at row 1, which is where the loops over
    // the grid begin.
    ssFields->setCellText(1, 0, QStringLiteral("Fields"));
    ssFields->setCellText(2, 0, QStringLiteral("Identifier"));
    ssFields->setColWidth(1, 4200);
    ssFields->setColWidth(2, 1500);
    // Each row pairs a field drop-down with a check box. The drop-downs have no entries until
    // FillFields supplies them for a table.
    for (int row = 1; row <= kFieldRows; ++row) {
        ssFields->setCellType(1, row, SpreadGrid::TypeComboBox);
        ssFields->setCellType(2, row, SpreadGrid::TypeCheckBox);
    }
    for (QLabel* heading : {labTitle2, labTitle3, labTitle4}) MakeHeading(heading);

    // No page enables Finish by itself, and page3 and page4 come up with Next disabled. The
    // handlers below turn the buttons on as the choices allow, and they know the pages by these
    // keys.
    DesignWizardPages(*Wizard1, QStringLiteral("ImageList1"),
                      {{QStringLiteral("page2"), QStringLiteral("Columns"), QStringLiteral("wiz"), false, false,
                        {labTitle2, labIntro, labColumns, optColumn[0], chkSimpleList, optColumn[1], UpDown2,
                         labColumnsUnit}},
                       {QStringLiteral("page3"), QStringLiteral("Selection"), QStringLiteral("wiz"), false, true,
                        {labTitle3, labSource, labDatabase, cmbDatabase, labTable, cmbTable}},
                       {QStringLiteral("page4"), QStringLiteral("Fields"), QStringLiteral("wiz"), false, true,
                        {labTitle4, labFields, ssFields}}});

    connect(cmbDatabase, qOverload<int>(&QComboBox::activated), this, &frmWizardForEachRecord::cmbDatabase_Click);
    connect(cmbTable, qOverload<int>(&QComboBox::activated), this, &frmWizardForEachRecord::cmbTable_Click);
    connect(m_options, &QButtonGroup::idClicked, this, &frmWizardForEachRecord::optColumn_Click);
    // Both signals are needed for Finish to follow a cell while it is still being edited as well
    // as after the change.
    connect(ssFields, &SpreadGrid::Change, this, &frmWizardForEachRecord::ssFields_Edited);
    connect(ssFields, &SpreadGrid::EditChange, this, &frmWizardForEachRecord::ssFields_Edited);
    connect(ssFields, &SpreadGrid::KeyDown, this, &frmWizardForEachRecord::ssFields_KeyDown);
    connect(Wizard1, &wizardframe::Wizard::PageShown, this, &frmWizardForEachRecord::Wizard1_PageShown);
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, &frmWizardForEachRecord::Wizard1_FinishClick);
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, &frmWizardForEachRecord::Wizard1_CancelClick);
    // The idClicked signal comes from a click, not from setChecked above, so the controls that
    // depend on the option get their first state here.
    optColumn_Click();
}

frmWizardForEachRecord::~frmWizardForEachRecord() {
    if (m_database) platform::tryStep([&] { m_database->Close(); });
}

// Returns the finished code, or an empty string after Cancel, the close box or a failed load; in
// the last case the window is never shown. A preset counts only when both names are given, so a
// database without a table is ignored.
QString frmWizardForEachRecord::Start(const QString& sDatabase, const QString& sTable) {
    frmWizardForEachRecord dlg(platform::ui::activeOwner());
    if (!sDatabase.isEmpty() && !sTable.isEmpty()) {
        dlg.m_preset = true;
        dlg.m_presetDatabase = sDatabase;
        dlg.m_presetTable = sTable;
    }
    // Loading runs Form_Load, which reads the preset, so the preset fields have to be set before
    // this call. Loading ahead of showModal also lets a failure be noticed before anything
    // appears.
    dlg.ensureLoaded();
    if (dlg.m_loadFailed) return {};
    dlg.showModal();
    return dlg.m_result;
}

void frmWizardForEachRecord::Form_Load() {
    try {
        platform::tryStep([&] { vellumkit::VellumUtility::PrepareForm(this); });
        GlobalRoutines::ItemList list(cmbDatabase);
        GlobalRoutines::FillDatabaseNames(list);
        SortComboEntries(cmbDatabase);
        if (m_preset) {
            // Selecting an entry in code does not fire activated, so the click handlers are called
            // by hand. The order matters: opening the database fills the table list, in which the
            // preset table can then be selected.
            vellumkit::VellumUtility::SelectComboItem(cmbDatabase, m_presetDatabase);
            cmbDatabase_Click();
            vellumkit::VellumUtility::SelectComboItem(cmbTable, m_presetTable);
            cmbTable_Click();
        }
        modShared::SetSpreadColumnsValue(*ssFields, 0);
    } catch (...) {
        // Kept as a flag for Start to test, as the exception goes no further than this method.
        m_loadFailed = true;
    }
}

// Next goes off because the new table list has no choice made in it yet. When opening fails the
// list is empty and m_database null, so Next stays off.
void frmWizardForEachRecord::cmbDatabase_Click() {
    if (m_database) {
        platform::tryStep([&] { m_database->Close(); });
        m_database.reset();
    }
    m_database = OpenChosenDatabase(*cmbDatabase, *cmbTable, m_row, objectName());
    Wizard1->setNextEnabled(false);
}

// Covers the call from Form_Load as well, where the preset table may not be in the list: nothing
// is filled then and Next stays off.
void frmWizardForEachRecord::cmbTable_Click() {
    if (cmbTable->currentIndex() < 0) {
        Wizard1->setNextEnabled(false);
        return;
    }
    FillFields(cmbTable->currentText(), cmbTable->currentData().toInt());
    Wizard1->setNextEnabled(true);
}

// Gives every drop-down in the field column the names of this table and clears earlier choices,
// which belonged to another table. If the fields cannot be read, the list stays empty and the
// drop-downs offer nothing.
void frmWizardForEachRecord::FillFields(const QString& sTable, int /*eType*/) {
    // Tables and queries list their fields alike.
    QStringList fields;
    if (m_database) platform::tryStep([&] { fields = m_database->Fields(sTable); });
    ssFields->setCol(1);
    // Row -1 stands for the whole column, so the text, list and selection set below reach all its
    // rows at once.
    ssFields->setRow(-1);
    ssFields->setText(QString());
    // The entries of the list are separated by tabs: fields Id and Name are passed as one string
    // with a tab between them.
    ssFields->setTypeComboBoxList(fields.join(QLatin1Char('\t')));
    ssFields->setTypeComboBoxCurSel(-1);
}

// Starts at row 1, since the heading in row 0 is never empty and would make the answer true at
// once.
bool frmWizardForEachRecord::FieldsSelected() const {
    for (int row = 1; row <= ssFields->MaxRows(); ++row)
        if (!ssFields->cellText(1, row).isEmpty()) return true;
    return false;
}

// Reads the controls as they stand and changes none of the choices. The column count is passed on
// only for the multi-column layout, and the simple-list box counts only when the one-column option
// is checked.
QString frmWizardForEachRecord::ConstructCode() const {
    RecordLoop loop;
    if (optColumn[1]->isChecked()) {
        loop.layout = RecordLayout::MultiColumn;
        loop.columns = UpDown2->Value();
    } else {
        loop.layout = chkSimpleList->isChecked() ? RecordLayout::SimpleList : RecordLayout::OneColumn;
    }
    loop.database = cmbDatabase->currentText();
    loop.table = cmbTable->currentText();
    for (int row = 1; row <= ssFields->MaxRows(); ++row) {
        const QString field = ssFields->cellText(1, row);
        // Gaps between rows are allowed. With Id in row 1, row 2 empty and Name ticked in row 3,
        // the loop gets Id without the mark, then Name with it, in grid order.
        if (field.isEmpty()) continue;
        // Value reads the cell addressed by the current column and row, so both are set first. A
        // ticked box reads as "1".
        ssFields->setCol(2);
        ssFields->setRow(row);
        loop.fields.push_back({field, ssFields->Value() == QLatin1String("1")});
    }
    const auto delimiters = MiscInterfaceFunctions::ProjectTagDelimiters();
    loop.tagStart = delimiters.start;
    loop.tagEnd = delimiters.end;
    // Passed as a function, so the loop builder can apply the keyword case to the pieces of HTML
    // it writes.
    loop.htmlCase = [](const QString& html) { return GlobalRoutines::ApplyHTMLKeywordCase(html); };
    return ConstructRecordLoop(loop);
}

void frmWizardForEachRecord::optColumn_Click() {
    const bool multiple = optColumn[1]->isChecked();
    chkSimpleList->setEnabled(!multiple);
    txtColumns->setEnabled(multiple);
    UpDown2->setEnabled(multiple);
}

// Looks through all rows again instead of only the edited one, because emptying one row must not
// disable Finish while another still has a field.
void frmWizardForEachRecord::ssFields_Edited() { Wizard1->setFinishEnabled(FieldsSelected()); }

// Delete empties the field of the active row, whichever column is active. The tick beside it
// stays, but ConstructCode skips a row without a field.
void frmWizardForEachRecord::ssFields_KeyDown(int* keyCode, int) {
    if (*keyCode != platform::ui::vbKey::Delete) return;
    // An open drop-down would write its choice back over the emptied cell.
    if (ssFields->EditMode()) ssFields->setEditMode(false);
    const int row = ssFields->ActiveRow();
    if (row >= 1) ssFields->setCellText(1, row, QString());
    ssFields->setCol(1);
    ssFields->setRow(row);
    // The drop-down's selection is cleared along with the text, so that the two agree.
    if (row >= 1) ssFields->setTypeComboBoxCurSel(-1);
    Wizard1->setFinishEnabled(FieldsSelected());
}

// The pages come up with the buttons as designed, both off, so returning to a page with its
// choices already made has to turn them on again.
void frmWizardForEachRecord::Wizard1_PageShown(wizardframe::PageShownArgs& args) {
    if (args.CurrentPage == QLatin1String("page4")) Wizard1->setFinishEnabled(FieldsSelected());
    else if (args.CurrentPage == QLatin1String("page3"))
        Wizard1->setNextEnabled(cmbDatabase->currentIndex() >= 0 && cmbTable->currentIndex() >= 0);
}

void frmWizardForEachRecord::Wizard1_FinishClick() {
    m_result = ConstructCode();
    unload(QDialog::Accepted);
}

void frmWizardForEachRecord::Wizard1_CancelClick() {
    m_result.clear();
    unload(QDialog::Rejected);
}

void frmWizardForEachRecord::Wizard1_HelpClick() { modShared::ShowHelp(kHelpContext, this); }

}  // namespace databases
