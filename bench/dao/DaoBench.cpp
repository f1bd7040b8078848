// The database layer against raw prepared SQLite statements doing the same work on the same
// file: seeks by "IndexId" and by "IndexName" with a field read, and a whole
// Edit/Update/commit cycle, on a table of 100,000 rows. The ratios are printed at the end.
#include "DaoProjectFile.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/NoCaseCollation.h"
#include "support/RatioReporter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 100000;

// Six digits are enough for the highest id, so the names have equal length and sort in id order:
// 42 gives Template000042.
QString nameOf(int id) { return QStringLiteral("Template%1").arg(id, 6, 10, QLatin1Char('0')); }

// The same pseudo-random ids for both sides.
struct Ids {
    // The fixed seed gives each new Ids the same sequence. The product wraps at 32 bits, which is
    // well defined for an unsigned type; the remainder plus one lies in 1 to 100,000. The first
    // step leaves 87628868 in state and returns 28869.
    quint32 state = 12345;
    int next() {
        state = state * 1664525u + 1013904223u;
        return int(state % kRows) + 1;
    }
};

class Project {
public:
    static Project& instance() {
        static Project project;
        return project;
    }
    std::shared_ptr<dao::Database> db;
    sqlite3* raw = nullptr;
    QString path;

private:
    Project() {
        path = m_dir.filePath(QStringLiteral("bench.lmd"));
        dao::Engine().CreateDatabase(path)->Close();
        db = dao::Engine().OpenDatabase(path);
        lvtest::DaoProjectFile::createProjectTables(*db);
        // One transaction holds the whole fill. Without it SQLite would commit, and sync the file,
        // once for each of the 100,000 inserts.
        db->Execute(QStringLiteral("BEGIN"), dao::dbSQLPassThrough);
        // The INSERT leaves Id out, so the table numbers the rows itself. The seeks count on those
        // ids running from 1 to kRows in the order of the names.
        for (int id = 1; id <= kRows; ++id)
            db->Execute(QStringLiteral("INSERT INTO Templates (Name, Code, Comment, Filename, UserName, UserProcessId) "
                                       "VALUES (?, ?, 'comment', ?, '', '')"),
                        dao::dbSQLPassThrough,
                        {nameOf(id), QStringLiteral("<html>%1</html>").arg(QString(200, u'x')), nameOf(id) + ".html"});
        db->Execute(QStringLiteral("COMMIT"), dao::dbSQLPassThrough);
        // The raw side: its own connection with the same settings the layer uses.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // SQLite keeps collations per connection. Unregistered, a collation that the table's
        // columns name would make statements comparing those columns fail to prepare.
        dao::NoCaseCollation::registerOn(raw);
        // FULL makes a commit wait for the disk. A laxer setting on this side would make the raw
        // commits cheaper and the ratio worse for no fault of the layer.
        sqlite3_exec(raw,
                     "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA temp_store=MEMORY; "
                     "PRAGMA mmap_size=4096",
                     nullptr, nullptr, nullptr);
    }
    QTemporaryDir m_dir;
};

// The caller owns the statement and must finalize it. The persistent flag tells SQLite that it
// will be kept and reused many times. A failed prepare ends the process, so no benchmark times a
// null statement.
sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(Project::instance().raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        std::abort();
    return stmt;
}

