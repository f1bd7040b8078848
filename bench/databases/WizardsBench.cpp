// The database wizards on large content databases: the Database Lookup wizard's grid showing
// the first screen of a table of 100,000 rows against one of 1,000 rows, and the SQL wizard's
// tree of tables and fields for a database of 2,000 tables of 20 fields against one of 200
// tables, per table. The ratios are printed at the end.
#include "databases/frmWizardDatabaseLookup.h"
#include "databases/frmWizardSQL.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/grid/DataControl.h"
#include "platform/grid/DataBoundGrid.h"
#include "support/BenchProject.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kSmallRows = 1000, kLargeRows = 100000;
constexpr int kSmallTables = 200, kLargeTables = 2000, kFields = 20;

void exec(sqlite3* db, const QString& sql) { sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }

// The project with four content databases: two of one table of many rows, two of many tables.
class Databases {
public:
    static Databases& instance() {
        static Databases d;
        return d;
    }
    // The Id of the content database of that name.
    int id(const QString& name) const {
        return m_ids.value(name);
    }

private:
    Databases() : m_project(0, [](int) { return QString(); }) {
        for (int rows : {kSmallRows, kLargeRows}) {
            const QString file = m_dir.filePath(QStringLiteral("rows%1.db").arg(rows));
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(file).constData(), &db);
            exec(db, QStringLiteral("CREATE TABLE Products(Id INTEGER PRIMARY KEY, Name TEXT, Price REAL, Description TEXT);"
                                    "BEGIN;"));
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO Products(Name, Price, Description) VALUES (?, ?, ?)", -1, &insert, nullptr);
            for (int i = 1; i <= rows; ++i) {
                const QByteArray name = QStringLiteral("Product %1").arg(i).toUtf8();
                sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(insert, 2, i * 0.25);
                sqlite3_bind_text(insert, 3, "A thing that a shop sells, described in a few words.", -1, SQLITE_STATIC);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            exec(db, QStringLiteral("COMMIT;"));
            sqlite3_close(db);
            add(QStringLiteral("Rows%1").arg(rows), file);
        }
        for (int tables : {kSmallTables, kLargeTables}) {
            const QString file = m_dir.filePath(QStringLiteral("tables%1.db").arg(tables));
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(file).constData(), &db);
            exec(db, QStringLiteral("BEGIN;"));
            for (int t = 0; t < tables; ++t) {
                QStringList fields{QStringLiteral("Id INTEGER PRIMARY KEY")};
                for (int f = 1; f < kFields; ++f) fields << QStringLiteral("Field%1 TEXT").arg(f);
                exec(db, QStringLiteral("CREATE TABLE Table%1 (%2);").arg(t).arg(fields.join(QStringLiteral(", "))));
            }
            exec(db, QStringLiteral("COMMIT;"));
            sqlite3_close(db);
            add(QStringLiteral("Tables%1").arg(tables), file);
        }
    }
    void add(const QString& name, const QString& file) {
        auto rs = GlobalRoutines::objProject()->Databases();
        rs->AddNew();
        m_ids.insert(name, rs->Fields(QStringLiteral("Id")).Value().toInt());
        rs->Fields(QStringLiteral("Name")).setValue(name);
        rs->Fields(QStringLiteral("Type")).setValue(0);
        rs->Fields(QStringLiteral("Filename")).setValue(file);
        for (const char* field : {"UID", "Password", "DSN"}) rs->Fields(QString::fromLatin1(field)).setValue(QString());
        rs->Update();
    }
    QTemporaryDir m_dir;
    lvbench::BenchProject m_project;
    QHash<QString, int> m_ids;
};

void choose(QComboBox* combo, int id) {
    combo->setCurrentIndex(combo->findData(id));
}

// The wizard's second page on the database: the table chosen, its first screen in the grid.
void lookupFirstScreen(benchmark::State& state, int rows) {
    databases::frmWizardDatabaseLookup dlg;
    dlg.show();
    QApplication::processEvents();
    choose(dlg.cmbDatabase, Databases::instance().id(QStringLiteral("Rows%1").arg(rows)));
    QMetaObject::invokeMethod(&dlg, "cmbDatabase_Click", Qt::DirectConnection);
    dlg.dbTable->resize(900, 600);
    dlg.dbTable->show();
    for (auto _ : state) {
        dlg.SetTable(QStringLiteral("Products"));
        if (dlg.dbTable->cellText(2, 1).isEmpty()) state.SkipWithError("the table was not bound");
    }
}
void LookupFirstScreen_1000(benchmark::State& state) { lookupFirstScreen(state, kSmallRows); }
void LookupFirstScreen_100000(benchmark::State& state) { lookupFirstScreen(state, kLargeRows); }

// The SQL wizard's tree for the database: every table with its fields.
void sqlTree(benchmark::State& state, int tables) {
    databases::frmWizardSQL dlg;
    try {
        dlg.ensureLoaded();
    } catch (...) {
        // Without the keyword file in the program folder the editor has no keywords; the
        // tree is filled before that.
    }
    choose(dlg.cmbDatabases, Databases::instance().id(QStringLiteral("Tables%1").arg(tables)));
    for (auto _ : state) {
        QMetaObject::invokeMethod(&dlg, "cmbDatabases_Click", Qt::DirectConnection);
        if (dlg.tvwDatabase->Count() != tables * (kFields + 1))
            state.SkipWithError("the tree was not filled");
    }
    state.counters["tables"] = tables;
}
void SqlTree_200(benchmark::State& state) { sqlTree(state, kSmallTables); }
void SqlTree_2000(benchmark::State& state) { sqlTree(state, kLargeTables); }

BENCHMARK(LookupFirstScreen_1000)->Unit(benchmark::kMillisecond);
BENCHMARK(LookupFirstScreen_100000)->Unit(benchmark::kMillisecond);
// The first opening of a file reads its catalogue, which later openings share: a fixed
// number of openings counts the first the same for both sizes.
BENCHMARK(SqlTree_200)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SqlTree_2000)->Unit(benchmark::kMillisecond)->Iterations(5);

void summary(const lvbench::RunTimes& times) {
    const double small = times("LookupFirstScreen_1000"), large = times("LookupFirstScreen_100000");
    if (small > 0)
        std::printf("Database Lookup first screen of 100,000 rows / of 1,000 rows = %.2f (goal at most 1.5)\n",
                    large / small);
    const double few = times("SqlTree_200/iterations:5") / kSmallTables,
                 many = times("SqlTree_2000/iterations:5") / kLargeTables;
    if (few > 0)
        std::printf("SQL wizard tree per table, 2,000 tables / 200 tables = %.2f (goal at most 1.3)\n", many / few);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    platform::ui::installInteraction(std::make_shared<lvbench::AnswerYes>());
    Databases::instance();
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
