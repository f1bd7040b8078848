// The content-database properties dialog on a real project: its checks, the write of every
// column, a row another run changed meanwhile, the two types with the ODBC notice and the data
// source chooser on the test source, and the password kept out of every message.
#include <QFile>
#include "dialogs/DatabaseChanges.h"
#include "dialogs/PropertyDialogs.h"
#include "dialogs/frmDatabaseProperties.h"
#include "PeerProcess.h"
#include "mainwindow/frmImportantNotice.h"
#include "platform/odbc/OdbcConnectDialog.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectFixture.h"
#include "support/OdbcFixture.h"
#include "support/ScriptedInteraction.h"
#include "tree/NameRule.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using dialogs::DatabaseValues;

// The cast is unchecked, so use it only in scripts queued under the name "frmDatabaseProperties".
frmDatabaseProperties& asDialog(platform::ui::Form& f) { return static_cast<frmDatabaseProperties&>(f); }

// A distinctive value, so that finding it in a message text cannot be a coincidence.
const QString kSecret = QStringLiteral("s3cr3t-pw");

class DatabaseProperties : public lvtest::ProjectFixture {
protected:
    lvengine::EngineProject& project() { return *GlobalRoutines::objProject(); }
    dao::Recordset& databases() { return *project().Databases(); }
    dao::Recordset& scan() { return *project().DatabasesScan(); }
    int addDatabase(const Fields& fields) { return add(project().Databases(), fields); }
    // Opens a fresh snapshot for each call, so the answer comes from the table and not from the
    // cursor that the dialog or the apply step has been moving. Memo columns need their own
    // reader.
    QString stored(int id, const QString& name) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select * from Databases where Id=%1;").arg(id),
                                                      dao::dbOpenSnapshot);
        const auto& f = rs->Fields(name);
        return f.Type() == dao::dbMemo ? GlobalRoutines::ReadMemoField(f) : f.AsText();
    }
    // The whole row as text in column order; comparing two of these shows that no column at all
    // was touched.
    QStringList row(int id) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select * from Databases where Id=%1;").arg(id),
                                                      dao::dbOpenSnapshot);
        QStringList values;
        for (int i = 0; i < rs->FieldCount(); ++i) values << rs->Fields(i).AsText();
        return values;
    }
    // Moves the shared databases() cursor to the row before reading, so a caller that relies on
    // the cursor's position must set it afterwards.
    DatabaseValues asRead(int id) {
        MiscInterfaceFunctions::SeekExistingRecord(databases(), id, false);
        return dialogs::ReadDatabase(databases());
    }
    // The common starting row: a file database (Type 0) with a login and no DSN, valid under all
    // the checks tested below.
    int shop() {
        return addDatabase({{"Name", "Shop"}, {"Type", 0}, {"Filename", "shop.mdb"}, {"UID", "admin"},
                            {"Password", kSecret}, {"Comment", "Products"}});
    }
    // No message shown so far holds the password.
    static void expectNoSecretShown(lvtest::ScopedInteraction& ui) {
        // Looks only at messages shown up to now in this interaction, so call it after the last
        // step that may show one.
        for (const auto& m : ui->messages()) EXPECT_FALSE(m.text.contains(kSecret)) << m.text.toStdString();
    }
};

TEST_F(DatabaseProperties, ChecksRefuseInTheirOrderAndWriteNothing) {
    const int me = shop();
    addDatabase({{"Name", "Other"}});
    const QStringList before = row(me);
    // Each case spoils the valid Shop row in one respect, so the expected message can be tied to
    // that change.
    struct Case { const char* what; std::function<void(DatabaseValues&)> change; QString message; };
    const std::vector<Case> cases{
        {"empty name", [](auto& v) { v.name.clear(); }, "The database name contains illegal characters. Avoid these characters: " + tree::NameCharacterList()},
        {"pasted percent", [](auto& v) { v.name = "50%off"; }, "The database name contains illegal characters"},
        {"another's name", [](auto& v) { v.name = "OTHER"; }, "A database with this name already exists in this project."},
        {"a file database without a file", [](auto& v) { v.filename.clear(); }, "Select a database."},
        {"ODBC without a source, a file given", [](auto& v) { v.type = 1; v.dsn.clear(); }, "Select the DSN."},
    };
    // "OTHER" collides with the row named Other, so the name comparison ignores case. In the ODBC
    // case the file name is still filled in, which must not make up for the missing DSN.
    for (const auto& c : cases) {
        lvtest::ScopedInteraction ui;
        ui->expectMessage(c.message);
        DatabaseValues v = asRead(me);
        c.change(v);
        // The third argument is the row's Id and the fourth the values as first read. Reading them
        // anew here keeps the row from looking changed by someone else, so the refusal comes from
        // the check under test.
        EXPECT_FALSE(dialogs::ApplyDatabaseChanges(databases(), scan(), me, asRead(me), v)) << c.what;
        EXPECT_EQ(row(me), before) << c.what;
        expectNoSecretShown(ui);
    }
}

