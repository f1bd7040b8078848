/*
 * Lets the user write an SQL statement beside a tree of one database's tables, queries and fields,
 * run it as a test and hand its text back to the caller. Loading lists the project's databases and
 * selects the first; a selection opens a connection just long enough to fill the tree. A test
 * opens its own connection from the remembered database id and gives it away to the data control
 * behind the grid, so listing and testing share nothing but that id. The grid and the message box
 * occupy one rectangle and take turns being visible. Insert alone fills the result, so closing the
 * window otherwise yields an empty string.
 */
#include "databases/frmWizardSQL.h"

#include "databases/DatabaseTree.h"
#include "databases/WizardParts.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "editorcontrol/CSpan.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/grid/DaoRecordSource.h"
#include "platform/grid/DataControl.h"
#include "platform/grid/DataGridBinding.h"
#include "platform/grid/OdbcRecordSource.h"
#include "platform/grid/DataBoundGrid.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/ItemList.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

#include <QComboBox>
#include <QHash>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

// Q_INIT_RESOURCE cannot be expanded inside a namespace, which is why this function stands before
// namespace databases opens. The constructor calls it before it loads the tree's pictures from the
// :/databasewizards/ paths, which do not resolve until the resource is registered.
static void initDatabaseWizardPictures() { Q_INIT_RESOURCE(databasewizards); }

