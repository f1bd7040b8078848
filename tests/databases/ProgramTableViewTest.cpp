// The content databases among the program's other subsystems, tried as a new user would with
// the Products sample: Insert > Database through its properties dialog, a table's rows in the
// grid and one record in the form view, records edited, added and deleted (also with the
// window's Delete key on rows selected in the grid), and the database deleted into the
// recycle bin and restored.
#include "dialogs/frmDatabaseProperties.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProgramFixture.h"
#include "mainwindow/frmConfirmDeleteObject.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/grid/FormView.h"
#include "platform/grid/SpreadGrid.h"
#include "support/TypeIntoCell.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sqlite3.h>

namespace {

class ProgramTableView : public lvtest::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        project = home.path() + "/Sites/Products.lmd";
        for (const char* file : {"Products.lmd", "Products.db"}) {
            const QString copy = home.path() + "/Sites/" + file;
            ASSERT_TRUE(QFile::copy(QStringLiteral(LV_PROGRAM_DIR "/Samples/") + file, copy));
            QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);
        }
        // The file the new content database names.
        stock = home.path() + "/Sites/Stock.db";
        ASSERT_TRUE(QFile::copy(home.path() + "/Sites/Products.db", stock));
    }
    // The rows of the new database's file, read by SQLite itself.
    QStringList rows(const char* sql) const {
        QStringList out;
        sqlite3* db = nullptr;
        sqlite3_open(stock.toUtf8().constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    // Presses a record's row header, as the user selects the record.
    static void pressRowHeader(platform::grid::SpreadGrid& grid, int record, Qt::KeyboardModifiers modifiers = {}) {
        QHeaderView* header = grid.verticalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(header->width() / 2, header->sectionViewportPosition(record) + header->sectionSize(record) / 2));
    }

    QString stock;
};

TEST_F(ProgramTableView, TheProductsSampleTriedAsANewUserWould) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    mainwindow::IProjectTree* tree = w->projectTreeSeam();
    ASSERT_NE(tree, nullptr);

    // Insert > Database: named and pointed at its file in the properties dialog.
    seam->expectModal("frmDatabaseProperties", [](platform::ui::Form& f) {
        auto& d = static_cast<frmDatabaseProperties&>(f);
        d.txtDatabaseName->setText("Stock");
        d.txtDatabase->setText("Stock.db");
        d.butOK->click();
    });
    click(*w, "mnuInsertDatabase");
    const QString database = lvtest::treeKeyOf(*w, "dbId=", "Stock");
    ASSERT_FALSE(database.isEmpty());
    const QString table = "tbId=" + database.mid(5) + "Products";
    ASSERT_NE(w->tvwProject->find(table), nullptr) << "its tables are listed at once";

    // A table click: its rows in the grid, one record in the form view.
    tree->ClickSelectedNode(table, false, false);
    auto* grid = w->findChild<platform::grid::SpreadGrid*>("dbTable");
    auto* form = w->findChild<platform::grid::FormView*>("dvwTable");
    ASSERT_TRUE(grid && form);
    ASSERT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->cellText(2, 1), "Teapot");
    EXPECT_EQ(grid->cellText(2, 4), "Tea towel");
    ASSERT_GE(form->Count(), 2);
    EXPECT_EQ(form->Fields(1).RawText(), "Teapot");

    // Edited and added in the grid: written when the row is left.
    ASSERT_TRUE(lvtest::TypeIntoCell(*grid, 2, 1, "Teapot for two"));
    ASSERT_TRUE(lvtest::TypeIntoCell(*grid, 2, 5, "Saucer"));
    grid->setCurrentCell(0, 1);
    EXPECT_EQ(rows("SELECT Name FROM Products ORDER BY Id"), QStringList({"Teapot for two", "Mug", "Kettle", "Tea towel", "Saucer"}));

    // Two records selected by their row headers and deleted with the window's Delete key.
    pressRowHeader(*grid, 1);
    pressRowHeader(*grid, 3, Qt::ControlModifier);
    seam->expectMessage("Delete the selected records?", platform::ui::No);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Products"), QStringList{"5"});
    seam->expectMessage("Delete the selected records?", platform::ui::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(rows("SELECT Name FROM Products ORDER BY Id"), QStringList({"Teapot for two", "Kettle", "Saucer"}));
    EXPECT_EQ(grid->cellText(2, 2), "Kettle");

    // Deleted into the recycle bin, and restored from it.
    tree->ClickSelectedNode(database, false, false);
    w->tvwProject->setFocus();
    seam->expectModal("frmConfirmDeleteObject", [](platform::ui::Form& f) {
        static_cast<frmConfirmDeleteObject&>(f).butDelete->click();
    });
    click(*w, "mnuEditDelete");
    EXPECT_EQ(w->tvwProject->find(database), nullptr);
    // The bin's rows are listed when its node is selected; the one chosen there is restored.
    tree->ClickSelectedNode("deleteddatabases", false, false);
    commoncontrols::ListView* list = w->lvwRoot;
    commoncontrols::ListItem* row = nullptr;
    for (int i = 1; i <= list->Count(); ++i)
        if (list->Items(i)->Text() == "Stock") row = list->Items(i);
    ASSERT_NE(row, nullptr);
    row->setSelected(true);
    click(*w, "mnuRestore");
    const QString restored = lvtest::treeKeyOf(*w, "dbId=", "Stock");
    ASSERT_FALSE(restored.isEmpty());
    w->tvwProject->find(restored)->setExpanded(true);
    EXPECT_NE(w->tvwProject->find("tbId=" + restored.mid(5) + "Products"), nullptr);
    for (const auto& message : seam->messages())
        if (!message.text.startsWith("Delete the selected records?")) ADD_FAILURE() << message.text.toStdString();
}

}  // namespace
