// The data-bound grid over a content table: opening it and showing its first screen on
// 100,000 rows against 1,000 rows, and scrolling to the last row of the 100,000 against a raw
// prepared SQLite query reading the same rows. The ratios are printed at the end.
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/grid/DataControl.h"
#include "platform/grid/DataGridBinding.h"
#include "platform/grid/DataBoundGrid.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSmall = 1000, kLarge = 100000;

class Files {
public:
    static Files& instance() {
        static Files files;
        return files;
    }
    QString path(int rows) const { return m_dir.filePath(QStringLiteral("rows%1.db").arg(rows)); }

private:
    Files() {
        for (int rows : {kSmall, kLarge}) {
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(path(rows)).constData(), &db);
            sqlite3_exec(db,
                         "CREATE TABLE Products(Id INTEGER PRIMARY KEY, Name TEXT, Price REAL, Description TEXT);"
                         "BEGIN;",
                         nullptr, nullptr, nullptr);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO Products(Name, Price, Description) VALUES (?, ?, ?)", -1, &insert,
                               nullptr);
            for (int i = 1; i <= rows; ++i) {
                const QByteArray name = QStringLiteral("Product %1").arg(i).toUtf8();
                sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(insert, 2, i * 0.25);
                sqlite3_bind_text(insert, 3, "A thing that a shop sells, described in a few words.", -1, SQLITE_STATIC);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }
    QTemporaryDir m_dir;
};

// A grid the size of a table view, as the window shows it.
struct View {
    View() : binding(grid, data) {
        grid.resize(900, 600);
        grid.show();
    }
    platform::grid::DataBoundGrid grid;
    platform::grid::DataControl data;
    platform::grid::DataGridBinding binding;
};

void openFirstScreen(benchmark::State& state, int rows) {
    View view;
    for (auto _ : state) {
        auto db = dao::Engine().OpenDatabase(Files::instance().path(rows));
        auto rs = db->OpenRecordset(QStringLiteral("Products"), dao::dbOpenDynaset, dao::dbSeeChanges);
        view.data.setRecordset(rs, db, false);
        benchmark::DoNotOptimize(view.grid.cellText(2, 1));
        view.data.close();
    }
}
// The dynaset alone, without the grid: what of the opening is the recordset's.
void OpenRecordset_100000(benchmark::State& state) {
    for (auto _ : state) {
        auto db = dao::Engine().OpenDatabase(Files::instance().path(kLarge));
        auto rs = db->OpenRecordset(QStringLiteral("Products"), dao::dbOpenDynaset, dao::dbSeeChanges);
        benchmark::DoNotOptimize(rs->RecordCount());
        rs->Close();
        db->Close();
    }
}

void OpenFirstScreen_1000(benchmark::State& state) { openFirstScreen(state, kSmall); }
void OpenFirstScreen_100000(benchmark::State& state) { openFirstScreen(state, kLarge); }

// Each scroll starts from the grid bound anew at its top, every row counted: the binding, the
// first screen and its paint come before each timing, and cost a hundred times the scroll
// itself. The number of scrolls is therefore fixed: grown until the timed parts alone fill
// the minimum time, the run spent minutes on those untimed steps.
constexpr int kScrolls = 300;

// The table bound to a grid the size of the table view.
struct BoundTable {
    View view;
    std::shared_ptr<dao::Database> db = dao::Engine().OpenDatabase(Files::instance().path(kLarge));
    std::shared_ptr<dao::Recordset> rs = db->OpenRecordset(QStringLiteral("Products"), dao::dbOpenDynaset, dao::dbSeeChanges);
    ~BoundTable() { view.data.close(); }
    // Bound at the top, so no row of the end is read or filled before the scroll; the grid
    // lays out and paints its new rows, as it has before a user scrolls.
    void rebindAtTop() {
        view.grid.scrollToTop();
        view.data.setRecordset(rs, db, false);
        QApplication::processEvents();
    }
};

std::vector<double> g_layerScrolls, g_rawReads;

// The scroll of the grid to its last row, and the rows it then shows read by one prepared
// statement, in turns: each after the same untimed binding and paint, so that both start from
// the same state of the processor's caches and a change of the machine's load falls on both.
// Read in a loop of its own, the statement would find its pages, its program and its code in
// the caches at every read, as no scroll does.
void ScrollToLast(benchmark::State& state) {
    BoundTable table;
    table.rebindAtTop();
    table.view.grid.scrollToBottom();
    const int first = table.view.grid.rowAt(0);
    // The records in view (0-based rows); the new-record row below them holds none.
    const int shown = std::min(kLarge - 1, table.view.grid.rowAt(table.view.grid.viewport()->height() - 1)) - first + 1;
    state.counters["rows"] = shown;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(Files::instance().path(kLarge)).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT Id, Name, Price, Description FROM Products WHERE rowid > ? ORDER BY rowid LIMIT ?",
                       -1, &read, nullptr);
    for (auto _ : state) {
        table.rebindAtTop();
        QElapsedTimer t;
        t.start();
        table.view.grid.scrollToBottom();
        if (table.view.grid.cellText(2, kLarge).isEmpty()) state.SkipWithError("the last row was not filled");
        g_layerScrolls.push_back(t.nsecsElapsed() / 1e3);

        table.rebindAtTop();
        t.restart();
        sqlite3_bind_int(read, 1, first);
        sqlite3_bind_int(read, 2, shown);
        while (sqlite3_step(read) == SQLITE_ROW)
            for (int c = 0; c < 4; ++c) benchmark::DoNotOptimize(sqlite3_column_text(read, c));
        sqlite3_reset(read);
        g_rawReads.push_back(t.nsecsElapsed() / 1e3);
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
}

BENCHMARK(OpenFirstScreen_1000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFirstScreen_100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenRecordset_100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollToLast)->Unit(benchmark::kMillisecond)->Iterations(kScrolls);

void summary(const lvbench::RunTimes& times) {
    const double small = times("OpenFirstScreen_1000"), large = times("OpenFirstScreen_100000");
    const double layer = lvbench::Median(g_layerScrolls), raw = lvbench::Median(g_rawReads);
    if (raw > 0)
        std::printf("scroll to the last of 100,000 rows %.1f us, raw SQLite %.1f us (medians of %zu), ratio %.2f (goal at most 2.0)\n",
                    layer, raw, g_rawReads.size(), layer / raw);
    if (small > 0)
        std::printf("first screen of 100,000 rows / of 1,000 rows = %.2f (goal at most 1.5)\n", large / small);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Files::instance();
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