TEST_F(DatabaseProperties, OkWritesEveryColumnWhateverTheTypeAndAnUnchangedNameIsNotTested) {
    const int me = shop();
    // Another row holds the same name already: keeping it is not refused.
    addDatabase({{"Name", "Shop"}});
    DatabaseValues v = asRead(me);
    // The type stays that of a file database while a DSN is set as well, to prove that the column
    // belonging to the other type is written too.
    v.type = 0;
    v.comment = "Line one\r\nLine two";
    v.filename = "C:\\data\\shop2.mdb";
    v.dsn = "Hidden";
    v.password = "new-pw";
    v.uid = "jane";
    lvtest::ScopedInteraction ui;
    ASSERT_TRUE(dialogs::ApplyDatabaseChanges(databases(), scan(), me, asRead(me), v));
    const std::vector<std::pair<QString, QString>> expected{{"Type", "0"},      {"Name", "Shop"},
                                                             {"Comment", v.comment}, {"Filename", v.filename},
                                                             {"DSN", "Hidden"}, {"Password", "new-pw"},
                                                             {"UID", "jane"}};
    // Read back from the table column by column, so a failure names the column that was not
    // stored.
    for (const auto& [name, value] : expected) EXPECT_EQ(stored(me, name), value) << name.toStdString();
    // A depth other than zero would mean the write left a transaction open.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(DatabaseProperties, ARowAnotherRunChangedOrDeletedMeanwhileIsToldAndKept) {
    const int me = shop();
    // This single early read serves as the original values for both attempts, as if a dialog had
    // been open the whole time.
    const DatabaseValues read = asRead(me);
    // A second process works on the same project file, so its changes reach the table without
    // passing through this process's recordsets.
    lvtest::PeerProcess peer(project().ProjectFile().FullPath(), true);
    ASSERT_EQ(peer.sql(QStringLiteral("update Databases set UID='theirs' where Id=%1").arg(me)), "ok 1");
    DatabaseValues v = read;
    // The peer changed UID and this edit changes only Name. It is refused all the same: a change
    // to any compared column counts, not just a clash on the edited one.
    v.name = "Mine";
    lvtest::ScopedInteraction ui;
    ui->expectMessage("This object was deleted by another process.");
    EXPECT_FALSE(dialogs::ApplyDatabaseChanges(databases(), scan(), me, read, v));
    EXPECT_EQ(stored(me, "UID"), "theirs");
    EXPECT_EQ(stored(me, "Name"), "Shop");
    ASSERT_EQ(peer.sql(QStringLiteral("delete from Databases where Id=%1").arg(me)), "ok 1");
    // A deleted row gives the same message as a changed one, and each attempt needs its own
    // expectation.
    ui->expectMessage("This object was deleted by another process.");
    EXPECT_FALSE(dialogs::ApplyDatabaseChanges(databases(), scan(), me, read, v));
    // Both refusals must have closed whatever transaction they opened.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
    expectNoSecretShown(ui);
}

