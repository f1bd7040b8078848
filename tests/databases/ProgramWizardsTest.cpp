// The database wizards among the program's other subsystems, tried as a new user would with
// the Products sample: each wizard opened from the Wizard menu, its pages filled in with the
// mouse and the keys, its text inserted into the template's code and published.
#include "databases/frmWizardDatabaseLookup.h"
#include "databases/frmWizardForEachRecord.h"
#include "databases/frmWizardSQL.h"
#include "databases/frmWizardSearchReplaceTable.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProgramFixture.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/commoncontrols/UpDown.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/engine/ProjectProfile.h"
#include "platform/engine/ProjectProfileList.h"
#include "platform/grid/DataBoundGrid.h"
#include "platform/grid/DataControl.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include "support/ContentDatabaseRow.h"
#include "support/OdbcFixture.h"
#include "support/UserGestures.h"
#include "wizardframe/QtPrinters.h"
#include "wizardframe/Wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

using databases::frmWizardDatabaseLookup;
using databases::frmWizardForEachRecord;
using databases::frmWizardSQL;
using databases::frmWizardSearchReplaceTable;

// Runs the statements on an SQLite file, made when missing.
void runSql(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The first column of the first row a query of an SQLite file gives; -1 without one.
int firstValue(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const int value = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

// A click on a radio button's or check box's text, where the user clicks.
void clickOption(QWidget* option) { QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2)); }