namespace databases {

namespace {

using platform::Error;
using platform::ui::Twips;
namespace mb = platform::ui::mb;

constexpr int kHelpContext = 195;
constexpr int kBracketHintError = 3024;
// In twips, 1440 to the inch, like the positions given to place(): at 96 dots per inch one pixel
// is 15 twips, so the window is 640 by 460 pixels.
constexpr int kWidth = 9600, kHeight = 6900;

// Blue, as the keyword sets' colour value (red in the lowest byte).
constexpr std::uint32_t kBlue = 0xff0000;

}  // namespace

frmWizardSQL::frmWizardSQL(QWidget* parent) : Form(parent) {
    initDatabaseWizardPictures();
    MakeWizardWindow(*this, "frmWizardSQL", QStringLiteral("SQL Wizard"), kWidth, kHeight);

    imlMain = new commoncontrols::ImageList(this);
    imlMain->setObjectName(QStringLiteral("imlMain"));
    // These keys are the image names that cmbDatabases_Click and FillFields give their tree nodes,
    // and also the names of the picture files. A renamed key has to change in all of these places.
    for (const char* key : {"table", "query", "field"})
        imlMain->AddFromFile(QString::fromLatin1(key), QStringLiteral(":/databasewizards/%1.svg").arg(QString::fromLatin1(key)));

    auto* header = place(new QFrame(this), "picHeader", 0, 0, kWidth, 780);
    header->setAutoFillBackground(true);
    QPalette p = header->palette();
    p.setColor(QPalette::Window, Qt::white);
    header->setPalette(p);
    labTitle = place(new QLabel(QStringLiteral("SQL Wizard"), header), "labTitle", 240, 90, 6000, 300);
    MakeHeading(labTitle);
    labText = place(new QLabel(QStringLiteral("Create and test your SQL queries. When finished, press Insert and the "
                                              "query will be insterted in your code."),
                               header),
                    "labText", 240, 390, 9000, 330);
    labDatabase = place(new QLabel(QStringLiteral("Database"), this), "labDatabase", 120, 930, 1000, 285);
    cmbDatabases = place(new QComboBox(this), "cmbDatabases", 1140, 900, 2400, 315);
    tvwDatabase = place(new commoncontrols::TreeView(this), "tvwDatabase", 120, 1320, 3420, 2900);
    tvwDatabase->setImageList(imlMain);
    tvwDatabase->setToolTip(QStringLiteral("Double click to insert name (+CTRL for added comma)"));
    labSQL = place(new QLabel(QStringLiteral("SQL expression"), this), "labSQL", 3660, 930, 3000, 285);
    reSQL = place(new quilltext::CQuilltextCtrl(this), "reSQL", 3660, 1320, 5820, 2900);
    butTest = place(new QPushButton(QStringLiteral("&Test"), this), "butTest", 3660, 4290, 1100, 345);
    butTest->setEnabled(false);
    grpSQL = place(new QFrame(this), "grpSQL", 120, 4740, 9360, 1500);
    grpSQL->setFrameShape(QFrame::Panel);
    grpSQL->setFrameShadow(QFrame::Sunken);
    // Made without place(): resizeEvent gives the grid its size from the frame around it.
    dbSQL = new platform::grid::DataBoundGrid(grpSQL);
    dbSQL->setObjectName(QStringLiteral("dbSQL"));
    dcTable = new platform::grid::DataControl(this);
    dcTable->setObjectName(QStringLiteral("dcTable"));
    dbSQLBinding = new platform::grid::DataGridBinding(*dbSQL, *dcTable, this);
    // Has the same rectangle as grpSQL and starts hidden. showFailure swaps it in for the grid,
    // and the next test that does not fail swaps it out again.
    rtxtMessages = place(new platform::richtext::RichTextBox(this), "rtxtMessages", 120, 4740, 9360, 1500);
    rtxtMessages->setReadOnly(true);
    rtxtMessages->setVisible(false);
    butOK = place(new QPushButton(QStringLiteral("&Insert"), this), "butOK", 5940, 6360, 1100, 345);
    butCancel = place(new QPushButton(QStringLiteral("Cancel"), this), "butCancel", 7140, 6360, 1100, 345);
    butHelp = place(new QPushButton(QStringLiteral("&Help"), this), "butHelp", 8340, 6360, 1100, 345);
    // A QPushButton in a dialog is an auto-default button unless told otherwise, and Enter could
    // then press it. With this off, Enter does not trigger Insert or Cancel by accident.
    for (QPushButton* b : {butTest, butOK, butCancel, butHelp}) b->setAutoDefault(false);

    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // Form_Load has to call the handler itself for the first database.
    connect(cmbDatabases, qOverload<int>(&QComboBox::activated), this, &frmWizardSQL::cmbDatabases_Click);
    connect(tvwDatabase, &commoncontrols::TreeView::DblClick, this, &frmWizardSQL::tvwDatabase_DblClick);
    connect(butTest, &QPushButton::clicked, this, &frmWizardSQL::butTest_Click);
    connect(butOK, &QPushButton::clicked, this, &frmWizardSQL::butOK_Click);
    connect(butCancel, &QPushButton::clicked, this, &frmWizardSQL::butCancel_Click);
    connect(butHelp, &QPushButton::clicked, this, &frmWizardSQL::butHelp_Click);
    PreviewKeys(
        *this,
        [this](int keyCode, int) {
            if (keyCode == platform::ui::vbKey::F1) {
                butHelp_Click();
                return true;
            }
            // Ctrl only sets the flag and falls through to return false, unlike F1 and Escape,
            // which are answered here and return true. The second function clears the flag on
            // release, so tvwDatabase_DblClick adds the comma only while the key is down.
            if (keyCode == platform::ui::vbKey::Control) m_comma = true;
            if (keyCode == platform::ui::vbKey::Escape) {
                butCancel_Click();
                return true;
            }
            return false;
        },
        [this](int keyCode) {
            if (keyCode == platform::ui::vbKey::Control) m_comma = false;
        });
}

// The data control may still hold the connection of the last test. It is closed here, before
// QObject deletes the child objects, while the grid and its binding still exist.
frmWizardSQL::~frmWizardSQL() { dcTable->close(); }

QString frmWizardSQL::Start() {
    frmWizardSQL dlg(platform::ui::activeOwner());
    try {
        // Loading is forced inside the try block so that an exception from Form_Load, such as an
        // unreadable sql.txt, ends in a message and an empty result before anything is shown.
        dlg.ensureLoaded();
    } catch (...) {
        // The window does not open when its keyword file cannot be read.
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
        return {};
    }
    dlg.showModal();
    return dlg.m_result;
}

void frmWizardSQL::Form_Load() {
    platform::tryStep([&] { vellumkit::VellumUtility::PrepareForm(this); });
    GlobalRoutines::ItemList list(cmbDatabases);
    GlobalRoutines::FillDatabaseNames(list);
    if (cmbDatabases->count() > 0) {
        cmbDatabases->setCurrentIndex(0);
        cmbDatabases_Click();
    } else {
        cmbDatabases->setCurrentIndex(-1);
    }
    reSQL->setText(QStringLiteral("SELECT * FROM ;"));
    const std::shared_ptr<quilltext::CSpan> span = reSQL->GetDefaultSpan();
    span->setEndDelimiter(QString());
    span->setStartDelimiter(QString());
    const auto sqlSet = span->CreateKeywordSet();
    const auto templateSet = span->CreateKeywordSet();
    // The template is set up completely before ReadFromFile receives it. The settings of sqlSet
    // follow after the read and differ from the template in one value: its text is bold.
    templateSet->setKeywordDescriptions(false);
    templateSet->setMatchCase(false);
    templateSet->setTextBold(false);
    templateSet->setTextColor(kBlue);
    templateSet->setTextItalic(false);
    templateSet->setTextUnderline(false);
    templateSet->setCompletion(false);
    templateSet->setHyperlinked(false);
    // A file that cannot be read ends the load: the window does not open.
    sqlSet->ReadFromFile(platform::Paths::ProgramFolder() + QStringLiteral("/sql.txt"), *templateSet);
    sqlSet->setCompletion(false);
    sqlSet->setKeywordDescriptions(false);
    sqlSet->setTextBold(true);
    sqlSet->setTextColor(kBlue);
    sqlSet->setTextItalic(false);
    sqlSet->setTextUnderline(false);
}

void frmWizardSQL::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    platform::tryStep([&] {
        // Leaves 60 twips, 4 pixels at 96 dots per inch, for the sunken border. With the frame's
        // designed size of 9360 by 1500 the grid becomes 9300 by 1440.
        Twips::setGeometryTwips(dbSQL, 0, 0, Twips::width(grpSQL) - 60, Twips::height(grpSQL) - 60);
    });
}