// SQLite's text pointer lasts only until the statement is stepped, reset or finalized; the QString
// is a copy that outlives that. A NULL column gives a null string.
QString columnText(sqlite3_stmt* stmt, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

void SeekById_Layer(benchmark::State& state) {
    // Opening the recordset and choosing the index stay outside the loop, as preparing the
    // statement does on the raw side, so the timing covers the seek and the field read.
    auto rs = Project::instance().db->OpenRecordset(QStringLiteral("Templates"), dao::dbOpenTable);
    rs->setIndex(QStringLiteral("IndexId"));
    Ids ids;
    for (auto _ : state) {
        rs->Seek(QStringLiteral("="), {ids.next()});
        benchmark::DoNotOptimize(rs->Fields(QStringLiteral("Name")).AsText());
    }
}

void SeekById_Raw(benchmark::State& state) {
    // The leading rowid shifts the table's columns by one: 0 is the rowid, 1 the Id and 2 the
    // Name.
    sqlite3_stmt* seek = prepare("SELECT rowid, * FROM Templates WHERE Id = ? ORDER BY Id, rowid LIMIT 1");
    Ids ids;
    for (auto _ : state) {
        sqlite3_bind_int(seek, 1, ids.next());
        if (sqlite3_step(seek) == SQLITE_ROW) benchmark::DoNotOptimize(columnText(seek, 2));
        // Without the reset, the next bind would be refused as misuse and the statement would keep
        // its read lock on the file.
        sqlite3_reset(seek);
    }
    sqlite3_finalize(seek);
}

void SeekByName_Layer(benchmark::State& state) {
    auto rs = Project::instance().db->OpenRecordset(QStringLiteral("Templates"), dao::dbOpenTable);
    rs->setIndex(QStringLiteral("IndexName"));
    Ids ids;
    for (auto _ : state) {
        // The name is sought in lower case, so template000042 has to find the stored
        // Template000042. That makes the collation part of the measured work on both sides.
        rs->Seek(QStringLiteral("="), {nameOf(ids.next()).toLower()});
        benchmark::DoNotOptimize(rs->Fields(QStringLiteral("Id")).AsLong());
    }
}

void SeekByName_Raw(benchmark::State& state) {
    sqlite3_stmt* seek = prepare("SELECT rowid, * FROM Templates WHERE Name = ? ORDER BY Name, rowid LIMIT 1");
    Ids ids;
    for (auto _ : state) {
        const QByteArray name = nameOf(ids.next()).toLower().toUtf8();
        // SQLite takes its own copy of the bytes, as the layer's seek cannot lend it a buffer
        // either; name itself lives until the end of the iteration.
        sqlite3_bind_text(seek, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(seek) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(seek, 1));
        sqlite3_reset(seek);
    }
    sqlite3_finalize(seek);
}

void EditUpdateCommit_Layer(benchmark::State& state) {
    auto rs = Project::instance().db->OpenRecordset(QStringLiteral("Templates"), dao::dbOpenTable);
    rs->setIndex(QStringLiteral("IndexId"));
    Ids ids;
    int n = 0;
    for (auto _ : state) {
        dao::Engine().BeginTrans();
        rs->Seek(QStringLiteral("="), {ids.next()});
        rs->Edit();
        // The counter makes the value new in each round, so the update has a real change to write.
        rs->Fields(QStringLiteral("UserProcessId")).setValue(QStringLiteral("session %1").arg(++n));
        rs->Update();
        dao::Engine().CommitTrans(dao::dbForceOSFlush);
    }
}

void EditUpdateCommit_Raw(benchmark::State& state) {
    // IMMEDIATE takes the write lock at the start, so no other connection can change the row
    // between the read and the update.
    sqlite3_stmt* begin = prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* read = prepare("SELECT rowid, * FROM Templates WHERE Id = ? ORDER BY Id, rowid LIMIT 1");
    // The row is written only if the column still holds what was read. IS also matches NULL with
    // NULL, where an equals sign would not.
    sqlite3_stmt* update = prepare("UPDATE Templates SET UserProcessId = ? WHERE rowid = ? AND UserProcessId IS ?");
    sqlite3_stmt* commit = prepare("COMMIT");
    Ids ids;
    int n = 0;
    for (auto _ : state) {
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_int(read, 1, ids.next());
        sqlite3_step(read);
        const qint64 rowid = sqlite3_column_int64(read, 0);
        // Index 13 must remain the position of UserProcessId, counted with the rowid in front. If
        // the table's columns moved, the comparison in the update would match no row and the loop
        // would time updates that write nothing.
        const QByteArray before = columnText(read, 13).toUtf8();
        // The rowid and the old value have been copied out by now, so the read can end before the
        // update and the commit.
        sqlite3_reset(read);
        const QByteArray value = QStringLiteral("raw %1").arg(++n).toUtf8();
        sqlite3_bind_text(update, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(update, 2, rowid);
        sqlite3_bind_text(update, 3, before.constData(), int(before.size()), SQLITE_TRANSIENT);
        sqlite3_step(update);
        sqlite3_reset(update);
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    for (sqlite3_stmt* s : {begin, read, update, commit}) sqlite3_finalize(s);
}

// The summary builds these names from a stem plus _Layer or _Raw, so a renamed function must be
// changed there too. Twins also need the same time unit for their ratio to mean anything.
BENCHMARK(SeekById_Layer);
BENCHMARK(SeekById_Raw);
BENCHMARK(SeekByName_Layer);
BENCHMARK(SeekByName_Raw);
BENCHMARK(EditUpdateCommit_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditUpdateCommit_Raw)->Unit(benchmark::kMicrosecond);

// Each layer figure against its raw twin of the same run.
void summary(const lvbench::RunTimes& times) {
    struct Goal { const char* name; double limit; };
    for (const Goal& g : {Goal{"SeekById", 1.5}, Goal{"SeekByName", 1.5}, Goal{"EditUpdateCommit", 2.0}}) {
        const double layer = times(std::string(g.name) + "_Layer"), raw = times(std::string(g.name) + "_Raw");
        // A layer time of 3 microseconds against 2 raw gives 1.50, just within the seek goal. A
        // raw time of zero prints no line, which avoids the division.
        if (raw > 0) std::printf("%-18s layer / raw SQLite = %.2f (goal at most %.1f)\n", g.name, layer / raw, g.limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The first call builds and fills the database, so this happens here and not inside the first
    // benchmark.
    Project::instance();
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