class ProgramWizards : public lvtest::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        project = home.path() + "/Sites/Products.lmd";
        for (const char* file : {"Products.lmd", "Products.db"}) {
            const QString copy = home.path() + "/Sites/" + file;
            ASSERT_TRUE(QFile::copy(QStringLiteral(LV_PROGRAM_DIR "/Samples/") + file, copy));
            QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);
        }
        // Help pages open in the browser: noted here instead.
        platform::Shell::SetOpenerForTests([this](const QUrl& u) {
            helpOpened.push_back(u);
            return true;
        });
    }
    void TearDown() override {
        platform::Shell::SetOpenerForTests(nullptr);
        ProgramFixture::TearDown();
    }
    // The main window on the sample with the template chosen in the tree by a click; its
    // publications go into a folder of the test's home without asking.
    frmMain* open(const char* templateName) {
        frmMain* window = start(project);
        if (!window) return nullptr;
        auto profile = window->objTemplates->Project()->Profiles().CurrentProfile();
        profile->setServerLocation(home.path() + "/site");
        profile->setConfirmPublication(false);
        window->objTemplates->Project()->SaveSettings();
        const QString key = lvtest::treeKeyOf(*window, "tId=", templateName);
        EXPECT_TRUE(lvtest::ClickNode(*window->tvwProject, key));
        // A click into the code at its start: the caret there, the code editor the active control.
        if (quilltext::CQuilltextCtrl* editor = code(*window)) {
            QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(40, 4));
            QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
            EXPECT_EQ(editor->SelStart(), 0);
        }
        return window;
    }
    quilltext::CQuilltextCtrl* code(frmMain& window) {
        return qobject_cast<quilltext::CQuilltextCtrl*>(window.hostedControl("txtCode"));
    }
    // The main window on the sample with the template Catalogue chosen and the caret at the start
    // of its code, which is kept as it was before the wizard.
    void openCatalogue() {
        w = open("Catalogue");
        ASSERT_NE(w, nullptr);
        txtCode = code(*w);
        ASSERT_NE(txtCode, nullptr);
        before = txtCode->Text();
    }
    bool menu(frmMain& window, const char* menuText, const char* item) {
        return lvtest::ChooseMenuItem(window.MainToolbars->menuBar(), menuText, item);
    }
    // The text of every file published.
    QString published() const {
        QString all;
        for (QDirIterator it(home.path() + "/site", QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly)) all += QString::fromUtf8(file.readAll());
        }
        return all;
    }
    static QPushButton* button(wizardframe::Wizard* wizard, const char* name) {
        return wizard->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static void press(wizardframe::Wizard* wizard, const char* name) {
        QPushButton* b = button(wizard, name);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A file of its own made by SQLite with the statements run on it.
    QString makeFile(const QString& name, const char* sql) const {
        const QString file = home.path() + "/Sites/" + name;
        runSql(file, sql);
        return file;
    }
    // F1 and the Help button each opened the wizard's page.
    void expectHelpOpenedTwice(const char* page) const {
        ASSERT_EQ(helpOpened.size(), 2u);
        for (const QUrl& u : helpOpened) EXPECT_TRUE(u.toString().contains(page)) << u.toString().toStdString();
    }

    std::vector<QUrl> helpOpened;
    frmMain* w = nullptr;
    quilltext::CQuilltextCtrl* txtCode = nullptr;
    QString before;
};

TEST_F(ProgramWizards, DatabaseLookupInsertsAGetFieldTagThatPublishesTheChosenField) {
    lvtest::ScopedInteraction seam;
    ASSERT_NO_FATAL_FAILURE(openCatalogue());

    seam->expectModal("frmWizardDatabaseLookup", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardDatabaseLookup&>(f);
        d.show();
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page1");
        EXPECT_TRUE(d.optGetField->isChecked());
        EXPECT_FALSE(button(d.Wizard1, "butFinish")->isEnabled());
        // F1 anywhere, and Help, open the wizard's topic.
        QTest::keyClick(d.txtVarName, Qt::Key_F1);
        press(d.Wizard1, "butHelp");
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page2");
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbDatabase, "Catalogue"));
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbTable, "Products"));
        ASSERT_EQ(d.datTable->RecordCount(), 4);
        EXPECT_TRUE(d.dbTable->isVisible());
        // The record of the kettle, the column of its description.
        lvtest::ClickCell(*d.dbTable, 2, 3);
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page3");
        EXPECT_EQ(d.txtCode->toPlainText(),
                  R"({{GetField Database="Catalogue" Table="Products" Field="Description" KeyField="Id" KeyValue="3" }})");
        EXPECT_TRUE(button(d.Wizard1, "butFinish")->isEnabled());
        press(d.Wizard1, "butFinish");
    });
    ASSERT_TRUE(menu(*w, "&Wizard", "&Database Lookup..."));
    EXPECT_EQ(seam->pending(), "");
    expectHelpOpenedTwice("database-lookup-wizard");
    const QString tag = R"({{GetField Database="Catalogue" Table="Products" Field="Description" KeyField="Id" KeyValue="3" }})";
    EXPECT_TRUE(txtCode->Text().contains(tag)) << txtCode->Text().toStdString();
    EXPECT_EQ(txtCode->Text().size(), before.size() + tag.size());

    // Published, the tag writes the kettle's description.
    ASSERT_TRUE(menu(*w, "&Publish", "&Publish"));
    for (int i = 0; i < 200 && w->objTemplates->IsRunning(); ++i) QTest::qWait(20);
    EXPECT_TRUE(published().contains("A steel kettle that whistles when the water boils.")) << published().toStdString();
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// The Set tags and the If tags on the real pages: the frame around the Set options, the
// identifier name box refusing the characters of a tag, the grid hidden where no record is
// chosen, Back and a second Next building the tag anew, Cancel inserting nothing.
TEST_F(ProgramWizards, DatabaseLookupPagesBuildEachKindOfTag) {
    lvtest::ScopedInteraction seam;
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    seam->expectModal("frmWizardDatabaseLookup", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardDatabaseLookup&>(f);
        d.show();
        clickOption(d.optSetLast);
        QTest::keyClicks(d.txtVarName, "Last {{Price}}\"'");
        EXPECT_EQ(d.txtVarName->text(), "LastPrice");
        clickOption(d.chkGlobal);
        press(d.Wizard1, "butNext");
        EXPECT_FALSE(d.dbTable->isVisible());
        EXPECT_FALSE(d.labSelect->isVisible());
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbDatabase, "Catalogue"));
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbTable, "Products"));
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.txtCode->toPlainText(),
                  R"({{SetLast Varname="LastPrice" Database="Catalogue" Table="Products" Field="Id" Global="True" }})");
        // Back: the compare list in its order, IfLess on the second record's price.
        d.txtCode->setPlainText("edited");
        press(d.Wizard1, "butPrevious");
        press(d.Wizard1, "butPrevious");
        QStringList compares;
        for (int i = 0; i < d.cmbCompare->count(); ++i) compares << d.cmbCompare->itemText(i);
        EXPECT_EQ(compares, QStringList({"Equal", "Less", "Greater", "Different", "LessEqual", "GreaterEqual", "Empty",
                                          "NotEmpty"}));
        EXPECT_EQ(d.optIf->font().family(), "Courier New");
        clickOption(d.optIf);
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbCompare, "Less"));
        press(d.Wizard1, "butNext");
        EXPECT_TRUE(d.dbTable->isVisible());
        lvtest::ClickCell(*d.dbTable, 1, 2);
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.txtCode->toPlainText(),
                  R"({{IfLess Value="" Database="Catalogue" Table="Products" Field="Price" KeyField="Id" KeyValue="2" }})");
        press(d.Wizard1, "butCancel");
    });
    ASSERT_TRUE(menu(*w, "&Wizard", "&Database Lookup..."));
    EXPECT_EQ(seam->pending(), "");
    EXPECT_EQ(txtCode->Text(), before);
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// Content databases that cannot serve: the table without a primary key warns of a key value that
// is not unique, a view has no key at all, an Access file and an empty table are reported or
// refused, each naming the database and never its password.
TEST_F(ProgramWizards, DatabaseLookupOnDatabasesThatCannotServeAsTheyAre) {
    lvtest::ScopedInteraction seam;
    makeFile("Odd.db",
             "CREATE TABLE \"Price list\" (Code TEXT, \"Unit Price\" DOUBLE);"
             "INSERT INTO \"Price list\" VALUES ('A', 1.5), ('A', 2.5), ('B', 3);"
             "CREATE TABLE Empty (Id INTEGER PRIMARY KEY, Name TEXT);"
             "CREATE VIEW Cheap AS SELECT * FROM \"Price list\" WHERE \"Unit Price\" < 3;");
    QFile access(home.path() + "/Sites/Old.mdb");
    ASSERT_TRUE(access.open(QIODevice::WriteOnly));
    access.write(QByteArray("\0\x01\0\0Standard Jet DB\0", 20) + QByteArray(2048, '\0'));
    access.close();
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    auto& engineProject = *w->objTemplates->Project();
    lvtest::AddContentDatabase(engineProject, "Odd", 0, "", "Odd.db", "");
    lvtest::AddContentDatabase(engineProject, "Old", 0, "", "Old.mdb", "s3cret");
    seam->expectModal("frmWizardDatabaseLookup", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardDatabaseLookup&>(f);
        d.show();
        press(d.Wizard1, "butNext");
        seam->expectMessage("An error occurred while opening the database.");
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbDatabase, "Old"));
        EXPECT_EQ(d.cmbTable->count(), 0);
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbDatabase, "Odd"));
        QStringList tables;
        for (int i = 0; i < d.cmbTable->count(); ++i) tables << d.cmbTable->itemText(i);
        EXPECT_EQ(tables, QStringList({"Cheap", "Empty", "Price list"}));
        // An empty table: no record, so Next stays on the page without a word.
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbTable, "Empty"));
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page2");
        // No primary key: the first field stands for the record, and its value is not unique.
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbTable, "Price list"));
        lvtest::ClickCell(*d.dbTable, 1, 1);
        seam->expectMessage("The value of Code in the chosen record is not unique");
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.txtCode->toPlainText(),
                  R"({{GetField Database="Odd" Table="Price list" Field="Unit Price" KeyField="Code" KeyValue="A" }})");
        press(d.Wizard1, "butPrevious");
        // A view: no key.
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbTable, "Cheap"));
        lvtest::ClickCell(*d.dbTable, 0, 0);
        seam->expectMessage("This table does not have a primary key.");
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.txtCode->toPlainText(),
                  R"({{GetField Database="Odd" Table="Cheap" Field="Code" KeyField="" KeyValue=""}})");
        press(d.Wizard1, "butCancel");
    });
    ASSERT_TRUE(menu(*w, "&Wizard", "&Database Lookup..."));
    EXPECT_EQ(seam->pending(), "");
    ASSERT_FALSE(seam->messages().isEmpty());
    const QString accessMessage = seam->messages().front().text;
    EXPECT_TRUE(accessMessage.contains("Old is an Access file")) << accessMessage.toStdString();
    for (const auto& message : seam->messages()) EXPECT_FALSE(message.text.contains("s3cret"));
}

