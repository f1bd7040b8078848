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
#include "platform/grid/DataBoundGrid.h"
#include "platform/grid/FormView.h"
#include "platform/system/Shell.h"
#include "support/TypeIntoCell.h"
#include "support/UserGestures.h"

#include <QApplication>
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
    static void pressRowHeader(platform::grid::DataBoundGrid& grid, int record, Qt::KeyboardModifiers modifiers = {}) {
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
    auto* grid = w->findChild<platform::grid::DataBoundGrid*>("dbTable");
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

// The sample's own table in the grid, driven only by the mouse and the keys: a column widened
// at its header's edge, a cell typed into and left with Enter and an arrow key, a new record
// typed into the last row, a pending change dropped with Esc, F1 for the grid's help. The
// widened column keeps its width while records are written and added.
TEST_F(ProgramTableView, TheGridIsDrivenByTheMouseAndTheKeys) {
    std::vector<QUrl> help;
    platform::Shell::SetOpenerForTests([&](const QUrl& u) {
        help.push_back(u);
        return true;
    });
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(lvtest::OpenTableNode(*w->tvwProject, lvtest::treeKeyOf(*w, "dbId=", "Catalogue"), "Products"));
    auto* grid = w->findChild<platform::grid::DataBoundGrid*>("dbTable");
    ASSERT_TRUE(grid && grid->isVisible());
    const QString sample = home.path() + "/Sites/Products.db";
    const auto names = [&] {
        QStringList out;
        sqlite3* db = nullptr;
        sqlite3_open(sample.toUtf8().constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Name FROM Products ORDER BY Id", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    };
    const QStringList before = names();
    ASSERT_EQ(before.size(), 4);

    // The name column widened by its edge in the header.
    QHeaderView* header = grid->horizontalHeader();
    const int width = header->sectionSize(1);
    const int edge = header->sectionViewportPosition(1) + width - 1;
    const int middle = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, middle));
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 60, middle), header->viewport()->mapToGlobal(QPointF(edge + 60, middle)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, middle));
    const int widened = header->sectionSize(1);
    EXPECT_GT(widened, width + 30);

    // Keys typed into a clicked cell open its editor; Enter ends it, the arrow leaves the row.
    const auto typeInto = [&](int row, int column, const QString& text) {
        lvtest::ClickCell(*grid, row, column);
        QTest::keyClick(grid, text.at(0).toLatin1());
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        ASSERT_NE(editor, nullptr) << "no editor at row " << row;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        EXPECT_FALSE(grid->EditMode());
    };
    typeInto(0, 1, "Teapot for two");
    EXPECT_EQ(names(), before);  // the record is written when its row is left
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(names().value(0), "Teapot for two");

    // The last row takes a new record, written when the row is left.
    typeInto(4, 1, "Saucer");
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(names().value(4), "Saucer");
    EXPECT_EQ(grid->MaxRows(), 6);
    EXPECT_EQ(grid->cellText(0, 6), "*");

    // Esc drops a change not yet written: the cell shows the record again.
    typeInto(2, 1, "Copper kettle");
    EXPECT_EQ(grid->cellText(2, 3), "Copper kettle");
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->cellText(2, 3), "Kettle");
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(names().value(2), "Kettle");
    EXPECT_EQ(header->sectionSize(1), widened);

    QTest::keyClick(grid, Qt::Key_F1);
    ASSERT_EQ(help.size(), 1u);
    platform::Shell::SetOpenerForTests(nullptr);
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

}  // namespace