TEST_F(DatabaseProperties, TheDialogSeeksItsOwnIdLoadsTheRowMaskedAndOkAnswersTheName) {
    const int me = shop();
    const int other = addDatabase({{"Name", "Other"}, {"Filename", "other.mdb"}});
    // No Type is given, so the column stays Null for the last part of the test.
    const int nullType = addDatabase({{"Name", "Untyped"}, {"Filename", "u.mdb"}});
    // The cursor stands on another row: the dialog finds its own.
    MiscInterfaceFunctions::SeekExistingRecord(databases(), other, false);
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmDatabaseProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        EXPECT_EQ(d.windowTitle(), "Database Properties");
        EXPECT_EQ(d.txtDatabaseName->text(), "Shop");
        EXPECT_EQ(d.txtDatabase->text(), "shop.mdb");
        EXPECT_EQ(d.txtPassword->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(d.txtPassword->displayText().contains(kSecret));
        EXPECT_EQ(d.txtComments->toPlainText(), "Products");
        EXPECT_TRUE(d.optDatabaseTypeAccess->isChecked());
        EXPECT_EQ(d.labType->text(), "Database");
        // isVisibleTo asks whether the box would show if the dialog did, so the answer does not
        // depend on the dialog being on screen.
        EXPECT_FALSE(d.txtDSN->isVisibleTo(&d));
        // Typed as key events, unlike setText, so the box's keyboard filter takes part: from
        // "Shop" plus a space and 2, the space is dropped and "Shop2" remains.
        QTest::keyClicks(d.txtDatabaseName, " 2");
        EXPECT_EQ(d.txtDatabaseName->text(), "Shop2");
        QSignalSpy help(&d, &frmDatabaseProperties::helpRequested);
        // F1 ends in this message, so it is expected before the key is sent; the spy records the
        // topic number passed with the signal.
        ui->expectMessage("The help files cannot be found.");
        QTest::keyClick(d.txtDatabaseName, Qt::Key_F1);
        ASSERT_EQ(help.count(), 1);
        EXPECT_EQ(help.front().front().toInt(), 54);
        d.butOK->click();
    });
    dialogs::PropertyDialogs dialogs;
    // From here the dialog is reached through the interface the tree uses, while later calls go to
    // the form directly.
    EXPECT_TRUE(dialogs.Serves(tree::IPropertyDialogs::Entry::Database));
    EXPECT_EQ(dialogs.SetDatabaseProperties(me, false), "Shop2");
    EXPECT_EQ(stored(me, "Name"), "Shop2");
    EXPECT_EQ(stored(other, "Name"), "Other");
    // The cursor stood on Other before the call and is left on the edited row.
    EXPECT_EQ(databases().Fields("Id").AsLong(), me);
    // A Null type opens as a database file.
    ui->expectModal("frmDatabaseProperties", [&](platform::ui::Form& f) {
        EXPECT_TRUE(asDialog(f).optDatabaseTypeAccess->isChecked());
    });
    // The script presses no button, so the dialog closes unconfirmed and the answer is an empty
    // name.
    EXPECT_EQ(frmDatabaseProperties::SetProperties(nullType, false), "");
    // An unknown Id is reported before any dialog appears; no modal is queued for this call.
    ui->expectMessage("This object cannot be found");
    EXPECT_EQ(frmDatabaseProperties::SetProperties(999, false), "");
    expectNoSecretShown(ui);
}

TEST_F(DatabaseProperties, CancelAndTheCloseBoxLeaveTheRowAsItWas) {
    const int me = shop();
    const QStringList before = row(me);
    // Both ways out must act alike: the Cancel button in the first round, and in the second a
    // script that ends without pressing anything.
    for (const bool closeBox : {false, true}) {
        lvtest::ScopedInteraction ui;
        ui->expectModal("frmDatabaseProperties", [&](platform::ui::Form& f) {
            auto& d = asDialog(f);
            // A pending edit is needed here, or an unchanged row would prove nothing.
            d.txtDatabaseName->setText("Changed");
            if (!closeBox) d.butCancel->click();
        });
        EXPECT_EQ(frmDatabaseProperties::SetProperties(me, true), "");
        EXPECT_EQ(row(me), before);
    }
}

TEST_F(DatabaseProperties, BrowseForAFileGivesABareNameInTheProjectFolderAndAFullPathElsewhere) {
    const int me = shop();
    // The folder has to exist, since opening a file for writing does not create missing
    // directories.
    QDir().mkpath(dir.filePath("elsewhere"));
    struct Case { QString chosen; QString shown; };
    const std::vector<Case> cases{{dir.filePath("content.mdb"), "content.mdb"},
                                  {dir.filePath("elsewhere/content.mdb"), dir.filePath("elsewhere/content.mdb")}};
    for (const auto& c : cases) {
        QFile(c.chosen).open(QIODevice::WriteOnly);  // an open dialog chooses only existing files
        // Read in each round, because the first round stores "content.mdb" and the second starts
        // from it.
        const QString before = stored(me, "Filename");
        lvtest::ScopedInteraction ui;
        ui->expectModal("frmDatabaseProperties", [&](platform::ui::Form& f) {
            auto& d = asDialog(f);
            // No value stands for a cancelled file dialog, which must leave the box as it was; the
            // second Browse then picks the file.
            ui->expectFile(std::nullopt);
            d.butBrowse->click();
            EXPECT_EQ(d.txtDatabase->text(), before);
            ui->expectFile(QStringList{c.chosen});
            d.butBrowse->click();
            EXPECT_EQ(d.txtDatabase->text(), c.shown);
            d.butOK->click();
        });
        EXPECT_EQ(frmDatabaseProperties::SetProperties(me, false), "Shop");
        EXPECT_EQ(stored(me, "Filename"), c.shown);
        // The folder of the chosen file is remembered with a trailing slash, even when the file
        // was shown by its bare name.
        EXPECT_EQ(objApplicationSettings->LastFileDialogDir(), QFileInfo(c.chosen).absolutePath() + "/");
    }
}