// Row type 0 is a database file and any other type an ODBC source, for which no file is looked up.
// bIsODBC is written only once the open is about to be tried, so the caller must initialise it. A
// missing row gives null without a message, a missing file gives null after one, and a failure of
// the open itself reaches the caller as an exception.
std::unique_ptr<ContentDatabase> frmWizardSQL::OpenContentDatabase(std::int32_t id, bool& bIsODBC) {
    auto& project = *GlobalRoutines::objProject();
    const auto row = FindDatabaseRow(project, id);
    if (!row) return nullptr;
    if (row->type == 0 && !vellumkit::VellumUtility::FileExists(GetDatabaseFilename(row->filename, project))) {
        platform::ui::MsgBox(QStringLiteral("The database cannot be found."), mb::Exclamation, platform::ui::ProductTitle());
        return nullptr;
    }
    bIsODBC = row->type != 0;
    return ContentDatabase::Open(*row, project);
}

void frmWizardSQL::FillFields(commoncontrols::Node& node, const QString& tableOrQuery, const QStringList* known) {
    QStringList fields;
    // Without a known list the fields are read through m_listing, so this may be called only while
    // cmbDatabases_Click holds that connection open. If the read fails, the node simply stays
    // without children.
    if (known) fields = *known;
    else if (!platform::tryStep([&] { fields = m_listing->Fields(tableOrQuery); })) return;
    for (const QString& field : fields)
        platform::tryStep([&] {
            // A field's key is its parent's key with the field name appended: for database 3,
            // table Orders and field Total it is "tbId=3OrdersTotal". Each addition is a step of
            // its own, so one that fails does not cost the remaining fields.
            tvwDatabase->Add(&node, commoncontrols::tvwChild, node.Key() + field, field, QStringLiteral("field"));
        });
}

void frmWizardSQL::cmbDatabases_Click() {
    if (cmbDatabases->currentIndex() < 0) {
        butTest->setEnabled(false);
        return;
    }
    try {
        m_databaseId = cmbDatabases->currentData().toInt();
        bool odbc = false;
        m_listing = OpenContentDatabase(m_databaseId, odbc);
        // Drawn once filled: a tree of thousands of nodes is not laid out node by node.
        tvwDatabase->SetRedraw(false);
        tvwDatabase->Clear();
        if (!m_listing)
            throw Error(platform::err::FileNotFound, QStringLiteral("frmWizardSQL"), QStringLiteral("No database."));
        const TableNames names = m_listing->Tables();
        // The fields of an SQLite file's tables in one read of its catalogue, not one per table.
        QHash<QString, QStringList> known;
        // Only a file database offers this catalogue. If reading it fails partway, the tables
        // gathered so far are kept and FillFields reads the others one by one.
        if (!m_listing->isOdbc())
            platform::tryStep([&] {
                for (const auto& t : m_listing->file()->TableDefs()) {
                    QStringList fields;
                    for (const auto& f : t->Fields()) fields << f->Name();
                    known.insert(t->Name(), fields);
                }
            });
        const QString prefix = QStringLiteral("tbId=") + QString::number(m_databaseId);
        const auto add = [&](const QString& name, const char* image, int tag) {
            auto node = tvwDatabase->Add(QString(), commoncontrols::tvwLast, prefix + name, name, QString::fromLatin1(image));
            node->setTag(tag);
            // Only tables (tag 0) are looked up in known, so a query never takes over the fields
            // of a table with the same name. The pointer passed on leads into known, which must
            // therefore not change while nodes are being added.
            const auto it = tag == 0 ? known.constFind(name) : known.constEnd();
            FillFields(*node, name, it != known.constEnd() ? &*it : nullptr);
        };
        for (const QString& t : names.tables) add(t, "table", 0);
        for (const QString& q : names.queries) add(q, "query", 1);
        // The listing connection is given up as soon as the tree is filled. butTest_Click opens
        // another one from m_databaseId.
        m_listing->Close();
        m_listing.reset();
        tvwDatabase->SetRedraw(true);
        butTest->setEnabled(true);
    } catch (...) {
        // Drawing has to be switched on again on this path too, or the tree would stay frozen
        // after a failure. It is emptied first so that no half-filled list appears, and Test is
        // disabled along with it.
        m_listing.reset();
        tvwDatabase->Clear();
        tvwDatabase->SetRedraw(true);
        butTest->setEnabled(false);
    }
}

