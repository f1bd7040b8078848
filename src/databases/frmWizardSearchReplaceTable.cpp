/*
 * Leads the user through creating a search-and-replace table, either in a database the project
 * already has or in a new SQLite file. Page one picks the storage, page two the table name and
 * whether to fill it, and the last page the characters to include. Next validates a page before it
 * is left, and Finish repeats the checks that matter, because it can be pressed without passing
 * every Next. For an existing database the table is written in place. For a new one everything is
 * built in a temporary file that is renamed over the target at the end. The caller learns the
 * outcome through the host's callbacks, not through a return value.
 */
#include "databases/frmWizardSearchReplaceTable.h"

#include "databases/DatabaseTree.h"
#include "databases/SearchReplaceTable.h"
#include "databases/EntityCharacters.h"
#include "databases/WizardParts.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/ItemList.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"
#include "tree/NameRule.h"
#include "wizardframe/Wizard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

namespace databases {

namespace {

using platform::Error;
using platform::ui::Twips;
using vellumkit::VellumFileName;
using vellumkit::VellumUtility;
namespace mb = platform::ui::mb;

constexpr int kHelpContext = 53;
constexpr int kWidth = 9300, kHeight = 5400;

void say(const QString& text, int icon) { platform::ui::MsgBox(text, icon, platform::ui::ProductTitle()); }
void warn(const QString& text) { say(text, mb::Exclamation); }
void inform(const QString& text) { say(text, mb::Information); }

QString describe(std::exception_ptr failure) { return platform::errorFromException(failure).description(); }

// The box's background: a box that takes text has the usual one, another the buttons' colour.
void setBoxColour(QLineEdit* box, bool takesText) {
    QPalette p = box->palette();
    // Asks the application for the palette and not the box, since the box may still carry the
    // colour set by an earlier call.
    const QPalette usual = QApplication::palette(box);
    p.setColor(QPalette::Base, takesText ? usual.color(QPalette::Base) : usual.color(QPalette::Button));
    box->setPalette(p);
}

// The path as the file system resolves it, for a file that may not exist yet.
QString resolved(const QString& path) {
    // An existing file is reduced to its canonical path, with links and ".." removed. For a file
    // still to be created only the folder can be treated so: /data/x/../new.db becomes
    // /data/new.db when /data/x exists. If the folder is missing too, the plain absolute path has
    // to do.
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    const QString folder = QDir(info.absolutePath()).canonicalPath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

// An empty path equals nothing, not even another empty one. An unset m_confirmedPath or a database
// without a file name therefore never counts as a match.
bool sameFile(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() && resolved(a) == resolved(b);
}

// A file name beside the target that nothing holds yet.
QString temporaryBeside(const QString& target) {
    // For /data/sr.db the first candidate is /data/~sr.db.1.tmp, then /data/~sr.db.2.tmp and so
    // on. Staying in the target's folder keeps the later rename within one file system, where it
    // can replace the target without copying.
    const QFileInfo info(target);
    for (int n = 1;; ++n) {
        const QString candidate = info.absolutePath() + QStringLiteral("/~") + info.fileName() + u'.' +
                                  QString::number(n) + QStringLiteral(".tmp");
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

void removeDatabaseFile(const QString& path) {
    // SQLite may leave a rollback journal, a write-ahead log or a shared-memory file beside the
    // database, named by these suffixes. Those that do not exist merely make QFile::remove return
    // false, which is ignored.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QString::fromLatin1(suffix));
}

}  // namespace

frmWizardSearchReplaceTable::frmWizardSearchReplaceTable(SearchReplaceWizardHost host, QWidget* parent)
    : Form(parent), m_host(std::move(host)) {
    MakeWizardWindow(*this, "frmWizardSearchReplaceTable", QStringLiteral("SearchReplace Wizard"), kWidth, kHeight);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    ImageList2 = MakeWizardImages(*this);
    // DesignWizardPages is given the same name below, so the two strings have to stay equal.
    ImageList2->setObjectName(QStringLiteral("ImageList2"));
    Wizard1 = MakeWizardFrame(*this, [this] { Wizard1_HelpClick(); });
    QWidget* w = Wizard1;

    // Page 1: where the table goes.
    labTitle1 = place(new QLabel(QStringLiteral("SearchReplace wizard"), w), "labTitle1", 2400, 120, 6600, 300);
    labIntro1 = place(new QLabel(QStringLiteral("This wizard helps you create a table to be used in combination with "
                                                "the SearchReplace tag. "),
                                 w),
                      "labIntro1", 2400, 480, 6700, 450);
    labIntro2 = place(new QLabel(QStringLiteral("This new table can be placed in an existing database or you can have "
                                                "the Wizard create a new database."),
                                 w),
                      "labIntro2", 2400, 960, 6700, 450);
    for (QLabel* l : {labIntro1, labIntro2}) l->setWordWrap(true);
    labStorage = place(new QLabel(QStringLiteral("Storage location"), w), "labStorage", 2400, 1500, 3000, 285);
    optExisting = place(new QRadioButton(QStringLiteral("&Existing database"), w), "optExisting", 2520, 1830, 2200, 285);
    cmbExistingDatabases = place(new QComboBox(w), "cmbExistingDatabases", 4800, 1800, 4200, 315);
    optNew = place(new QRadioButton(QStringLiteral("New &database"), w), "optNew", 2520, 2250, 2200, 285);
    labFilename = place(new QLabel(QStringLiteral("Filename"), w), "labFilename", 2760, 2640, 1300, 285);
    txtNewDatabaseName = place(new QLineEdit(w), "txtNewDatabaseName", 4080, 2600, 4500, 315);
    butBrowseDatabase = place(new QPushButton(QStringLiteral("..."), w), "butBrowseDatabase", 8640, 2600, 360, 315);
    labName = place(new QLabel(QStringLiteral("Logical name"), w), "labName", 2760, 3040, 1300, 285);
    txtName = place(new QLineEdit(w), "txtName", 4080, 3000, 3000, 315);
    labKind = place(new QLabel(QStringLiteral("The new database is an SQLite file."), w), "labKind", 2760, 3440, 6000,
                    285);
    // All four radio buttons of the wizard have the same parent, and Qt would treat them as one
    // exclusive set. The two button groups keep the storage choice and the fill choice independent
    // of each other.
    auto* storage = new QButtonGroup(this);
    storage->addButton(optExisting);
    storage->addButton(optNew);
    optExisting->setChecked(true);

    // Page 2: the table's name and whether to fill it.
    labTitle2 = place(new QLabel(QStringLiteral("Table name"), w), "labTitle2", 2400, 120, 6600, 300);
    labTableName = place(new QLabel(QStringLiteral("Enter the table name"), w), "labTableName", 2400, 600, 6600, 285);
    txtTableName = place(new QLineEdit(QStringLiteral("SearchReplaceTable"), w), "txtTableName", 2400, 920, 4000, 315);
    labFill = place(new QLabel(QStringLiteral("Do you want to fill this table with special HTML characters?"), w),
                    "labFill", 2400, 1500, 6600, 285);
    optSpecialCharacters =
        place(new QRadioButton(QStringLiteral("&Yes"), w), "optSpecialCharacters", 2520, 1860, 1500, 285);
    Option1 = place(new QRadioButton(QStringLiteral("N&o"), w), "Option1", 2520, 2180, 1500, 285);
    auto* fill = new QButtonGroup(this);
    fill->addButton(optSpecialCharacters);
    fill->addButton(Option1);
    Option1->setChecked(true);

    // Page 5: the characters.
    labTitle5 = place(new QLabel(QStringLiteral("Special HTML characters"), w), "labTitle5", 2400, 120, 6600, 300);
    labSelect = place(new QLabel(QStringLiteral("Select the characters you wish to include in the SearchReplace table "
                                                "below"),
                                 w),
                      "labSelect", 2400, 480, 6700, 285);
    ssCharacters = place(new platform::grid::SpreadGrid(w), "ssCharacters", 2400, 800, 6700, 3000);
    labNote = place(new QLabel(QStringLiteral("Note that ALL occurrences of the selected character are replaced by "
                                              "their Replacements!"),
                               w),
                    "labNote", 2400, 3880, 6700, 450);
    labNote->setWordWrap(true);
    const auto& characters = EntityCharacters();
    ssCharacters->setMaxCols(4);
    // One row per entry of EntityCharacters. Grid rows count from 1 and row 0 holds the headings,
    // so row r shows characters[r - 1].
    ssCharacters->setMaxRows(int(characters.size()));
    const QString headings[] = {QStringLiteral(" "), QStringLiteral("Target"), QStringLiteral("Replacement"),
                                QStringLiteral("_Target")};
    // The fourth column has width 0: it holds the bare character for FillTable, while the second
    // shows the form meant for reading. Removing the hidden column would leave FillTable without
    // the text to search for.
    const double widths[] = {2.5, 31.87, 11.37, 0};
    for (int col = 1; col <= 4; ++col) {
        ssCharacters->setCellText(col, 0, headings[col - 1]);
        ssCharacters->setColWidth(col, widths[col - 1]);
    }
    for (int row = 1; row <= int(characters.size()); ++row) {
        const EntityCharacter& c = characters[size_t(row - 1)];
        ssCharacters->setCellType(1, row, platform::grid::SpreadGrid::TypeCheckBox);
        for (int col = 2; col <= 4; ++col)
            ssCharacters->setCellType(col, row, platform::grid::SpreadGrid::TypeStaticText);
        ssCharacters->setCellText(2, row, c.Target());
        ssCharacters->setCellText(3, row, c.entity);
        ssCharacters->setCellText(4, row, c.character);
    }
    for (QLabel* heading : {labTitle1, labTitle2, labTitle5}) MakeHeading(heading);

    // The keys page1, page2 and page5 are compared as strings in Wizard1_NextClick and
    // Wizard1_PageShown, so a renamed page would silently lose its checks. Every control created
    // above is listed under the page it belongs to.
    DesignWizardPages(*Wizard1, QStringLiteral("ImageList2"),
                      {{QStringLiteral("page1"), QStringLiteral("Introduction"), QStringLiteral("wiz"), false, false,
                        {labTitle1, labIntro1, labIntro2, labStorage, optExisting, cmbExistingDatabases, optNew,
                         labFilename, txtNewDatabaseName, butBrowseDatabase, labName, txtName, labKind}},
                       {QStringLiteral("page2"), QStringLiteral("TableName"), QStringLiteral("(none)"), true, true,
                        {labTitle2, labTableName, txtTableName, labFill, optSpecialCharacters, Option1}},
                       {QStringLiteral("page5"), QStringLiteral("Special chars"), QStringLiteral("wiz"), true, true,
                        {labTitle5, labSelect, ssCharacters, labNote}}});

    // The clicked signal does not fire for setChecked, so the default choices made above trigger
    // no handler. The constructor calls optStorage_Click itself at the end, and page two gets its
    // state from Wizard1_PageShown.
    connect(optExisting, &QRadioButton::clicked, this, &frmWizardSearchReplaceTable::optStorage_Click);
    connect(optNew, &QRadioButton::clicked, this, &frmWizardSearchReplaceTable::optStorage_Click);
    connect(optSpecialCharacters, &QRadioButton::clicked, this, &frmWizardSearchReplaceTable::optFill_Click);
    connect(Option1, &QRadioButton::clicked, this, &frmWizardSearchReplaceTable::optFill_Click);
    connect(butBrowseDatabase, &QPushButton::clicked, this, &frmWizardSearchReplaceTable::butBrowseDatabase_Click);
    connect(Wizard1, &wizardframe::Wizard::NextClick, this, &frmWizardSearchReplaceTable::Wizard1_NextClick);
    connect(Wizard1, &wizardframe::Wizard::PageShown, this, &frmWizardSearchReplaceTable::Wizard1_PageShown);
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, &frmWizardSearchReplaceTable::Wizard1_FinishClick);
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, &frmWizardSearchReplaceTable::Wizard1_CancelClick);
    optStorage_Click();
}

frmWizardSearchReplaceTable::~frmWizardSearchReplaceTable() = default;

// The dialog lives only for this call and returns nothing. What was created is reported through
// the callbacks in host, which run before the window closes.
void frmWizardSearchReplaceTable::Start(SearchReplaceWizardHost host) {
    frmWizardSearchReplaceTable dlg(std::move(host), platform::ui::activeOwner());
    dlg.showModal();
}

void frmWizardSearchReplaceTable::Form_Load() {
    GlobalRoutines::ItemList list(cmbExistingDatabases);
    GlobalRoutines::FillDatabaseNames(list);
    // Sorting comes before the selection is cleared, so that the cleared selection is the final
    // state. With index -1 the current text is empty, which is what Wizard1_NextClick tests to
    // demand a choice.
    SortComboEntries(cmbExistingDatabases);
    // No database is chosen until the user chooses one.
    cmbExistingDatabases->setCurrentIndex(-1);
    platform::tryStep([&] { VellumUtility::PrepareForm(this); });
    modShared::SetSpreadColumnsValue(*ssCharacters, 0);
    platform::ui::RefuseCharacters(txtName, tree::NameCharacterList());
}

void frmWizardSearchReplaceTable::optStorage_Click() {
    const bool made = optNew->isChecked();
    butBrowseDatabase->setEnabled(made);
    txtNewDatabaseName->setEnabled(made);
    txtNewDatabaseName->setReadOnly(!made);
    setBoxColour(txtNewDatabaseName, false);
    txtName->setEnabled(made);
    txtName->setReadOnly(!made);
    setBoxColour(txtName, made);
}

// Next on page two leads to the character list, which is of use only when the table is to be
// filled. With "No" the user ends the wizard from this page with Finish.
void frmWizardSearchReplaceTable::optFill_Click() { Wizard1->setNextEnabled(optSpecialCharacters->isChecked()); }

void frmWizardSearchReplaceTable::butBrowseDatabase_Click() {
    const QString chosen = VellumUtility::SaveFileDialog(
        this, objApplicationSettings ? objApplicationSettings->LastFileDialogDir() : QString(),
        QStringLiteral("NewDatabase.db"), QStringLiteral("New database name"),
        QStringLiteral("SQLite databases (*.db;*.sqlite;*.sqlite3)|*.db;*.sqlite;*.sqlite3"));
    // Cancelling the dialog returns an empty name and leaves both boxes and the earlier
    // confirmation as they were.
    if (chosen.isEmpty()) return;
    const VellumFileName file(chosen);
    txtNewDatabaseName->setText(file.FullPath());
    // The dialog has asked before a file of that name is replaced.
    m_confirmedPath = file.FullPath();
    if (objApplicationSettings) objApplicationSettings->setLastFileDialogDir(file.Folder());
    txtName->setText(file.BaseName());
}

// Opens the chosen existing database, or returns null after telling the user why, so callers add
// no message of their own. Wizard1_NextClick, TableExistsInDatabase and Complete each open a
// separate connection through it, which means that the row and file are checked afresh every time.
// With nothing selected the id is 0.
std::unique_ptr<ContentDatabase> frmWizardSearchReplaceTable::GetDatabase() {
    auto& project = *GlobalRoutines::objProject();
    const auto row = FindDatabaseRow(project, cmbExistingDatabases->currentData().toInt());
    if (!row || (row->type == 0 && !VellumUtility::FileExists(GetDatabaseFilename(row->filename, project)))) {
        warn(QStringLiteral("This database cannot be found."));
        return nullptr;
    }
    // Only file databases can be the project file, so ODBC rows skip this test. It runs before the
    // open, and the project's own file is therefore never opened for writing here.
    if (row->type == 0 && sameFile(GetDatabaseFilename(row->filename, project), project.ProjectFile().FullPath())) {
        warn(QStringLiteral("This database is the open project's own file: the table cannot be placed in it. Choose "
                            "another database."));
        return nullptr;
    }
    try {
        // The third argument is set because MakeTable and FillTable write through this connection.
        // The SQL wizard leaves it out for its read-only connections.
        return ContentDatabase::Open(*row, project, true);
    } catch (...) {
        warn(QStringLiteral("An error occurred while opening the database.\r\n") + describe(std::current_exception()));
        return nullptr;
    }
}

// There are three outcomes: true when the table exists, false with failed cleared when it does
// not, and false with failed set when this could not be found out. In the last case the user has
// already been told, so callers just stop. A caller that passes no pointer cannot tell the last
// two apart.
bool frmWizardSearchReplaceTable::TableExistsInDatabase(bool* failed) {
    if (failed) *failed = false;
    const auto db = GetDatabase();
    if (!db) {
        if (failed) *failed = true;
        return false;
    }
    try {
        const bool exists = db->HasTable(txtTableName->text());
        db->Close();
        return exists;
    } catch (...) {
        warn(QStringLiteral("An error occurred while opening the database.\r\n") + describe(std::current_exception()));
        if (failed) *failed = true;
        return false;
    }
}

// Returns the reason for refusing the new file's path, or an empty string when the path may be
// used. It is asked when page one is left and once more directly before the file is made.
QString frmWizardSearchReplaceTable::NewPathRefused() const {
    const QString path = txtNewDatabaseName->text();
    auto& project = *GlobalRoutines::objProject();
    if (sameFile(path, project.ProjectFile().FullPath()))
        return QStringLiteral("This file is the project file. Choose another file for the new database.");
    const auto rs = project.DatabasesScan();
    // The loop starts with MoveFirst, so it is entered only when the scan has rows.
    if (!modShared::IsRecordsetEmpty(*rs))
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            // Rows of a type other than 0 are ODBC sources and have no file that could collide
            // with the new one.
            if (rs->Fields(QStringLiteral("Type")).AsLong() != 0) continue;
            const QString file = GetDatabaseFilename(rs->Fields(QStringLiteral("Filename")).Value().toString(), project);
            if (sameFile(path, file))
                return QStringLiteral("This file is already the content database ") +
                       rs->Fields(QStringLiteral("Name")).Value().toString() +
                       QStringLiteral(" of the project. Choose another file for the new database.");
        }
    return {};
}

// Setting args.Cancel keeps the current page. On page one the order matters: empty boxes are
// reported first, so the duplicate check and the path check always have something to work on.
void frmWizardSearchReplaceTable::Wizard1_NextClick(wizardframe::NextClickArgs& args) {
    if (args.CurrentPage == QLatin1String("page1")) {
        if (optNew->isChecked()) {
            if (txtName->text().isEmpty() || txtNewDatabaseName->text().isEmpty()) {
                inform(QStringLiteral("Select a new database first."));
                args.Cancel = true;
                return;
            }
            if (tree::NameIsDuplicate(*GlobalRoutines::objProject()->DatabasesScan(), txtName->text(), QString())) {
                warn(QStringLiteral("A database with this name already exists in the project."));
                args.Cancel = true;
                return;
            }
            const QString refused = NewPathRefused();
            if (!refused.isEmpty()) {
                warn(refused);
                args.Cancel = true;
            }
        } else if (cmbExistingDatabases->currentText().isEmpty()) {
            inform(QStringLiteral("Select a database first."));
            args.Cancel = true;
        } else if (!GetDatabase()) {
            args.Cancel = true;
        }
        return;
    }
    // A new database cannot hold the table yet, so only an existing one is searched for the name.
    if (args.CurrentPage == QLatin1String("page2") && optExisting->isChecked()) {
        bool failed = false;
        if (TableExistsInDatabase(&failed)) {
            warn(QStringLiteral("A table with this name already exists in this database."));
            args.Cancel = true;
        } else if (failed) {
            args.Cancel = true;
        }
    }
}

void frmWizardSearchReplaceTable::Wizard1_PageShown(wizardframe::PageShownArgs& args) {
    // Next leads to the characters only while they are to be written, on every showing.
    if (args.CurrentPage == QLatin1String("page2")) optFill_Click();
}

void frmWizardSearchReplaceTable::Wizard1_FinishClick() {
    // Checked again although Next did so on page two: with "No" chosen the wizard finishes from
    // that page without Next. Each return before the last line leaves the wizard open with the
    // user's input intact.
    if (optExisting->isChecked()) {
        bool failed = false;
        if (TableExistsInDatabase(&failed)) {
            warn(QStringLiteral("A table with this name already exists in the database."));
            return;
        }
        if (failed) return;
    }
    if (txtTableName->text().isEmpty()) {
        inform(QStringLiteral("Enter the name of the table."));
        return;
    }
    // Complete returns false after showing its own message or when the user declines to replace a
    // file. The window then stays open for another attempt.
    if (Complete()) unload(QDialog::Accepted);
}

void frmWizardSearchReplaceTable::Wizard1_CancelClick() { unload(QDialog::Rejected); }

void frmWizardSearchReplaceTable::Wizard1_HelpClick() { modShared::ShowHelp(kHelpContext, this); }

// Hands the error text back and shows nothing itself. CompleteInNewDatabase can then close the
// connection and delete the temporary file before its message box holds up the code.
bool frmWizardSearchReplaceTable::MakeTable(ContentDatabase& db, QString& description) {
    try {
        MakeSearchReplaceTable(db, txtTableName->text());
        return true;
    } catch (...) {
        description = describe(std::current_exception());
        return false;
    }
}

// Collects the ticked rows and writes them in one call. A failure is reported but not passed on:
// the table exists by then, so the wizard still completes with the table as the failed write left
// it.
void frmWizardSearchReplaceTable::FillTable(ContentDatabase& db) {
    std::vector<std::pair<QString, QString>> pairs;
    for (int row = 1; row <= ssCharacters->MaxRows(); ++row) {
        // Value() takes no position and reads the cell chosen by setCol and setRow, so both have
        // to be set for every row. A ticked box reads "1".
        ssCharacters->setCol(1);
        ssCharacters->setRow(row);
        if (ssCharacters->Value() != QLatin1String("1")) continue;
        // The character to search for comes first and its replacement second, so the hidden column
        // 4 is read before column 3. Swapping them would turn the replacements round.
        pairs.emplace_back(ssCharacters->cellText(4, row), ssCharacters->cellText(3, row));
    }
    try {
        FillSearchReplaceTable(db, txtTableName->text(), pairs);
    } catch (...) {
        warn(QStringLiteral("An error occurred while filling the table with special characters.\r\n") +
             describe(std::current_exception()));
    }
}

// Does the work behind Finish and returns true only when the window may close. Exceptions from
// either branch end here in a message, so none escapes into the wizard's signal.
bool frmWizardSearchReplaceTable::Complete() {
    try {
        if (optNew->isChecked()) return CompleteInNewDatabase();
        const auto db = GetDatabase();
        if (!db) return false;
        QString description;
        if (!MakeTable(*db, description)) {
            warn(QStringLiteral("The table cannot be created.\r\n") + description);
            return false;
        }
        if (optSpecialCharacters->isChecked()) FillTable(*db);
        // The connection is closed before the host is told, so the host can open the database
        // without this one still in use. The callbacks are optional and are tested before each
        // call.
        db->Close();
        const auto row = FindDatabaseRow(*GlobalRoutines::objProject(), cmbExistingDatabases->currentData().toInt());
        if (row && m_host.showDatabase) m_host.showDatabase(*row);
        return true;
    } catch (...) {
        warn(QStringLiteral("An error occurred while creating the table or database.\r\n") +
             describe(std::current_exception()));
        return false;
    }
}

// The order is fixed: refuse or confirm the path, build the database under a temporary name, close
// it, rename it, and only then register it with the host. Until the rename nothing but the
// temporary file is written, and each failure on the way removes that file again.
bool frmWizardSearchReplaceTable::CompleteInNewDatabase() {
    auto& project = *GlobalRoutines::objProject();
    const QString path = QFileInfo(txtNewDatabaseName->text()).absoluteFilePath();
    const QString refused = NewPathRefused();
    if (!refused.isEmpty()) {
        warn(refused);
        return false;
    }
    // The question is asked only when the file exists and was not already confirmed in the file
    // dialog. Having picked a.db there and then typed the name of an existing b.db, the user is
    // asked about b.db. Any answer but Yes ends the attempt.
    if (QFileInfo::exists(path) && !sameFile(path, m_confirmedPath) &&
        platform::ui::MsgBox(QStringLiteral("The file ") + path +
                                 QStringLiteral(" already exists. Do you want to replace it with the new database?"),
                             mb::Question | mb::YesNo, platform::ui::ProductTitle()) != platform::ui::Yes)
        return false;

    // The database is made beside the target and takes its place only once its table stands,
    // so that after a failure a file that was there stays as it was.
    const QString temporary = temporaryBeside(path);
    try {
        // Created and closed at once, so that the file can be reopened below through
        // ContentDatabase, the type MakeTable and FillTable work on.
        dao::Engine().CreateDatabase(temporary)->Close();
    } catch (...) {
        removeDatabaseFile(temporary);
        warn(QStringLiteral("The database cannot be created.\r\n") + describe(std::current_exception()));
        return false;
    }
    // A row made up for the open alone: it points at the temporary file and is never stored in the
    // project, which gets the final path later.
    DatabaseRow row;
    row.filename = temporary;
    try {
        auto db = ContentDatabase::Open(row, project, true);
        QString description;
        if (!MakeTable(*db, description)) {
            // The connection is closed before the file is deleted, since an open file cannot be
            // removed on every platform and SQLite may still keep companion files beside it.
            db->Close();
            removeDatabaseFile(temporary);
            warn(QStringLiteral("The table cannot be created.\r\n") + description);
            return false;
        }
        if (optSpecialCharacters->isChecked()) FillTable(*db);
        // Closing has to precede the rename: SQLite finishes its work on the file here, and any
        // companion file still in use would carry the temporary name and not follow the database
        // to its new one.
        db->Close();
    } catch (...) {
        removeDatabaseFile(temporary);
        warn(QStringLiteral("The database cannot be created.\r\n") + describe(std::current_exception()));
        return false;
    }
    // Put in place in one step: the old file, if any, goes only now (a journal of it first, so
    // that it is never played into the new one).
    for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(path + QString::fromLatin1(suffix));
    std::error_code failed;
    // Replaces an existing file at the target. This overload reports failure through the error
    // code and does not throw, so the temporary file can be removed and the path named in the
    // message.
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(path).toStdString(), failed);
    if (failed) {
        removeDatabaseFile(temporary);
        warn(QStringLiteral("The database cannot be created.\r\nThe file ") + path +
             QStringLiteral(" cannot be written."));
        return false;
    }
    // Called last, with the file already complete under its final name, so the project never
    // receives an entry for a database that failed to be made.
    if (m_host.addDatabase) m_host.addDatabase(txtName->text(), path);
    return true;
}

}  // namespace databases