// The Database Table wizard from the Wizard menu: the layout page with its column count held
// between 2 and 100 and typed into by nobody, the source chosen, fields picked in the grid's
// drop-downs, one kept in an identifier, Delete emptying the active row only. The loop goes in
// at the caret and publishes every product.
TEST_F(ProgramWizards, DatabaseTableInsertsALoopThatPublishesEveryRow) {
    lvtest::ScopedInteraction seam;
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    seam->expectModal("frmWizardForEachRecord", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardForEachRecord&>(f);
        d.show();
        EXPECT_EQ(d.windowTitle(), "Database Table Wizard");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page2");
        EXPECT_TRUE(d.optColumn[0]->isChecked());
        EXPECT_TRUE(d.chkSimpleList->isEnabled());
        EXPECT_FALSE(d.UpDown2->isEnabled());
        EXPECT_EQ(d.txtColumns->text(), "2");
        EXPECT_FALSE(button(d.Wizard1, "butFinish")->isEnabled());
        // Several columns: the count steps between 2 and 100 and takes no typing.
        clickOption(d.optColumn[1]);
        EXPECT_FALSE(d.chkSimpleList->isEnabled());
        ASSERT_TRUE(d.UpDown2->isEnabled());
        QTest::keyClick(d.UpDown2, Qt::Key_Down);
        EXPECT_EQ(d.txtColumns->text(), "2");
        QTest::keyClicks(d.txtColumns, "9");
        EXPECT_EQ(d.txtColumns->text(), "2");
        for (int i = 0; i < 120; ++i) QTest::keyClick(d.UpDown2, Qt::Key_Up);
        EXPECT_EQ(d.txtColumns->text(), "100");
        clickOption(d.optColumn[0]);
        EXPECT_TRUE(d.chkSimpleList->isEnabled());
        EXPECT_FALSE(d.UpDown2->isEnabled());

        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page3");
        EXPECT_FALSE(button(d.Wizard1, "butNext")->isEnabled());
        QTest::keyClick(d.cmbDatabase, Qt::Key_F1);
        press(d.Wizard1, "butHelp");
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbDatabase, "Catalogue"));
        EXPECT_FALSE(button(d.Wizard1, "butNext")->isEnabled());
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbTable, "Products"));
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page4");
        EXPECT_FALSE(button(d.Wizard1, "butFinish")->isEnabled());
        EXPECT_FALSE(button(d.Wizard1, "butNext")->isEnabled());

        platform::grid::SpreadGrid& grid = *d.ssFields;
        EXPECT_EQ(grid.cellText(1, 0), "Fields");
        EXPECT_EQ(grid.cellText(2, 0), "Identifier");
        ASSERT_TRUE(lvtest::PickInCellList(grid, 0, 0, "Description"));
        EXPECT_TRUE(button(d.Wizard1, "butFinish")->isEnabled());
        ASSERT_TRUE(lvtest::PickInCellList(grid, 2, 0, "Price"));
        ASSERT_TRUE(lvtest::PickInCellList(grid, 3, 0, "Name"));
        // The price kept in an identifier: its mark ticked with the space bar.
        lvtest::ClickCell(grid, 2, 1);
        QTest::keyClick(grid.viewport(), Qt::Key_Space);
        EXPECT_EQ(grid.cellText(2, 3), "1");
        // Delete empties the field of the active row only.
        lvtest::ClickCell(grid, 3, 0);
        QTest::keyClick(grid.viewport(), Qt::Key_Delete);
        EXPECT_EQ(grid.cellText(1, 4), "");
        EXPECT_EQ(grid.cellText(1, 1), "Description");
        EXPECT_TRUE(button(d.Wizard1, "butFinish")->isEnabled());
        press(d.Wizard1, "butFinish");
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuWizard", "mnuWizardDatabaseTable").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");
    expectHelpOpenedTwice("database-table-wizard");
    const QString loop = QStringList({"<TABLE BORDER=0>", "\t{{ForEachRecord Database=\"Catalogue\" Table=\"Products\"}}",
                                      "\t<TR>", "\t\t<TD>", "\t\t\t{{Field Name=\"Description\"}}", "\t\t</TD>",
                                      "\t\t{{Set Varname=\"Price\" Field=\"Price\"}}", "\t</TR>", "\t{{EndForEach}}",
                                      "</TABLE>"})
                             .join("\r\n");
    EXPECT_EQ(txtCode->Text(), loop + before);

    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuPublish", "mnuPublishPublish").toStdString(), "");
    for (int i = 0; i < 200 && w->objTemplates->IsRunning(); ++i) QTest::qWait(20);
    const QString pages = published();
    for (const char* description :
         {"A white porcelain teapot for six cups.", "A large mug with a blue glaze.",
          "A steel kettle that whistles when the water boils.", "A linen towel with a print of tea leaves."})
        EXPECT_TRUE(pages.contains(QRegularExpression(QStringLiteral("<TD>\\s*") +
                                                      QRegularExpression::escape(QString::fromLatin1(description)) +
                                                      QStringLiteral("\\s*</TD>"))))
            << description;
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// A table dragged from the tree onto the code: the pop-up's Table Wizard opens the wizard with
// the database and table chosen. Another table or query chosen empties the fields picked; the
// loop in several columns goes in where the table was dropped.
TEST_F(ProgramWizards, ATableDroppedOnTheCodeOpensTheDatabaseTableWizardOnIt) {
    lvtest::ScopedInteraction seam;
    runSql(home.path() + "/Sites/Products.db",
           "CREATE VIEW \"Cheap items\" AS SELECT Name AS \"Item name\" FROM Products WHERE Price < 10");
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    commoncontrols::TreeView& tvw = *w->tvwProject;
    const QString database = lvtest::treeKeyOf(*w, "dbId=", "Catalogue");
    ASSERT_FALSE(database.isEmpty());
    lvtest::ClickBranchArrow(tvw, database);
    const QString products = lvtest::treeKeyOf(*w, "tbId=", "Products");
    ASSERT_FALSE(products.isEmpty());

    seam->expectPopup("mnuDropTablePopup", "mnuTable3");
    seam->expectModal("frmWizardForEachRecord", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardForEachRecord&>(f);
        d.show();
        EXPECT_EQ(d.cmbDatabase->currentText(), "Catalogue");
        EXPECT_EQ(d.cmbTable->currentText(), "Products");
        clickOption(d.optColumn[1]);
        QTest::keyClick(d.UpDown2, Qt::Key_Up);
        press(d.Wizard1, "butNext");
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page4");
        platform::grid::SpreadGrid& grid = *d.ssFields;
        ASSERT_TRUE(lvtest::PickInCellList(grid, 1, 0, "Price"));
        EXPECT_TRUE(button(d.Wizard1, "butFinish")->isEnabled());
        // The query instead: its own field, the table's choice gone.
        press(d.Wizard1, "butPrevious");
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbTable, "Cheap items"));
        press(d.Wizard1, "butNext");
        EXPECT_EQ(grid.cellText(1, 2), "");
        EXPECT_FALSE(button(d.Wizard1, "butFinish")->isEnabled());
        EXPECT_FALSE(lvtest::PickInCellList(grid, 0, 0, "Price"));
        ASSERT_TRUE(lvtest::PickInCellList(grid, 0, 0, "Item name"));
        ASSERT_TRUE(lvtest::PickInCellList(grid, 1, 0, "Item name"));
        lvtest::ClickCell(grid, 1, 1);
        QTest::keyClick(grid.viewport(), Qt::Key_Space);
        press(d.Wizard1, "butFinish");
    });
    const QPoint from = lvtest::NodePoint(tvw, products);
    ASSERT_TRUE(lvtest::DragWithLeftButton(*tvw.viewport(), from, *txtCode->viewport(), QPoint(4, 4)));
    QApplication::processEvents();
    EXPECT_EQ(seam->pending(), "");
    const QString ifFirst = "{{IfEqual Value=\"&(ColumnCount)\" Value2=\"1\"}}";
    const QString loop = QStringList({"<TABLE BORDER=0>", "{{Set VarName=\"ColumnCount\" Value=\"1\"}}",
                                      "{{ForEachRecord Database=\"Catalogue\" Table=\"Cheap items\"}}", "\t" + ifFirst,
                                      "\t\t<TR>", "\t{{EndIf}}", "\t<TD>", "\t\t{{Field Name=\"[Item name]\"}}<BR>",
                                      "\t\t{{Set Varname=\"Itemname\" Field=\"[Item name]\"}}", "\t</TD>",
                                      "\t" + ifFirst, "\t\t{{Increase VarName=\"ColumnCount\"}}", "\t{{Else}}",
                                      "\t\t{{IfEqual Value=\"&(ColumnCount)\" Value2=\"3\"}}", "\t\t\t</TR>",
                                      "\t\t\t{{Set VarName=\"ColumnCount\" Value=\"1\"}}", "\t\t{{Else}}",
                                      "\t\t\t{{Increase VarName=\"ColumnCount\"}}", "\t\t{{EndIf}}", "\t{{EndIf}}",
                                      "{{EndForEach}}", "</TABLE>", ""})
                             .join("\r\n");
    EXPECT_TRUE(txtCode->Text().contains(loop)) << txtCode->Text().toStdString();
    EXPECT_EQ(txtCode->Text().size(), before.size() + loop.size());
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// Two data sources of the ODBC fixture: the row's own ("LumivardeTest", a table Stock) and
// another one ("Other", a table Secret) that a password might try to name.
void makeTwoSources(lvtest::OdbcFixture& odbc) {
    runSql(odbc.databasePath(), "CREATE TABLE Stock (Id INTEGER PRIMARY KEY, Item TEXT); INSERT INTO Stock VALUES (1, 'Cup');");
    const QString other = odbc.folder() + "/other.db";
    runSql(other, "CREATE TABLE Secret (Id INTEGER PRIMARY KEY, Word TEXT);");
    odbc.addSource("Other", other);
}

