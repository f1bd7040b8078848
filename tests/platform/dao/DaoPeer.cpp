// The other program run of the database tests: a separate process on the same project file,
// driven line by line through its standard input. Each command answers one line:
//   sql <statement>     runs it; "ok <rows changed>" or "error <code> <message>"
//   repeat <n> <sql>    runs it n times, each its own transaction; "ok <n>" or the first error
//   loop <n> <sql>      the same, "%n" in the statement standing for the run's number (1 to n),
//                       with a pause of 2 ms between commits as a user's writes have;
//                       "ack <i>" after each commit, then "ok <n>" or the first error
//   busy <ms>           a plain connection waits that long for a lock, as programs set it; "ok 0"
//   gone <path>         waits until no file is at the path (looked at every millisecond, for a
//                       minute at most), so that the next command starts only once this process
//                       has seen another one remove it; "ok 0" or "error 0 the file stayed"
//   lockfile <path>     takes the lock file beside a settings file as a settings write takes
//                       it, and keeps it until the process ends; "ok 0" or "error 0 ..."
//   keep                (with --program) the file stays open to the process's end, held as a
//                       program holds its project in an object of static storage; "ok 0"
//   quit                ends the process
// With "--program" before the file, the file is opened as the program opens it (the data
// layer with its side lock); else as a plain SQLite connection, which takes no side lock.
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/NoCaseCollation.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QLockFile>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

// Runs one statement: SQLITE_OK (0) and the rows changed, or an error code and its text.
using Runner = std::function<int(const std::string& sql, int* changed, std::string* message)>;

Runner plainRunner(sqlite3* db) {
    return [db](const std::string& sql, int* changed, std::string* message) {
        char* text = nullptr;
        const int before = sqlite3_total_changes(db);
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &text);
        *changed = sqlite3_total_changes(db) - before;
        *message = text ? text : sqlite3_errmsg(db);
        sqlite3_free(text);
        return rc;
    };
}

Runner programRunner(const std::shared_ptr<dao::Database>& db) {
    return [db](const std::string& sql, int* changed, std::string* message) {
        try {
            db->Execute(QString::fromStdString(sql), 0);
            *changed = int(db->RecordsAffected());
            return 0;
        } catch (const platform::Error& e) {
            *message = e.description().toStdString();
            return e.number() ? e.number() : 1;
        }
    };
}

std::string numbered(std::string sql, int n) {
    for (size_t at = sql.find("%n"); at != std::string::npos; at = sql.find("%n", at))
        sql.replace(at, 2, std::to_string(n));
    return sql;
}

}  // namespace

int main(int argc, char** argv) {
    // Made before the file is opened, so it goes after everything the opening made.
    static std::shared_ptr<dao::Database> kept;
    const bool program = argc >= 3 && std::strcmp(argv[1], "--program") == 0;
    const char* file = program ? argv[2] : argc >= 2 ? argv[1] : nullptr;
    if (!file) {
        std::fprintf(stderr, "usage: lv_dao_peer [--program] <database>\n");
        return 2;
    }
    sqlite3* plain = nullptr;
    std::shared_ptr<dao::Database> database;
    Runner run;
    if (program) {
        try {
            database = dao::Engine().OpenDatabase(QString::fromLocal8Bit(file));
        } catch (const platform::Error& e) {
            std::printf("error %d %s\n", e.number(), e.description().toStdString().c_str());
            return 1;
        }
        run = programRunner(database);
    } else {
        if (sqlite3_open_v2(file, &plain, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            std::printf("error %d %s\n", sqlite3_errcode(plain), sqlite3_errmsg(plain));
            return 1;
        }
        sqlite3_extended_result_codes(plain, 1);
        dao::NoCaseCollation::registerOn(plain);
        run = plainRunner(plain);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "quit") break;
        int changed = 0;
        std::string message;
        if (line.rfind("lockfile ", 0) == 0) {
            static std::unique_ptr<QLockFile> held;
            held = std::make_unique<QLockFile>(QString::fromStdString(line.substr(9)));
            if (held->tryLock(0))
                std::printf("ok 0\n");
            else
                std::printf("error 0 the lock is taken\n");
        } else if (line == "keep" && database) {
            kept = database;
            std::printf("ok 0\n");
        } else if (line.rfind("busy ", 0) == 0 && plain) {
            sqlite3_busy_timeout(plain, std::stoi(line.substr(5)));
            std::printf("ok 0\n");
        } else if (line.rfind("gone ", 0) == 0) {
            const QString path = QString::fromStdString(line.substr(5));
            bool gone = false;
            for (int waited = 0; !(gone = !QFileInfo::exists(path)) && waited < 60000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::printf(gone ? "ok 0\n" : "error 0 the file stayed\n");
        } else if (line.rfind("sql ", 0) == 0) {
            const int rc = run(line.substr(4), &changed, &message);
            if (rc == 0)
                std::printf("ok %d\n", changed);
            else
                std::printf("error %d %s\n", rc, message.c_str());
        } else if (line.rfind("repeat ", 0) == 0 || line.rfind("loop ", 0) == 0) {
            const bool acknowledge = line[0] == 'l';
            const std::string rest = line.substr(line.find(' ') + 1);
            const size_t space = rest.find(' ');
            const int times = std::stoi(rest.substr(0, space));
            const std::string sql = rest.substr(space + 1);
            int done = 0;
            int rc = 0;
            while (done < times) {
                rc = run(acknowledge ? numbered(sql, done + 1) : sql, &changed, &message);
                if (rc != 0) break;
                ++done;
                if (acknowledge) {
                    std::printf("ack %d\n", done);
                    std::fflush(stdout);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
            if (rc == 0)
                std::printf("ok %d\n", done);
            else
                std::printf("error %d %s\n", rc, message.c_str());
        } else {
            std::printf("error 0 unknown command\n");
        }
        std::fflush(stdout);
    }
    database.reset();
    if (plain) sqlite3_close_v2(plain);
    return 0;
}
