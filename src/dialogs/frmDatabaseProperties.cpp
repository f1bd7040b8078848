/*
 * Edits one row of the project's Databases recordset, which describes either a Microsoft Access
 * file or an ODBC data source. SetProperties checks that the row exists, runs the window modally
 * and puts the cursor back on the row afterwards. Form_Load keeps what it read in m_asRead, and on
 * OK ProcessChanges passes that snapshot with the new entries to ApplyDatabaseChanges. The two
 * radio buttons choose the type, and SetPanel shows the matching source box. The name that was
 * applied is the result; it is empty when the row is missing or loading fails.
 */
#include "dialogs/frmDatabaseProperties.h"

#include "mainwindow/MainImages.h"
#include "mainwindow/TransPicOCX.h"
#include "mainwindow/frmImportantNotice.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "store/classODBCConnection.h"
#include "store/modShared.h"
#include "tree/NameRule.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace MIF = MiscInterfaceFunctions;
using platform::ui::Twips;
using namespace platform::ui;

namespace {
// Call it from a catch block only; it describes the exception being handled at that moment.
QString describeCurrent() { return platform::errorFromException(std::current_exception()).description(); }
}  // namespace

frmDatabaseProperties::frmDatabaseProperties(QWidget* owner)
    : PropertyForm("frmDatabaseProperties", QStringLiteral("Database Properties"), kHelpContext, 6615, 6135, owner) {
    imlMain = new commoncontrols::ImageList(this);
    imlMain->setObjectName(QStringLiteral("imlMain"));
    mainwindow::MainImages::Fill(*imlMain);

    tabDatabase = named(new QTabWidget(this), "tabDatabase");
    Twips::setGeometryTwips(tabDatabase, 90, 90, 6435, 5385);
    auto* general = new QWidget;
    tabDatabase->addTab(general, QStringLiteral("&General"));
    // The tab's page starts below its caption; the places below are the window's.
    const double pageTop = 90 + Twips::fromPxY(tabDatabase->tabBar()->sizeHint().height(), this);
    // Turns window coordinates into page coordinates by taking off the tab's left edge and the
    // page's top. With a tab bar 300 twips high, pageTop is 390, so a control given at 165, 570
    // lands at 75, 180 on the page. It suits direct children of the page only; controls inside
    // fraDatabase are placed relative to the frame.
    auto place = [pageTop](QWidget* w, int x, int y, int width, int height) {
        Twips::setGeometryTwips(w, x - 90, int(y - pageTop), width, height);
    };

    auto* labName = named(new QLabel(QStringLiteral("Name"), general), "labName");
    place(labName, 165, 570, 600, 255);
    txtDatabaseName = named(new QLineEdit(general), "txtDatabaseName");
    setNameBox(txtDatabaseName);
    place(txtDatabaseName, 810, 540, 5445, 315);
    platform::ui::RefuseCharacters(txtDatabaseName, tree::NameCharacterList());
    // The leading blanks in the caption leave room for the picture, which is laid over the button
    // from 1020 to 1260 while the button itself starts at 780.
    optDatabaseTypeAccess = named(new QRadioButton(QStringLiteral("      &Microsoft Access"), general), "optDatabaseType0");
    place(optDatabaseTypeAccess, 780, 1020, 3000, 255);
    // Gives the pair a choice from the start. Both buttons share one parent, so Qt unchecks one
    // when the other is checked.
    optDatabaseTypeAccess->setChecked(true);
    optDatabaseTypeODBC = named(new QRadioButton(QStringLiteral("      O&DBC"), general), "optDatabaseType1");
    place(optDatabaseTypeODBC, 780, 1410, 3000, 255);
    picJet = named(new TransPicOCX(general), "picJet");
    place(picJet, 1020, 1005, 240, 240);
    picJet->setTransPicture(imlMain->Picture(QStringLiteral("accessdatabase")).toImage());
    picODBC = named(new TransPicOCX(general), "picODBC");
    place(picODBC, 1020, 1395, 240, 240);
    picODBC->setTransPicture(imlMain->Picture(QStringLiteral("odbcdatabase")).toImage());

    fraDatabase = named(new QFrame(general), "fraDatabase");
    fraDatabase->setFrameShape(QFrame::StyledPanel);
    place(fraDatabase, 165, 1755, 6105, 1755);
    labType = named(new QLabel(QStringLiteral("Database"), fraDatabase), "labType");
    Twips::setGeometryTwips(labType, 120, 390, 1300, 255);
    txtDatabase = named(new QLineEdit(fraDatabase), "txtDatabase");
    Twips::setGeometryTwips(txtDatabase, 1530, 360, 3885, 315);
    // Lies on exactly the same spot as txtDatabase; SetPanel keeps just one of the two visible.
    txtDSN = named(new QLineEdit(fraDatabase), "txtDSN");
    Twips::setGeometryTwips(txtDSN, 1530, 360, 3885, 315);
    txtDSN->setVisible(false);
    butBrowse = named(new QPushButton(QStringLiteral("..."), fraDatabase), "butBrowse");
    Twips::setGeometryTwips(butBrowse, 5490, 360, 360, 330);
    auto* labUID = named(new QLabel(QStringLiteral("Login name"), fraDatabase), "labUID");
    Twips::setGeometryTwips(labUID, 120, 780, 1300, 255);
    txtUID = named(new QLineEdit(fraDatabase), "txtUID");
    Twips::setGeometryTwips(txtUID, 1530, 750, 4305, 315);
    auto* labPassword = named(new QLabel(QStringLiteral("Password"), fraDatabase), "labPassword");
    Twips::setGeometryTwips(labPassword, 120, 1170, 1300, 255);
    txtPassword = named(new QLineEdit(fraDatabase), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    Twips::setGeometryTwips(txtPassword, 1530, 1140, 4305, 315);

    auto* labComments = named(new QLabel(QStringLiteral("Comments"), general), "labComments");
    place(labComments, 150, 3660, 2000, 255);
    txtComments = named(new QPlainTextEdit(general), "txtComments");
    place(txtComments, 150, 3930, 6105, 1260);

    createButtons(2685, 5610, 1245, 60);

    connect(optDatabaseTypeAccess, &QRadioButton::clicked, this, [this] { SetPanel(0); });
    // Goes through chooseODBC so that a user's click can bring up the notice. Because clicked
    // isn't emitted by setChecked, loading an ODBC row doesn't trigger it.
    connect(optDatabaseTypeODBC, &QRadioButton::clicked, this, [this] { chooseODBC(); });
    connect(picJet, &TransPicOCX::Click, this, [this] {
        // Checking the button in code emits no clicked signal, so the panel is switched by hand.
        optDatabaseTypeAccess->setChecked(true);
        SetPanel(0);
    });
    connect(picODBC, &TransPicOCX::Click, this, [this] {
        optDatabaseTypeODBC->setChecked(true);
        chooseODBC();
    });
    connect(butBrowse, &QPushButton::clicked, this, [this] { butBrowse_Click(); });
    connect(butOK, &QPushButton::clicked, this, [this] {
        // When the changes are refused the window stays open; m_storedName is set only when
        // ProcessChanges succeeds.
        if (ProcessChanges()) finish(m_storedName);
    });
}

// Only notes the id; the row itself is read in Form_Load.
frmDatabaseProperties::frmDatabaseProperties(std::int32_t lDatabaseId, QWidget* owner) : frmDatabaseProperties(owner) {
    m_id = lDatabaseId;
}

frmDatabaseProperties::~frmDatabaseProperties() = default;

QString frmDatabaseProperties::SetProperties(std::int32_t lDatabaseId, bool bAddNew) {
    // A new database arrives committed by its command and opens like any other.
    Q_UNUSED(bAddNew);
    dao::Recordset& rs = *GlobalRoutines::objProject()->Databases();
    // Checked before a window is built, so a missing row gives one message and an empty result.
    if (!MIF::SeekExistingRecord(rs, lDatabaseId, false)) {
        MsgBox(QStringLiteral("This object cannot be found"), mb::Exclamation, ProductTitle());
        return {};
    }
    QString result;
    {
        // The inner block destroys the window before the cursor is moved and events are processed,
        // so the result is copied out first.
        frmDatabaseProperties dialog(lDatabaseId, activeOwner());
        dialog.showModal();
        result = dialog.result();
    }
    // The cursor is shared and may have moved while the window was open, so it is set on the row
    // again for the caller.
    MIF::SeekExistingRecord(rs, lDatabaseId, false);
    // Lets waiting events, such as repaints of the area the window covered, run before the caller
    // goes on.
    QCoreApplication::processEvents();
    return result;
}

// Unlike a window that stays open with partial data, a failure here shows the message and finishes
// with an empty result, so incomplete fields can't be applied over the row.
void frmDatabaseProperties::Form_Load() {
    try {
        vellumkit::VellumUtility::PrepareForm(this);
        dao::Recordset& rs = *GlobalRoutines::objProject()->Databases();
        if (!MIF::SeekExistingRecord(rs, m_id, false))
            throw platform::Error(3021, QString(), QStringLiteral("No current record."));
        // This snapshot stays unchanged during editing and is later passed on beside the new
        // entries.
        m_asRead = dialogs::ReadDatabase(rs);
        txtDatabase->setText(m_asRead.filename);
        txtDatabaseName->setText(m_asRead.name);
        txtDSN->setText(m_asRead.dsn);
        txtPassword->setText(m_asRead.password);
        txtUID->setText(m_asRead.uid);
        txtComments->setPlainText(m_asRead.comment);
        // Only 1 means ODBC; any other stored number, such as 0 or 2, is shown as Access.
        const int type = m_asRead.type == 1 ? 1 : 0;
        (type == 1 ? optDatabaseTypeODBC : optDatabaseTypeAccess)->setChecked(true);
        // Called directly and not through chooseODBC, so opening an existing ODBC database shows
        // no notice.
        SetPanel(type);
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
        finish(QString());
    }
}

// Only visibility and the label change. The hidden box keeps its text, so switching the type back
// and forth loses nothing.
void frmDatabaseProperties::SetPanel(int eType) {
    const bool odbc = eType == 1;
    labType->setText(odbc ? QStringLiteral("DSN") : QStringLiteral("Database"));
    txtDatabase->setVisible(!odbc);
    txtDSN->setVisible(odbc);
    // Browse serves both types; butBrowse_Click looks at the radio button to decide what to open.
    butBrowse->setVisible(true);
}

// The notice only informs: whichever way it is closed, the ODBC panel follows.
void frmDatabaseProperties::chooseODBC() {
    if (objApplicationSettings->bShowODBCMessage) {
        frmAccessODBC notice(this);
        notice.showModal();
    }
    SetPanel(1);
}

void frmDatabaseProperties::butBrowse_Click() {
    try {
        if (optDatabaseTypeODBC->isChecked()) {
            classODBCConnection chooser;
            // An empty connect string ends the browse with all fields as they were.
            if (chooser.GetConnect().isEmpty()) return;
            txtDSN->setText(chooser.GetConnectElement(QStringLiteral("DSN")));
            const QString uid = chooser.GetConnectElement(QStringLiteral("UID"));
            // Login and password are replaced only when the connect string carries them. With
            // DSN=Sales;UID=ann the source and login change, and a password already typed stays.
            if (!uid.isEmpty()) txtUID->setText(uid);
            const QString pwd = chooser.GetConnectElement(QStringLiteral("PWD"));
            if (!pwd.isEmpty()) txtPassword->setText(pwd);
            return;
        }
        // Starts in the folder of the file already entered, or in the last one used when the box
        // is empty.
        const QString folder = txtDatabase->text().isEmpty()
                                   ? objApplicationSettings->LastFileDialogDir()
                                   : vellumkit::VellumFileName(txtDatabase->text()).Folder();
        const QString chosen = vellumkit::VellumUtility::OpenFileDialog(
            this, folder, QStringLiteral("*.mdb"), QStringLiteral("Select database"),
            QStringLiteral("Microsoft Access databases (*.mdb)|(*.mdb)"));
        if (chosen.isEmpty()) return;
        vellumkit::VellumFileName file(chosen);
        // A file directly in the project folder is entered by its bare name, which doesn't tie the
        // entry to where the project lies. The folders must be equal, so a file in a subfolder
        // gets its full path.
        txtDatabase->setText(file.Folder() == GlobalRoutines::objProject()->ProjectFolder() ? file.FileName()
                                                                                            : file.FullPath());
        // Reached only after a file was chosen; a cancelled dialog leaves the remembered folder
        // alone.
        objApplicationSettings->setLastFileDialogDir(file.Folder());
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
    }
}

// Collects both the file name and the DSN whichever type is chosen, so the text of the hidden box
// is handed on too.
dialogs::DatabaseValues frmDatabaseProperties::entered() const {
    dialogs::DatabaseValues v;
    v.type = optDatabaseTypeODBC->isChecked() ? 1 : 0;
    v.name = txtDatabaseName->text();
    v.comment = txtComments->toPlainText();
    v.filename = txtDatabase->text();
    v.dsn = txtDSN->text();
    v.password = txtPassword->text();
    v.uid = txtUID->text();
    return v;
}

bool frmDatabaseProperties::ProcessChanges() {
    auto& project = *GlobalRoutines::objProject();
    const dialogs::DatabaseValues values = entered();
    // Receives the values as read and as entered, together with the id, so it can tell what was
    // edited. A false answer leaves m_storedName untouched.
    if (!dialogs::ApplyDatabaseChanges(*project.Databases(), *project.DatabasesScan(), m_id, m_asRead, values))
        return false;
    m_storedName = values.name;
    return true;
}