// A password holding ";DSN=..." stays the password: the wizard lists the tables of the row's own
// data source, never those of the source the password names.
TEST_F(ProgramWizards, APasswordCannotNameAnotherDataSource) {
    lvtest::OdbcFixture odbc;
    makeTwoSources(odbc);
    lvtest::ScopedInteraction seam;
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    lvtest::AddContentDatabase(*w->objTemplates->Project(), "Shop", 1, "LumivardeTest", "", "x;DSN=Other");
    seam->expectModal("frmWizardDatabaseLookup", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardDatabaseLookup&>(f);
        d.show();
        press(d.Wizard1, "butNext");
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbDatabase, "Shop"));
        QStringList tables;
        for (int i = 0; i < d.cmbTable->count(); ++i) tables << d.cmbTable->itemText(i);
        EXPECT_EQ(tables, QStringList({"Stock"}));
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbTable, "Stock"));
        EXPECT_EQ(d.datTable->RecordCount(), 1);
        lvtest::ClickCell(*d.dbTable, 0, 1);
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.txtCode->toPlainText(),
                  R"({{GetField Database="Shop" Table="Stock" Field="Item" KeyField="Id" KeyValue="1" }})");
        press(d.Wizard1, "butCancel");
    });
    ASSERT_TRUE(menu(*w, "&Wizard", "&Database Lookup..."));
    EXPECT_EQ(seam->pending(), "");
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();

    // The SQL wizard lists and tests the same source.
    seam->expectModal("frmWizardSQL", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardSQL&>(f);
        d.show();
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbDatabases, "Shop"));
        EXPECT_EQ(d.tvwDatabase->find("tbId=" + QString::number(d.cmbDatabases->currentData().toInt()) + "Secret"), nullptr);
        const QString stock = "tbId=" + QString::number(d.cmbDatabases->currentData().toInt()) + "Stock";
        ASSERT_NE(d.tvwDatabase->find(stock), nullptr);
        d.reSQL->setSelStart(14);
        ASSERT_TRUE(lvtest::ClickNode(*d.tvwDatabase, stock));
        QTest::mouseDClick(d.tvwDatabase->viewport(), Qt::LeftButton, {},
                           d.tvwDatabase->visualRect(d.tvwDatabase->indexOf(d.tvwDatabase->find(stock))).center());
        EXPECT_EQ(d.reSQL->Text(), "SELECT * FROM Stock;");
        QTest::mouseClick(d.butTest, Qt::LeftButton);
        EXPECT_FALSE(d.rtxtMessages->isVisible()) << d.rtxtMessages->Text().toStdString();
        EXPECT_EQ(d.dcTable->RecordCount(), 1);
        // A statement that writes changes nothing of the source, whatever its driver allows.
        d.reSQL->setFocus();
        QTest::keyClick(d.reSQL, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.reSQL, "DELETE FROM Stock");
        QTest::mouseClick(d.butTest, Qt::LeftButton);
        EXPECT_TRUE(d.rtxtMessages->isVisible());
        QTest::mouseClick(d.butCancel, Qt::LeftButton);
    });
    ASSERT_TRUE(menu(*w, "&Wizard", "S&QL Query..."));
    EXPECT_EQ(seam->pending(), "");
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
    EXPECT_EQ(firstValue(odbc.databasePath(), "SELECT COUNT(*) FROM Stock"), 1);
}

