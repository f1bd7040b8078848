// The other program run of the database tests: a separate process on the same project file,
// driven line by line through its standard input. Each command answers one line:
//   sql <statement>   runs it; "ok <rows changed>" or "error <code> <message>"
//   repeat <n> <sql>  runs it n times, each its own transaction; "ok <n>" or the first error
//   quit              ends the process
#include "platform/dao/NoCaseCollation.h"

#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lv_dao_peer <database>\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("error %d %s\n", sqlite3_errcode(db), sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_extended_result_codes(db, 1);
    dao::NoCaseCollation::registerOn(db);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "quit") break;
        if (line.rfind("sql ", 0) == 0) {
            char* message = nullptr;
            const int before = sqlite3_total_changes(db);
            const int rc = sqlite3_exec(db, line.c_str() + 4, nullptr, nullptr, &message);
            if (rc == SQLITE_OK)
                std::printf("ok %d\n", sqlite3_total_changes(db) - before);
            else
                std::printf("error %d %s\n", rc, message ? message : "");
            sqlite3_free(message);
        } else if (line.rfind("repeat ", 0) == 0) {
            const std::string rest = line.substr(7);
            const size_t space = rest.find(' ');
            const int times = std::stoi(rest.substr(0, space));
            int done = 0;
            int rc = SQLITE_OK;
            for (; done < times && rc == SQLITE_OK; ++done)
                rc = sqlite3_exec(db, rest.c_str() + space + 1, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                std::printf("ok %d\n", done);
            else
                std::printf("error %d %s\n", rc, sqlite3_errmsg(db));
        } else {
            std::printf("error 0 unknown command\n");
        }
        std::fflush(stdout);
    }
    sqlite3_close_v2(db);
    return 0;
}