TEST_F(DatabaseProperties, OdbcShowsTheNoticeUntilSwitchedOffAndTheChooserFillsTheLogin) {
    // Declared first so that the test data source exists for as long as the chooser is used.
    lvtest::OdbcFixture odbc;
    const int me = shop();
    // Set explicitly, since the notice depends on this application-wide setting and another test
    // may have left it off.
    objApplicationSettings->bShowODBCMessage = true;
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmDatabaseProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        // Queued before the click because choosing ODBC opens the notice from within that click.
        // Ticking its box and pressing OK clears the setting.
        ui->expectModal("frmAccessODBC", [](platform::ui::Form& notice) {
            EXPECT_EQ(notice.windowTitle(), "Important!");
            static_cast<frmAccessODBC&>(notice).chkDontShow->setChecked(true);
            static_cast<frmAccessODBC&>(notice).butOK->click();
        });
        d.optDatabaseTypeODBC->click();
        EXPECT_FALSE(objApplicationSettings->bShowODBCMessage);
        EXPECT_EQ(d.labType->text(), "DSN");
        EXPECT_TRUE(d.txtDSN->isVisibleTo(&d));
        EXPECT_FALSE(d.txtDatabase->isVisibleTo(&d));
        // Browse serves both types: it opens a file dialog for a file database and the data source
        // chooser for ODBC.
        EXPECT_TRUE(d.butBrowse->isVisibleTo(&d));
        d.optDatabaseTypeAccess->click();
        d.optDatabaseTypeODBC->click();  // no notice any more
        // Cancelled chooser: nothing changes.
        ui->expectModal("OdbcConnectDialog");
        d.butBrowse->click();
        EXPECT_EQ(d.txtDSN->text(), "");
        EXPECT_EQ(d.txtUID->text(), "admin");
        // A source without a login keeps the login boxes.
        ui->expectModal("OdbcConnectDialog", [](platform::ui::Form& form) {
            static_cast<odbc::OdbcConnectDialog&>(form).butOK->click();
        });
        d.butBrowse->click();
        // OK without entering a login takes the DSN alone; the user and password loaded from the
        // row survive.
        EXPECT_EQ(d.txtDSN->text(), "LumivardeTest");
        EXPECT_EQ(d.txtUID->text(), "admin");
        EXPECT_EQ(d.txtPassword->text(), kSecret);
        // Now the chooser does return a login, and it replaces both boxes.
        ui->expectModal("OdbcConnectDialog", [](platform::ui::Form& form) {
            auto& chooser = static_cast<odbc::OdbcConnectDialog&>(form);
            chooser.txtUID->setText("jane");
            chooser.txtPWD->setText("odbc-pw");
            chooser.butOK->click();
        });
        d.butBrowse->click();
        EXPECT_EQ(d.txtUID->text(), "jane");
        EXPECT_EQ(d.txtPassword->text(), "odbc-pw");
        d.butOK->click();
    });
    EXPECT_EQ(frmDatabaseProperties::SetProperties(me, false), "Shop");
    EXPECT_EQ(stored(me, "Type"), "1");
    EXPECT_EQ(stored(me, "DSN"), "LumivardeTest");
    // Switching to ODBC hides the file name but does not clear it, so switching back would find it
    // again.
    EXPECT_EQ(stored(me, "Filename"), "shop.mdb");  // kept, hidden
    EXPECT_EQ(stored(me, "Password"), "odbc-pw");
    // The shared helper looks for the original password, so the one entered in the chooser needs
    // its own search.
    for (const auto& m : ui->messages()) EXPECT_FALSE(m.text.contains("odbc-pw")) << m.text.toStdString();
}

}  // namespace