// The SQL wizard on the sample: names put into the statement with double clicks (Ctrl adds a
// comma), Test failing with the owner-prefix hint, then showing the rows, a statement that
// writes refused by the read-only test, and Insert putting the statement into the code.
TEST_F(ProgramWizards, TheSqlWizardTestsAStatementAndInsertsIt) {
    lvtest::ScopedInteraction seam;
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    seam->expectModal("frmWizardSQL", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardSQL&>(f);
        d.show();
        EXPECT_EQ(d.cmbDatabases->currentText(), "Catalogue");
        EXPECT_TRUE(d.butTest->isEnabled());
        EXPECT_EQ(d.reSQL->Text(), "SELECT * FROM ;");
        const QString products = "tbId=" + QString::number(d.cmbDatabases->currentData().toInt()) + "Products";
        commoncontrols::Node* table = d.tvwDatabase->find(products);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Tag().toInt(), 0);
        QStringList fields;
        for (commoncontrols::Node* n : table->childNodes()) fields << n->Text();
        EXPECT_EQ(fields, QStringList({"Id", "Name", "Price", "Description"}));
        const auto doubleClick = [&](const QString& key, Qt::KeyboardModifiers modifiers = {}) {
            ASSERT_TRUE(lvtest::ClickNode(*d.tvwDatabase, key));
            QTest::mouseDClick(d.tvwDatabase->viewport(), Qt::LeftButton, modifiers,
                               d.tvwDatabase->visualRect(d.tvwDatabase->indexOf(d.tvwDatabase->find(key))).center());
        };
        // The owner prefix without brackets: the description and the hint.
        d.reSQL->setFocus();
        d.reSQL->setSelStart(14);
        QTest::keyClicks(d.reSQL, "dbo.");
        doubleClick(products);
        EXPECT_EQ(d.reSQL->Text(), "SELECT * FROM dbo.Products;");
        QTest::mouseClick(d.butTest, Qt::LeftButton);
        EXPECT_TRUE(d.rtxtMessages->isVisible());
        EXPECT_FALSE(d.grpSQL->isVisible());
        EXPECT_TRUE(d.rtxtMessages->Text().endsWith(
            "If you use the SQL table owner prefix e.g. dbo.MyTable, you must place brackets around it: [dbo.MyTable]"))
            << d.rtxtMessages->Text().toStdString();
        // Without it: the rows.
        for (int i = 0; i < 8; ++i) QTest::keyClick(d.reSQL, Qt::Key_Left);
        for (int i = 0; i < 4; ++i) QTest::keyClick(d.reSQL, Qt::Key_Backspace);
        EXPECT_EQ(d.reSQL->Text(), "SELECT * FROM Products;");
        QTest::mouseClick(d.butTest, Qt::LeftButton);
        EXPECT_FALSE(d.rtxtMessages->isVisible());
        EXPECT_TRUE(d.grpSQL->isVisible());
        EXPECT_EQ(d.dcTable->RecordCount(), 4);
        EXPECT_EQ(d.dbSQL->cellText(2, 3), "Kettle");
        // With Ctrl held the name is followed by a comma.
        d.reSQL->setSelStart(7);
        QTest::keyPress(d.tvwDatabase, Qt::Key_Control, Qt::ControlModifier);
        EXPECT_TRUE(d.commaFlag());
        doubleClick(products + "Name", Qt::ControlModifier);
        QTest::keyRelease(d.tvwDatabase, Qt::Key_Control);
        EXPECT_FALSE(d.commaFlag());
        doubleClick(products + "Price");
        EXPECT_EQ(d.reSQL->Text(), "SELECT Name, Price* FROM Products;");
        // A statement that writes: the database's message, nothing changed.
        d.reSQL->setFocus();
        QTest::keyClick(d.reSQL, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.reSQL, "DELETE FROM Products");
        QTest::mouseClick(d.butTest, Qt::LeftButton);
        EXPECT_TRUE(d.rtxtMessages->isVisible());
        EXPECT_FALSE(d.rtxtMessages->Text().contains("brackets"));
        QTest::keyClick(d.reSQL, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.reSQL, "SELECT Name FROM Products WHERE Price > 20 ORDER BY Name");
        QTest::keyClick(d.reSQL, Qt::Key_F1);
        QTest::mouseClick(d.butHelp, Qt::LeftButton);
        QTest::mouseClick(d.butOK, Qt::LeftButton);
    });
    ASSERT_TRUE(menu(*w, "&Wizard", "S&QL Query..."));
    EXPECT_EQ(seam->pending(), "");
    EXPECT_EQ(txtCode->Text(), "SELECT Name FROM Products WHERE Price > 20 ORDER BY Name" + before);
    expectHelpOpenedTwice("sql-wizard");
    // The delete never ran.
    EXPECT_EQ(firstValue(home.path() + "/Sites/Products.db", "SELECT COUNT(*) FROM Products"), 4);

    // Esc closes it as Cancel does.
    seam->expectModal("frmWizardSQL", [&](platform::ui::Form& f) {
        f.show();
        QTest::keyClick(static_cast<frmWizardSQL&>(f).reSQL, Qt::Key_Escape);
    });
    ASSERT_TRUE(menu(*w, "&Wizard", "S&QL Query..."));
    EXPECT_EQ(seam->pending(), "");
    EXPECT_EQ(txtCode->Text(), "SELECT Name FROM Products WHERE Price > 20 ORDER BY Name" + before);
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// Without its keyword file the wizard does not open: the general error box names the file.
TEST_F(ProgramWizards, TheSqlWizardWithoutItsKeywordFileTellsWhichFile) {
    lvtest::ScopedInteraction seam;
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    QTemporaryDir bare;
    platform::Paths::SetProgramFolderForTests(bare.path());
    seam->expectMessage("sql.txt");
    ASSERT_TRUE(menu(*w, "&Wizard", "S&QL Query..."));
    platform::Paths::SetProgramFolderForTests(QStringLiteral(LV_PROGRAM_DIR));
    EXPECT_EQ(seam->pending(), "");
    ASSERT_EQ(seam->messages().size(), 1);
    EXPECT_EQ(seam->messages().front().title, "Lumivarde Error");
}

