// The data-bound grid over a content table: opening it and showing its first screen on
// 100,000 rows against 1,000 rows, and scrolling to the last row of the 100,000 against a raw
// prepared SQLite query reading the same rows. The ratios are printed at the end.
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/grid/DataControl.h"
#include "platform/grid/DataGridBinding.h"
#include "platform/grid/SpreadGrid.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>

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
    platform::grid::SpreadGrid grid;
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
// first screen and its paint are set up outside the timing, and cost a hundred times the
// scroll itself. The number of scrolls is therefore fixed: grown until the timed part alone
// fills the minimum time, the run spent minutes on those untimed steps.
constexpr int kScrolls = 300;

void ScrollToLast_Layer(benchmark::State& state) {
    View view;
    auto db = dao::Engine().OpenDatabase(Files::instance().path(kLarge));
    auto rs = db->OpenRecordset(QStringLiteral("Products"), dao::dbOpenDynaset, dao::dbSeeChanges);
    for (auto _ : state) {
        state.PauseTiming();
        // Bound at the top, so no row of the end is read or filled before the scroll.
        view.grid.scrollToTop();
        view.data.setRecordset(rs, db, false);
        QApplication::processEvents();  // the grid lays out its new rows, the rest of them counted
        state.ResumeTiming();
        view.grid.scrollToBottom();
        if (view.grid.cellText(2, kLarge).isEmpty()) state.SkipWithError("the last row was not filled");
    }
    view.data.close();
}

// The rows the grid shows at its end, read by one prepared statement.
void ScrollToLast_Raw(benchmark::State& state) {
    int first = 0, shown = 0;
    {
        View view;
        auto db = dao::Engine().OpenDatabase(Files::instance().path(kLarge));
        view.data.setRecordset(db->OpenRecordset(QStringLiteral("Products"), dao::dbOpenDynaset), db, false);
        QApplication::processEvents();
        view.grid.scrollToBottom();
        first = view.grid.rowAt(0);
        // The records in view (0-based rows); the new-record row below them holds none.
        shown = std::min(kLarge - 1, view.grid.rowAt(view.grid.viewport()->height() - 1)) - first + 1;
        view.data.close();
    }
    state.counters["rows"] = shown;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(Files::instance().path(kLarge)).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT Id, Name, Price, Description FROM Products WHERE rowid > ? ORDER BY rowid LIMIT ?",
                       -1, &read, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int(read, 1, first);
        sqlite3_bind_int(read, 2, shown);
        while (sqlite3_step(read) == SQLITE_ROW)
            for (int c = 0; c < 4; ++c) benchmark::DoNotOptimize(sqlite3_column_text(read, c));
        sqlite3_reset(read);
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
}

BENCHMARK(OpenFirstScreen_1000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFirstScreen_100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenRecordset_100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollToLast_Layer)->Unit(benchmark::kMicrosecond)->Iterations(kScrolls);
BENCHMARK(ScrollToLast_Raw)->Unit(benchmark::kMicrosecond);

void summary(const lvbench::RunTimes& times) {
    const double small = times("OpenFirstScreen_1000"), large = times("OpenFirstScreen_100000");
    const double layer = times("ScrollToLast_Layer/iterations:" + std::to_string(kScrolls)), raw = times("ScrollToLast_Raw");
    if (raw > 0) std::printf("scroll to the last of 100,000 rows / raw SQLite = %.2f (goal at most 2.0)\n", layer / raw);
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