void frmWizardSQL::tvwDatabase_DblClick() {
    commoncontrols::Node* node = tvwDatabase->SelectedItem();
    if (!node) return;
    // Setting the selected text replaces the editor's selection, or inserts at the caret when
    // nothing is selected. With Ctrl held, a double click on Total inserts "Total, ".
    reSQL->setSelText(node->Text() + (m_comma ? QStringLiteral(", ") : QString()));
}

void frmWizardSQL::showFailure(int number, const QString& description) {
    rtxtMessages->setGeometry(grpSQL->geometry());
    QString text = description;
    if (number == kBracketHintError)
        text += QStringLiteral("\r\nIf you use the SQL table owner prefix e.g. dbo.MyTable, you must place brackets "
                               "around it: [dbo.MyTable]");
    rtxtMessages->setText(text);
    grpSQL->setVisible(false);
    rtxtMessages->setVisible(true);
}

void frmWizardSQL::butTest_Click() {
    try {
        auto& project = *GlobalRoutines::objProject();
        const auto row = FindDatabaseRow(project, m_databaseId);
        if (!row)
            throw Error(platform::err::FileNotFound, QStringLiteral("frmWizardSQL"),
                        QStringLiteral("The database no longer exists in this project."));
        const QString sql = reSQL->Text();
        // The previous test's rows and connection are released before the new statement is run, so
        // a failure or a missing file leaves an empty grid and not the old rows.
        dcTable->close();
        const QString path = row->type == 0 ? GetDatabaseFilename(row->filename, project) : QString();
        if (row->type == 0 && !vellumkit::VellumUtility::FileExists(path)) {
            platform::ui::MsgBox(QStringLiteral("The database ") + path + QStringLiteral(" cannot be found"),
                                 mb::Exclamation, platform::ui::ProductTitle());
        } else {
            // The statement runs on a read-only connection: a test never changes the data.
            auto db = ContentDatabase::Open(*row, project);
            db->masked([&] {
                if (db->isOdbc()) {
                    dcTable->DatabaseName.clear();
                    dcTable->Options = dao::dbSeeChanges;
                    // takeOdbc moves the connection out of db, which is destroyed at the end of
                    // this block while the grid goes on fetching rows. The record source has to
                    // own the connection for that reason.
                    dcTable->setSource(platform::grid::OdbcRecordSource::ForStatement(db->takeOdbc(), sql), true);
                } else {
                    // The recordset is opened while db still owns the file. Only afterwards does
                    // takeFile hand the file to the record source, which keeps it open for as long
                    // as the rows are shown.
                    auto rs = db->file()->OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
                    dcTable->setSource(std::make_unique<platform::grid::DaoRecordSource>(rs, db->takeFile()), true);
                }
            });
        }
        // Reached after a missing file as well: the control is closed by then, so the grid is
        // bound to nothing and appears empty.
        dbSQLBinding->Rebind();
        rtxtMessages->setVisible(false);
        grpSQL->setVisible(true);
    } catch (...) {
        const Error e = platform::errorFromException(std::current_exception());
        // The exception is turned into an Error first, then the control is closed and the grid
        // rebound, so that no partly opened source stays behind the message.
        dcTable->close();
        dbSQLBinding->Rebind();
        showFailure(e.number(), e.description());
    }
}

void frmWizardSQL::butOK_Click() {
    m_result = reSQL->Text();
    unload(QDialog::Accepted);
}

void frmWizardSQL::butCancel_Click() {
    m_result.clear();
    unload(QDialog::Rejected);
}

void frmWizardSQL::butHelp_Click() { modShared::ShowHelp(kHelpContext, this); }

}  // namespace databases