// Rows of a table of an SQLite file, "Id|Target|Replacement" each, in Id order.
QStringList pairsIn(const QString& file, const char* table) {
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {"no file"};
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT Id, Target, Replacement FROM \"") + table + "\" ORDER BY Id";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) rows << "no table";
    while (st && sqlite3_step(st) == SQLITE_ROW)
        rows << QString::number(sqlite3_column_int(st, 0)) + "|" +
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + "|" +
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

QStringList childTexts(commoncontrols::Node* node) {
    QStringList texts;
    if (node)
        for (commoncontrols::Node* n : node->childNodes()) texts << n->Text();
    return texts;
}

// The table made in a new SQLite database: the path typed or chosen with the dialog, the logical
// name refusing taken names and typed characters, the project's own files refused, a file in
// the way replaced only when the user says so, the characters ticked in the grid written in
// grid order; the new database joins the tree, and a SearchReplace tag on it replaces the
// characters when the page is published.
TEST_F(ProgramWizards, SearchReplaceTableInANewDatabaseReplacesItsCharactersWhenPublished) {
    lvtest::ScopedInteraction seam;
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    const QString chars = home.path() + "/Sites/Chars.db";
    const QString inTheWay = makeFile("InTheWay.db", "CREATE TABLE Keep (x INTEGER); INSERT INTO Keep VALUES (1);");
    seam->expectModal("frmWizardSearchReplaceTable", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardSearchReplaceTable&>(f);
        d.show();
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page1");
        EXPECT_EQ(d.windowTitle(), "SearchReplace Wizard");
        EXPECT_TRUE(d.optExisting->isChecked());
        EXPECT_FALSE(d.butBrowseDatabase->isEnabled());
        EXPECT_FALSE(d.txtName->isEnabled());
        EXPECT_TRUE(d.labKind->isVisible());
        clickOption(d.optNew);
        EXPECT_TRUE(d.butBrowseDatabase->isEnabled());
        EXPECT_TRUE(d.txtNewDatabaseName->isEnabled());
        EXPECT_FALSE(d.txtNewDatabaseName->isReadOnly());
        EXPECT_TRUE(d.txtName->isEnabled());
        // Nothing chosen yet.
        seam->expectMessage("Select a new database first.");
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page1");
        // The dialog proposes the SQLite file; its path and base name fill the boxes.
        seam->expectFile(QStringList{chars});
        QTest::mouseClick(d.butBrowseDatabase, Qt::LeftButton);
        EXPECT_EQ(d.txtNewDatabaseName->text(), chars);
        EXPECT_EQ(d.txtName->text(), "Chars");
        // The logical name drops the characters a name cannot hold; a taken name is refused,
        // whatever its case.
        d.txtName->clear();
        QTest::keyClicks(d.txtName, "cata&log ue");
        EXPECT_EQ(d.txtName->text(), "catalogue");
        seam->expectMessage("A database with this name already exists in the project.");
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page1");
        d.txtName->clear();
        QTest::keyClicks(d.txtName, "Chars");
        // Neither the project file nor a content database's file is taken for the new one.
        for (const QString& own : {project, home.path() + "/Sites/Products.db"}) {
            d.txtNewDatabaseName->selectAll();
            QTest::keyClicks(d.txtNewDatabaseName, own);
            seam->expectMessage("Choose another file for the new database.");
            press(d.Wizard1, "butNext");
            EXPECT_EQ(d.Wizard1->CurrentPage(), "page1");
        }
        // A typed path naming a file in the way.
        d.txtNewDatabaseName->selectAll();
        QTest::keyClicks(d.txtNewDatabaseName, inTheWay);
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page2");
        EXPECT_EQ(d.txtTableName->text(), "SearchReplaceTable");
        EXPECT_TRUE(d.Option1->isChecked());
        EXPECT_FALSE(button(d.Wizard1, "butNext")->isEnabled());
        EXPECT_TRUE(button(d.Wizard1, "butFinish")->isEnabled());
        clickOption(d.optSpecialCharacters);
        EXPECT_TRUE(button(d.Wizard1, "butNext")->isEnabled());
        clickOption(d.Option1);
        EXPECT_FALSE(button(d.Wizard1, "butNext")->isEnabled());
        // Finish asks before the file in the way goes; No keeps it and the window.
        seam->expectMessage("already exists. Do you want to replace it", platform::ui::No);
        press(d.Wizard1, "butFinish");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(pairsIn(inTheWay, "Keep"), QStringList({"no table"}));
        // Back on the first page, the chosen file again; then the characters.
        press(d.Wizard1, "butPrevious");
        d.txtNewDatabaseName->selectAll();
        QTest::keyClicks(d.txtNewDatabaseName, chars);
        press(d.Wizard1, "butNext");
        clickOption(d.optSpecialCharacters);
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page5");
        EXPECT_FALSE(button(d.Wizard1, "butNext")->isEnabled());
        EXPECT_EQ(d.ssCharacters->MaxRows(), 114);
        EXPECT_EQ(d.ssCharacters->cellText(2, 29), QString::fromUtf8("\xc2\xbd (Fraction (one half))"));
        EXPECT_TRUE(d.ssCharacters->ColHidden(4) || d.ssCharacters->columnWidth(3) == 0);
        // The é ticked, then the ½, and the euro ticked and unticked again.
        for (int row : {73, 29, 114, 114}) lvtest::ClickCell(*d.ssCharacters, row - 1, 0);
        QTest::keyClick(d.ssCharacters, Qt::Key_F1);
        press(d.Wizard1, "butHelp");
        press(d.Wizard1, "butFinish");
    });
    ASSERT_TRUE(menu(*w, "&Wizard", "&SearchReplace Table..."));
    EXPECT_EQ(seam->pending(), "");
    for (const auto& message : seam->messages())
        EXPECT_FALSE(message.text.contains("cannot") || message.text.contains("error")) << message.text.toStdString();
    expectHelpOpenedTwice("search-replace-table");
    // In grid order: the ½ before the é.
    EXPECT_EQ(pairsIn(chars, "SearchReplaceTable"),
              QStringList({QString::fromUtf8("1|\xc2\xbd|&frac12;"), QString::fromUtf8("2|\xc3\xa9|&eacute;")}));
    // The file in the way was never touched; nothing was left beside the new one.
    EXPECT_EQ(pairsIn(inTheWay, "Keep"), QStringList({"no table"}));
    EXPECT_TRUE(QFile::exists(inTheWay));
    EXPECT_EQ(QDir(home.path() + "/Sites").entryList({"~*"}, QDir::Files), QStringList());
    // The new database is in the project and its tree.
    const QString key = lvtest::treeKeyOf(*w, "dbId=", "Chars");
    ASSERT_FALSE(key.isEmpty());
    commoncontrols::Node* node = w->tvwProject->find(key);
    ASSERT_NE(node, nullptr);
    node->setExpanded(true);
    QTest::qWait(20);
    EXPECT_EQ(childTexts(node), QStringList({"SearchReplaceTable"}));
    node->setExpanded(false);

    // A SearchReplace tag on the new table, typed into the template's code, replaces the
    // characters that follow it in the published page.
    ASSERT_TRUE(lvtest::ClickNode(*w->tvwProject, lvtest::treeKeyOf(*w, "tId=", "Catalogue")));
    txtCode = code(*w);
    ASSERT_TRUE(txtCode->isVisible());
    // Adding the database put the template out of use: the user takes it up again.
    if (txtCode->Locked()) {
        ASSERT_TRUE(menu(*w, "&Edit", "Unlock Edit Pane"));
    }
    ASSERT_FALSE(txtCode->Locked());
    QTest::mouseClick(txtCode->viewport(), Qt::LeftButton, {}, QPoint(40, 4));
    QTest::keyClick(txtCode, Qt::Key_Home, Qt::ControlModifier);
    txtCode->setSelText(QString::fromUtf8("{{SearchReplace Database='Chars' Table='SearchReplaceTable'}}<p>Caf\xc3\xa9 \xc2\xbd</p>"));
    EXPECT_FALSE(txtCode->Locked());
    ASSERT_TRUE(menu(*w, "&Publish", "&Publish"));
    for (int i = 0; i < 200 && w->objTemplates->IsRunning(); ++i) QTest::qWait(20);
    EXPECT_TRUE(published().contains("<p>Caf&eacute; &frac12;</p>")) << published().toStdString()
                                                                       << txtCode->Text().left(200).toStdString();
}

// The table made in the project's content databases: a table of the name taken, an empty name,
// a database whose file is gone or that is the project file itself, a name the database
// refuses; the ODBC source receives its table through its connection, and the database's
// node lists the new table and is selected.
TEST_F(ProgramWizards, SearchReplaceTableInAnExistingDatabaseAndItsRefusals) {
    lvtest::OdbcFixture odbc;
    makeTwoSources(odbc);
    lvtest::ScopedInteraction seam;
    ASSERT_NO_FATAL_FAILURE(openCatalogue());
    auto& engineProject = *w->objTemplates->Project();
    const QString gone = makeFile("Gone.db", "CREATE TABLE t (x INTEGER);");
    lvtest::AddContentDatabase(engineProject, "Gone", 0, "", "Gone.db", "");
    lvtest::AddContentDatabase(engineProject, "Itself", 0, "", "Products.lmd", "");
    lvtest::AddContentDatabase(engineProject, "Shop", 1, "LumivardeTest", "", "x;DSN=Other");
    const QString products = home.path() + "/Sites/Products.db";
    seam->expectModal("frmWizardSearchReplaceTable", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardSearchReplaceTable&>(f);
        d.show();
        seam->expectMessage("Select a database first.");
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page1");
        // A file that goes while the window is open.
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbExistingDatabases, "Gone"));
        ASSERT_TRUE(QFile::remove(gone));
        seam->expectMessage("This database cannot be found.");
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page1");
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbExistingDatabases, "Itself"));
        seam->expectMessage("the table cannot be placed in it");
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page1");
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbExistingDatabases, "Catalogue"));
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page2");
        // A table the database has, in any case.
        d.txtTableName->selectAll();
        QTest::keyClicks(d.txtTableName, "products");
        clickOption(d.optSpecialCharacters);
        seam->expectMessage("A table with this name already exists in this database.");
        press(d.Wizard1, "butNext");
        EXPECT_EQ(d.Wizard1->CurrentPage(), "page2");
        clickOption(d.Option1);
        seam->expectMessage("A table with this name already exists in the database.");
        press(d.Wizard1, "butFinish");
        d.txtTableName->clear();
        seam->expectMessage("Enter the name of the table.");
        press(d.Wizard1, "butFinish");
        // A name the database keeps for itself: the table is not made, the window stays.
        QTest::keyClicks(d.txtTableName, "sqlite_swap");
        seam->expectMessage("The table cannot be created.");
        press(d.Wizard1, "butFinish");
        EXPECT_TRUE(d.isVisible());
        d.txtTableName->selectAll();
        QTest::keyClicks(d.txtTableName, "Swap");
        press(d.Wizard1, "butFinish");
    });
    ASSERT_TRUE(menu(*w, "&Wizard", "&SearchReplace Table..."));
    EXPECT_EQ(seam->pending(), "");
    EXPECT_EQ(pairsIn(products, "Swap"), QStringList());
    EXPECT_EQ(pairsIn(products, "sqlite_swap"), QStringList({"no table"}));
    const QString catalogue = lvtest::treeKeyOf(*w, "dbId=", "Catalogue");
    ASSERT_NE(w->tvwProject->find(catalogue), nullptr);
    EXPECT_TRUE(childTexts(w->tvwProject->find(catalogue)).contains("Swap"));
    ASSERT_NE(w->tvwProject->SelectedItem(), nullptr);
    EXPECT_EQ(w->tvwProject->SelectedItem()->Key(), catalogue);

    // The ODBC source of the row (its password naming another source) receives the table.
    seam->expectModal("frmWizardSearchReplaceTable", [&](platform::ui::Form& f) {
        auto& d = static_cast<frmWizardSearchReplaceTable&>(f);
        d.show();
        ASSERT_TRUE(lvtest::PickInCombo(d.cmbExistingDatabases, "Shop"));
        press(d.Wizard1, "butNext");
        ASSERT_EQ(d.Wizard1->CurrentPage(), "page2");
        clickOption(d.optSpecialCharacters);
        press(d.Wizard1, "butNext");
        lvtest::ClickCell(*d.ssCharacters, 113, 0);
        press(d.Wizard1, "butFinish");
    });
    ASSERT_TRUE(menu(*w, "&Wizard", "&SearchReplace Table..."));
    EXPECT_EQ(seam->pending(), "");
    EXPECT_EQ(pairsIn(odbc.databasePath(), "SearchReplaceTable"), QStringList({QString::fromUtf8("1|\xe2\x82\xac|&euro;")}));
    EXPECT_EQ(pairsIn(odbc.folder() + "/other.db", "SearchReplaceTable"), QStringList({"no table"}));
}

}  // namespace
